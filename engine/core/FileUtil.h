// Whole-file helpers for the data folder: read, atomic write, delete, existence.
#pragma once

#include <optional>
#include <string>

namespace engine {

class FileUtil {
public:
    static bool Exists(const std::string& path);
    /// The file's bytes, or nothing when it cannot be read.
    static std::optional<std::string> ReadAll(const std::string& path);
    /// Writes to a temporary file of its own (path.tmp.XXXXXX) in the same folder, syncs it,
    /// renames it over path and syncs the folder, so that a crash leaves either the old or the
    /// new file. False (and a logged error) on failure; the old file is then untouched.
    static bool WriteAtomic(const std::string& path, const std::string& contents);
    /// Moves path to the first free name of path + suffix, then path + suffix + ".2", ".3",
    /// ... (up to ".1000"), so that an earlier kept-aside file is never replaced. Returns the
    /// new name, or "" (errno set) when the file could not be moved; path is then in place.
    static std::string KeepAside(const std::string& path, const std::string& suffix);
    static bool Delete(const std::string& path);
    /// Renames from over to (replacing it). False on failure.
    static bool Move(const std::string& from, const std::string& to);
    static bool CreateDirectories(const std::string& path);
    static std::string Join(const std::string& dir, const std::string& name);
};

} // namespace engine
