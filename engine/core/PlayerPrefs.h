// The key-value preference store: ints, floats and strings by key, kept in prefs.json in the
// data folder. Changes are written (atomically) at the end of the frame, on Save() and at
// shutdown. A missing key reads as 0, 0.0 or "" (or the default given).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes pending changes now.
    static void Save();

    /// Engine use: reads the store from file (an unreadable file is moved aside as
    /// prefs.json.corrupt with a warning, and the store starts empty). An entry whose value
    /// does not fit its kind (an int beyond 32 bits, a float beyond the float range) is left
    /// out with a warning and the file as it was is kept as prefs.json.rejected. Kept-aside
    /// files are numbered (".2", ".3", ...) rather than replaced. Empty path: memory only.
    static void Load(const std::string& path);
    /// Engine use: writes if anything changed.
    static void Flush();
};

} // namespace engine
