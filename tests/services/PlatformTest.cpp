// The platform service: reachability from the routing table, the device id kept once, and
// opening web addresses without a shell.
#include "services/platform/Platform.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using services::NetworkReachability;
using services::Platform;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PlatformTest, DefaultRouteDecidesReachability) {
    testsupport::TempDir dir;
    const char* header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    // Rows follow the layout of Linux's /proc/net/route, where the lowest bit of Flags means up. A
    // default route has an all-zero destination, so the first row passes, the second fails on its
    // destination 0002A8C0 and the third on flags 0002, which lack the up bit.
    struct Case {
        const char* rows;
        bool reachable;
    } cases[] = {
        {"eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\n", true},  // up default route
        {"eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n", false}, // only a local subnet
        {"eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\n", false}, // default route down
        {"", false},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the table is complete on
        // disk before HasDefaultRoute reads it; each case truncates the one before.
        std::ofstream(dir.File("route")) << header << c.rows;
        EXPECT_EQ(Platform::HasDefaultRoute(dir.File("route")), c.reachable) << c.rows;
    }
    EXPECT_FALSE(Platform::HasDefaultRoute(dir.File("absent")));
}

TEST(PlatformTest, OverrideWinsAndParsesFromSettingsText) {
    std::optional<NetworkReachability> r;
    ASSERT_TRUE(Platform::ParseReachability("offline", r));
    Platform::SetReachabilityOverride(r);
    EXPECT_EQ(Platform::InternetReachability(), NetworkReachability::NotReachable);
    ASSERT_TRUE(Platform::ParseReachability("online", r));
    Platform::SetReachabilityOverride(r);
    EXPECT_EQ(Platform::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(Platform::ParseReachability("maybe", r));
    // Empty text parses but leaves no value, which stands for no override, whereas "maybe" above
    // is refused outright.
    ASSERT_TRUE(Platform::ParseReachability("", r));
    EXPECT_FALSE(r.has_value());
    // The override is static state that outlives the test, so it is cleared for those that follow.
    Platform::SetReachabilityOverride(std::nullopt);
}

TEST(PlatformTest, DeviceIdIsMadeOnceAndKept) {
    testsupport::TempDir dir;
    std::string first = Platform::DeviceUniqueIdentifier(dir.path());
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(Platform::DeviceUniqueIdentifier(dir.path()), first);
    EXPECT_EQ(ReadAll(dir.File("device-id")), first + "\n");
    testsupport::TempDir other;
    EXPECT_NE(Platform::DeviceUniqueIdentifier(other.path()), first);

    // Nine characters cannot pass for a 32-character id, so the next call has to make a new one
    // and move this text to device-id.rejected.
    std::ofstream(dir.File("device-id")) << "not an id";
    std::string replaced = Platform::DeviceUniqueIdentifier(dir.path());
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_EQ(ReadAll(dir.File("device-id.rejected")), "not an id"); // kept aside, not lost
}

TEST(PlatformTest, OnlyHttpAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"https://example.com/a?b=$(id);rm", true}, // harmless: never seen by a shell
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nx", false},
        {"--help", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST(PlatformTest, OpenUrlPassesTheAddressAsOneArgumentWithoutAShell) {
    testsupport::TempDir dir;
    std::string recorder = dir.File("record-open");
    // printf repeats its format for every argument, so a single address gives "1|<url>|", while
    // one split in two would begin with "2|". Renaming the finished .tmp file means the polling
    // loop below cannot see args half written.
    std::ofstream(recorder) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << dir.File("args")
                            << ".tmp\"\nmv \"" << dir.File("args") << ".tmp\" \"" << dir.File("args")
                            << "\"\n";
    ::chmod(recorder.c_str(), 0755);
    Platform::SetOpenProgram(recorder);
    // If a shell expanded this address, the command substitution would create the file pwned.
    const std::string url = "https://example.com/a?b=$(id>" + dir.File("pwned") + ");c";
    std::string error;
    ASSERT_TRUE(Platform::OpenURL(url, &error)) << error;
    // The recorder runs as a separate process, so its file may appear after OpenURL returns; the
    // wait gives up after 200 rounds of 10 ms, about 2 seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(dir.File("args")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadAll(dir.File("args")), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(dir.File("pwned")));

    EXPECT_FALSE(Platform::OpenURL("file:///etc/passwd", &error));
    EXPECT_NE(error.find("http"), std::string::npos);
    Platform::SetOpenProgram(dir.File("no-such-program"));
    EXPECT_FALSE(Platform::OpenURL("https://example.com", &error));
    Platform::SetOpenProgram("xdg-open");
}

} // namespace
