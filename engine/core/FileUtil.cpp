#include "engine/core/FileUtil.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

bool FileUtil::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> FileUtil::ReadAll(const std::string& path) {
    // Straight into a string of the file's size (scene files run to megabytes; a stream would
    // grow and copy them several times).
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string out;
    out.resize(::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 ? size_t(st.st_size) + 1
                                                                              : 65536);
    size_t used = 0;
    for (;;) {
        if (used == out.size()) out.resize(out.size() * 2);
        ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        used += size_t(n);
    }
    ::close(fd);
    out.resize(used);
    return out;
}

namespace {

std::string FolderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// Makes a rename or a new name in dir survive a power cut: the folder's entries are synced.
bool SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync folders
    ::close(fd);
    return ok;
}

} // namespace

bool FileUtil::WriteAtomic(const std::string& path, const std::string& contents) {
    // A name of its own for every write (in the same folder, so the rename is atomic): two
    // writers of one file never truncate each other's temporary file.
    std::string tmp = path + ".tmp.XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        Debug::LogError("Cannot write " + path + ": cannot create a temporary file in " + FolderOf(path) +
                        ": " + std::strerror(errno));
        return false;
    }
    auto fail = [&](const std::string& what) {
        int e = errno;
        Debug::LogError("Cannot write " + path + ": " + what + ": " + std::strerror(e));
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    // mkstemp makes the file private (0600); saves and preferences are ordinary user files.
    if (::fchmod(fd, 0644) != 0) return fail("cannot set the permissions of " + tmp);
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write " + tmp);
        }
        p += n;
        left -= size_t(n);
    }
    if (::fsync(fd) != 0) return fail("cannot sync " + tmp);
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        Debug::LogError("Cannot write " + path + ": " + std::strerror(e));
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        Debug::LogError("Cannot replace " + path + ": " + std::strerror(e));
        return false;
    }
    if (!SyncFolder(FolderOf(path)))
        Debug::LogWarning("Wrote " + path + " but cannot sync its folder: " + std::strerror(errno));
    return true;
}

std::string FileUtil::KeepAside(const std::string& path, const std::string& suffix) {
    // The first free name of path + suffix, path + suffix + ".2", ".3", ...: an earlier copy
    // is never replaced. link() refuses a name that exists, so the choice cannot race.
    for (int n = 1; n <= 1000; ++n) {
        std::string aside = path + suffix + (n == 1 ? "" : "." + std::to_string(n));
        if (::link(path.c_str(), aside.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                // Both names hold the file; the original stays where it was.
                Debug::LogWarning("Kept " + path + " as " + aside +
                                  " but cannot remove the original: " + std::strerror(errno));
            }
            SyncFolder(FolderOf(path));
            return aside;
        }
        if (errno == EEXIST) continue;
        if (errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV || errno == EMLINK) {
            // A file system without hard links: a rename to a name that is free now.
            std::error_code ec;
            if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found)
                continue;
            if (std::rename(path.c_str(), aside.c_str()) == 0) {
                SyncFolder(FolderOf(path));
                return aside;
            }
        }
        return "";
    }
    errno = EEXIST;
    return "";
}

bool FileUtil::Delete(const std::string& path) {
    std::error_code ec;
    return std::filesystem::remove(path, ec);
}

bool FileUtil::Move(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool FileUtil::CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

std::string FileUtil::Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return (std::filesystem::path(dir) / name).string();
}

} // namespace engine
