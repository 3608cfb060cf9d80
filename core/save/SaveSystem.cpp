#include "core/save/SaveSystem.h"

#include "core/save/Register.h"
#include "core/save/SaveData.h"

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/RecordJson.h"

#include <openssl/evp.h>

namespace {

void EnsureRegistered() {
    if (!engine::TypeRegistry::Instance().Find(typeid(SaveData))) RegisterSaveTypes();
}

// A save that cannot be read back (not JSON, not an object, a value of the wrong type, or no
// read access) is moved aside (replacing an older one) with a warning rather than silently
// overwritten, so that it can be inspected or recovered by hand; the game goes on from the
// defaults.
void KeepCorruptFile(const std::string& path, const std::string& reason) {
    std::string aside =
        engine::FileUtil::Join(engine::Application::persistentDataPath(), SaveSystem::kCorruptFileName);
    engine::Debug::LogWarning("Save file " + path + " is unreadable (" + reason + "); kept as " + aside +
                              ", starting from the defaults");
    if (!engine::FileUtil::Move(path, aside)) {
        engine::Debug::LogWarning("Cannot move " + path + " to " + aside + "; deleting it");
        engine::FileUtil::Delete(path);
    }
}

} // namespace

std::string SaveSystem::GetSavePath() {
    const std::string& dir = engine::Application::persistentDataPath();
    if (dir.empty()) return {};
    return engine::FileUtil::Join(dir, kFileName);
}

std::string SaveSystem::HashGenerator(std::string_view SaveContent) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(SaveContent.data(), SaveContent.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        engine::Debug::LogError("SHA-256 digest failed");
        return {};
    }
    static const char* kHex = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

std::string SaveSystem::SaveObjectAsJSON() {
    EnsureRegistered();
    // The copy carries an empty hash, so the hash never covers itself: the same values always
    // give the same text, whatever whitespace the file holds.
    SaveData copy = SaveData::Instance().CreateSaveObject();
    return engine::ToJson(copy);
}

bool SaveSystem::SaveProgress() {
    EnsureRegistered();
    SaveData& data = SaveData::Instance();
    data.HashOfSaveData = HashGenerator(SaveObjectAsJSON());
    std::string path = GetSavePath();
    if (path.empty()) return true; // a run without a data folder keeps the record in memory
    // Temporary file, fsync, then rename over the old save: a crash or a full disk part-way
    // through leaves the previous save intact instead of a truncated file.
    return engine::FileUtil::WriteAtomic(path, engine::ToJson(data));
}

void SaveSystem::LoadProgress() {
    EnsureRegistered();
    std::string path = GetSavePath();
    SaveData& data = SaveData::Instance();
    if (!path.empty() && engine::FileUtil::Exists(path)) {
        std::optional<std::string> text = engine::FileUtil::ReadAll(path);
        std::string error;
        // Only the file's own hash counts: a missing key reads as empty.
        data.HashOfSaveData.clear();
        if (!text) {
            KeepCorruptFile(path, "cannot be read");
            data.Reset();
        } else if (!engine::OverlayJson(*text, data, error)) {
            KeepCorruptFile(path, error);
            data.Reset();
        } else {
            if (engine::Application::isEditor()) return;
            std::string stored = data.HashOfSaveData;
            std::string computed = HashGenerator(SaveObjectAsJSON());
            if (computed == stored) return;
            engine::Debug::Log("Tampering of Save Data occured! Hash calculated '" + computed +
                               "' does not match Hash in SaveFile '" + stored + "'!");
            data.Reset();
            DeleteProgress();
        }
    }
    SaveProgress();
}

void SaveSystem::DeleteProgress() {
    std::string path = GetSavePath();
    if (!path.empty() && engine::FileUtil::Exists(path)) engine::FileUtil::Delete(path);
}
