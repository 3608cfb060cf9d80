#include "core/save/SaveSystem.h"

#include "core/save/Register.h"
#include "core/save/SaveData.h"

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Sha256.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/RecordJson.h"

#include <cerrno>
#include <cstring>

namespace {

void EnsureRegistered() {
    if (!engine::TypeRegistry::Instance().Find(typeid(SaveData))) RegisterSaveTypes();
}

// A save that cannot be used (unreadable, or its values do not match its hash) is moved aside
// to the first free name of SavedGame.json.corrupt / .tampered (then ".2", ".3", ...) with a
// warning, so that it can be inspected or recovered by hand; the game goes on from the
// defaults. When it cannot be moved, it is not overwritten either: saves wait until it can be
// (see SaveProgress), so the player's file is never lost to a failed copy.
struct PendingAside {
    std::string path;   ///< the save file that must be moved aside before the next write
    std::string suffix; ///< where to
};
PendingAside& Pending() {
    static PendingAside pending;
    return pending;
}

bool KeepAside(const std::string& path, const std::string& suffix, const std::string& reason) {
    std::string aside = engine::FileUtil::KeepAside(path, suffix);
    if (aside.empty()) {
        engine::Debug::LogError("Save file " + path + " " + reason + " and cannot be kept aside as " + path +
                                suffix + " (" + std::strerror(errno) +
                                "); it is left in place and not overwritten, starting from the defaults");
        Pending() = {path, suffix};
        return false;
    }
    engine::Debug::LogWarning("Save file " + path + " " + reason + "; kept as " + aside +
                              ", starting from the defaults");
    return true;
}

} // namespace

std::string SaveSystem::GetSavePath() {
    const std::string& dir = engine::Application::persistentDataPath();
    if (dir.empty()) return {};
    return engine::FileUtil::Join(dir, kFileName);
}

std::string SaveSystem::HashGenerator(std::string_view SaveContent) {
    return engine::Sha256::Hex(SaveContent);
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
    if (PendingAside& pending = Pending(); pending.path == path) {
        // An earlier save could not be moved aside: it must be before this write replaces it.
        if (engine::FileUtil::Exists(path) && engine::FileUtil::KeepAside(path, pending.suffix).empty()) {
            engine::Debug::LogError("Progress not saved: " + path + " cannot be kept aside as " + path +
                                    pending.suffix + " (" + std::strerror(errno) + ")");
            return false;
        }
        pending = {};
    }
    // Temporary file, fsync, then rename over the old save: a crash or a full disk part-way
    // through leaves the previous save intact instead of a truncated file.
    return engine::FileUtil::WriteAtomic(path, engine::ToJson(data));
}

void SaveSystem::LoadProgress() {
    EnsureRegistered();
    std::string path = GetSavePath();
    SaveData& data = SaveData::Instance();
    Pending() = {}; // this load decides afresh what happens to the file
    if (!path.empty() && engine::FileUtil::Exists(path)) {
        std::optional<std::string> text = engine::FileUtil::ReadAll(path);
        std::string error;
        // Only the file's own hash counts: a missing key reads as empty.
        data.HashOfSaveData.clear();
        if (!text) {
            KeepAside(path, kCorruptSuffix, "is unreadable (cannot be read)");
            data.Reset();
        } else if (!engine::OverlayJson(*text, data, error)) {
            KeepAside(path, kCorruptSuffix, "is unreadable (" + error + ")");
            data.Reset();
        } else {
            if (engine::Application::isEditor()) return;
            std::string stored = data.HashOfSaveData;
            std::string computed = HashGenerator(SaveObjectAsJSON());
            if (computed == stored) return;
            engine::Debug::Log("Tampering of Save Data occured! Hash calculated '" + computed +
                               "' does not match Hash in SaveFile '" + stored + "'!");
            data.Reset();
            // Kept aside rather than deleted: a file that fails the check may still be the
            // player's real progress (a damaged or hand-restored file), and deleting it leaves
            // no way back.
            KeepAside(path, kTamperedSuffix, "does not match its hash");
        }
    }
    SaveProgress();
}

void SaveSystem::DeleteProgress() {
    std::string path = GetSavePath();
    if (!path.empty() && engine::FileUtil::Exists(path)) engine::FileUtil::Delete(path);
}
