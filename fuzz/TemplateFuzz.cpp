// The template and scene reader on any text: no crash, no hang, errors or a template; a
// template that loads can be instantiated and destroyed.
#include "fuzz/FuzzSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Register.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/JsonSupport.h"
#include "engine/scene/Register.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateReader.h"

#include <filesystem>

namespace {

void Register() {
    engine::RegisterCoreTypes();
    engine::RegisterSceneTypes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Folders& f = fuzz::StartEngine(Register);
    std::string_view text(reinterpret_cast<const char*>(data), size);

    // As a template file; the same text is also there for nested uses of "Fuzz/Self".
    fuzz::WriteFile(f.assets + "/resources/Fuzz/Self.json", data, size);
    std::string error;
    auto t = engine::Template::Parse(text, "fuzz", error);
    if (!t && error.empty()) fuzz::Fail("a failed load without an error text");
    if (t && t->objectCount() > 0) {
        engine::GameObject* root = engine::Instantiate(t);
        if (root) engine::Object::DestroyImmediate(root);
    }

    // As a scene file.
    engine::detail::JsonDocument doc;
    engine::detail::Diagnostics d("fuzz-scene");
    if (engine::detail::ParseJsonText(text, doc, error))
        engine::detail::TemplateReader("fuzz-scene", d).ReadScene(doc);
    engine::Resources::ClearCache();
    return 0;
}
