// The save loader on any file content: it must never crash, always end with a usable record
// and a well-stamped save on disk, and never lose the input (a file it cannot use is kept
// aside byte for byte).
#include "fuzz/FuzzSupport.h"

#include "core/save/Register.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Register.h"
#include "engine/scene/Register.h"

#include <filesystem>

using engine::FileUtil;

namespace {

void Register() {
    engine::RegisterCoreTypes();
    engine::RegisterSceneTypes();
    RegisterSaveTypes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Folders& f = fuzz::StartEngine(Register);
    fuzz::EmptyFolder(f.data);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string save = SaveSystem::GetSavePath();
    fuzz::WriteFile(save, data, size);

    SaveData::Unload();
    const SaveData& record = SaveData::Instance();
    (void)record;

    // The file on disk now carries the record's values and their hash.
    auto text = FileUtil::ReadAll(save);
    if (!text) fuzz::Fail("no save file after a load");
    if (SaveData::Instance().HashOfSaveData != SaveSystem::HashGenerator(SaveSystem::SaveObjectAsJSON()))
        fuzz::Fail("the live record's hash does not match its values");
    // Either the input was accepted as it is, or it waits in a kept-aside file.
    if (*text != input) {
        bool kept = false;
        for (const char* suffix : {SaveSystem::kCorruptSuffix, SaveSystem::kTamperedSuffix})
            kept = kept || FileUtil::ReadAll(save + suffix).value_or("\x01") == input;
        if (!kept) fuzz::Fail("the input save was replaced without a kept-aside copy");
    }
    SaveData::Unload();
    return 0;
}
