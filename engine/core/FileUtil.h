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
    /// Writes to a temporary file in the same folder, syncs it, then renames it over path, so
    /// that a crash leaves either the old or the new file. False (and a logged error) on failure.
    static bool WriteAtomic(const std::string& path, const std::string& contents);
    static bool Delete(const std::string& path);
    /// Renames from over to (replacing it). False on failure.
    static bool Move(const std::string& from, const std::string& to);
    static bool CreateDirectories(const std::string& path);
    static std::string Join(const std::string& dir, const std::string& name);
};

} // namespace engine
