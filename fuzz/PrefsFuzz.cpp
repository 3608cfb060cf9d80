// The preference store on any file content: no crash, and whatever it loads survives a write
// and a second load unchanged; a file it cannot use fully is kept aside byte for byte.
#include "fuzz/FuzzSupport.h"

#include "engine/core/FileUtil.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Register.h"

#include <nlohmann/json.hpp>

using engine::FileUtil;
using engine::PlayerPrefs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Folders& f = fuzz::StartEngine(engine::RegisterCoreTypes);
    fuzz::EmptyFolder(f.data);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = f.data + "/fuzz-prefs.json";
    fuzz::WriteFile(path, data, size);

    PlayerPrefs::Load(path);
    bool keptAside = FileUtil::ReadAll(path + ".corrupt").value_or("\x01") == input ||
                     FileUtil::ReadAll(path + ".rejected").value_or("\x01") == input;
    if (FileUtil::ReadAll(path).value_or("\x01") != input && !keptAside)
        fuzz::Fail("the input file was changed without a kept-aside copy");

    // What was loaded comes back the same after a write and a new load.
    PlayerPrefs::Save();
    std::string written = FileUtil::ReadAll(path).value_or("");
    auto j = nlohmann::json::parse(written.empty() ? "{}" : written, nullptr, false);
    if (j.is_discarded()) fuzz::Fail("the store wrote a file that is not JSON");
    PlayerPrefs::Load(path);
    PlayerPrefs::Save();
    if (FileUtil::ReadAll(path).value_or("") != written) fuzz::Fail("a write and reload changed the store");
    PlayerPrefs::Load("");
    return 0;
}
