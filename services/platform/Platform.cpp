/*
 * Answers questions about the machine from small files and hands web addresses to an outside
 * program. One mutex guards the reachability override, the program name and the making of the
 * device id. InternetReachability looks at the override first and otherwise reads the routing
 * table afresh on each call. OpenURL checks the address, copies the program name under the lock,
 * then starts the program with the lock released.
 */
#include "services/platform/Platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program; OpenURL passes it on so the child gets the same
// environment.
extern char** environ;

namespace services {

namespace {
// Not recursive: a method holding this lock must not call another that takes it.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
std::optional<NetworkReachability>& Override() {
    static std::optional<NetworkReachability> value;
    return value;
}
std::string& OpenProgram() {
    static std::string program = "xdg-open";
    return program;
}
bool IsDeviceId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
// Each digit takes the low four bits of one draw, 128 bits in all; a draw of 43 gives 43 % 16 =
// 11, the digit 'b'.
std::string NewDeviceId() {
    std::random_device rd;
    std::string id;
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i)
        id += hex[rd() % 16];
    return id;
}
} // namespace

NetworkReachability Platform::InternetReachability() {
    {
        std::lock_guard<std::mutex> guard(Lock());
        if (Override()) return *Override();
    }
    return SystemReachability();
}

NetworkReachability Platform::SystemReachability() {
    // A default route only shows that traffic has a way out, not that anything answers. The
    // carrier value is not reported from here.
    return HasDefaultRoute() ? NetworkReachability::ReachableViaLocalAreaNetwork
                             : NetworkReachability::NotReachable;
}

void Platform::SetReachabilityOverride(std::optional<NetworkReachability> value) {
    std::lock_guard<std::mutex> guard(Lock());
    Override() = value;
}

std::optional<NetworkReachability> Platform::ReachabilityOverride() {
    std::lock_guard<std::mutex> guard(Lock());
    return Override();
}

bool Platform::ParseReachability(std::string_view text, std::optional<NetworkReachability>& out) {
    if (text.empty()) {
        // Clears the override and still counts as success. Matching is exact, so "Online" returns
        // false and leaves out untouched.
        out.reset();
    } else if (text == "online") {
        out = NetworkReachability::ReachableViaLocalAreaNetwork;
    } else if (text == "offline") {
        out = NetworkReachability::NotReachable;
    } else {
        return false;
    }
    return true;
}

bool Platform::HasDefaultRoute(const std::string& routeFile) {
    std::ifstream in(routeFile);
    std::string line;
    // A missing or empty file also ends here and counts as no route.
    if (!std::getline(in, line)) return false; // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        // The flags column is hexadecimal: "0003" gives 3, whose lowest bit is set, so that route
        // is up.
        unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        // RTF_UP = 1; the destination 00000000 is the default route. Loopback never counts.
        if (destination == "00000000" && (f & 1) && iface != "lo") return true;
    }
    return false;
}

std::string Platform::DeviceUniqueIdentifier(const std::string& dataDir, std::string* error) {
    // Held to the end, so two threads on a first run cannot each make a different id.
    std::lock_guard<std::mutex> guard(Lock());
    namespace fs = std::filesystem;
    fs::path file = fs::path(dataDir) / "device-id";
    std::error_code ec;
    std::string id;
    if (fs::exists(file, ec)) {
        std::ifstream in(file);
        std::getline(in, id);
        if (IsDeviceId(id)) return id;
        fs::rename(file, fs::path(dataDir) / "device-id.rejected", ec);
    }
    id = NewDeviceId();
    // The id is written beside the real file and renamed over it, so device-id never holds a
    // half-written id.
    fs::path tmp = fs::path(dataDir) / "device-id.tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << id << "\n";
        // Buffered output can fail as late as the flush; without it a full disk would slip past
        // the check below.
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + tmp.string();
            return id;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec && error) *error = "cannot write " + file.string() + ": " + ec.message();
    return id;
}

bool Platform::IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower((unsigned char)url[i]) != prefix[i]) return false;
        rest = url.substr(prefix.size());
        return true;
    };
    if (!startsWith("https://") && !startsWith("http://")) return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false; // no blanks or control characters
    return true;
}

void Platform::SetOpenProgram(std::string program) {
    std::lock_guard<std::mutex> guard(Lock());
    OpenProgram() = std::move(program);
}

bool Platform::OpenURL(const std::string& url, std::string* error) {
    if (!IsOpenableUrl(url)) {
        if (error) *error = "refused to open a web address that is not http or https";
        return false;
    }
    std::string program;
    {
        std::lock_guard<std::mutex> guard(Lock());
        program = OpenProgram();
    }
    // The address is one argument of the program, never a shell's text.
    std::string arg0 = program;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    // Looks the program up in PATH and returns the error number itself, which is why rc and not
    // errno goes to strerror. Success means only that the program started.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        if (error) *error = "cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    // Reap the child from a detached waiter so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended, so that case waits again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace services
