// The remote-configuration fetch: values from a file or from a small HTTP server on
// 127.0.0.1 that this test starts, and the failures (timeout, bad JSON, not an object,
// HTTP error, missing file) that keep no values.
#include "services/remoteconfig/RemoteConfigFetch.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

using services::LastFetchStatus;
using services::RemoteConfigFetch;

namespace {

/// Answers every connection with one canned response, after a delay.
class TinyHttpServer {
public:
    // Everything Serve() reads is set before its thread starts. The socket is already listening by
    // then, so a client that connects early waits in the backlog instead of being refused.
    TinyHttpServer(std::string response, int delayMs) : _response(std::move(response)), _delayMs(delayMs) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname() reads back for Url(); a
        // fixed number could clash with another process.
        addr.sin_port = 0;
        ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_fd, 4);
        socklen_t len = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~TinyHttpServer() {
        // The flag goes up first so that Serve() cuts its delay short, and shutdown() then wakes a
        // blocked accept(), which returns a negative value and ends the loop. Joining comes last
        // because the thread uses this object's members until it returns.
        _stop = true;
        ::shutdown(_fd, SHUT_RDWR);
        ::close(_fd);
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/config.json"; }

private:
    void Serve() {
        while (!_stop) {
            int c = ::accept(_fd, nullptr, nullptr);
            if (c < 0) return;
            char buf[2048];
            (void)::recv(c, buf, sizeof buf, 0);
            // Sleeping in 10 ms slices lets the destructor stop a 1500 ms delay early. The client
            // may have hung up by then, and MSG_NOSIGNAL makes send() fail instead of raising
            // SIGPIPE, which would end the test process.
            for (int waited = 0; waited < _delayMs && !_stop; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            (void)::send(c, _response.data(), _response.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }
    std::string _response;
    int _delayMs;
    int _fd = -1, _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

std::string Response(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

TEST(RemoteConfigFetchTest, HttpFetchOutcomes) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        int delayMs;
        LastFetchStatus expected;
        // Must occur in the error text. An empty string is found at position 0, so the success row
        // passes, and "imeout" matches both Timeout and timeout.
        const char* errorPart;
    } cases[] = {
        {"values", 200, R"({"bonus": true, "speed": 5, "title": "City"})", 0, LastFetchStatus::Success, ""},
        {"timeout", 200, "{}", 1500, LastFetchStatus::Failure, "imeout"},
        {"bad JSON", 200, R"({"bonus": tr)", 0, LastFetchStatus::Failure, "parse"},
        {"not an object", 200, "[1, 2]", 0, LastFetchStatus::Failure, "JSON object"},
        {"server error", 500, "{}", 0, LastFetchStatus::Failure, "HTTP status 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own server, declared before the fetch so that it is destroyed after
        // it.
        TinyHttpServer server(Response(c.status, c.body), c.delayMs);
        auto start = std::chrono::steady_clock::now();
        RemoteConfigFetch fetch;
        // The 0.5 s limit runs out a full second before the timeout case's 1500 ms reply.
        fetch.Start(server.Url(), 0.5f);
        // The 5 s cap turns a fetch that never finishes into a failed assertion rather than a hung
        // test.
        while (!fetch.Done() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(fetch.Done());
        auto r = fetch.Result();
        EXPECT_EQ(r.status, c.expected) << r.error;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        EXPECT_FALSE(r.fetchTime.empty());
        if (c.expected == LastFetchStatus::Success) {
            EXPECT_EQ(r.values["speed"], 5);
            EXPECT_EQ(r.values["title"], "City");
        } else {
            EXPECT_TRUE(r.values.empty());
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "the timeout holds";
    }
}

TEST(RemoteConfigFetchTest, FileFetchAndItsFailures) {
    testsupport::TempDir dir;
    std::ofstream(dir.File("remote-config.json")) << R"({"ratio": 0.25})";
    auto ok = RemoteConfigFetch::FetchNow(dir.File("remote-config.json"), 1.0f);
    EXPECT_EQ(ok.status, LastFetchStatus::Success);
    // 0.25 is exact in binary floating point, so plain equality works here.
    EXPECT_EQ(ok.values["ratio"], 0.25);
    auto missing = RemoteConfigFetch::FetchNow(dir.File("absent.json"), 1.0f);
    EXPECT_EQ(missing.status, LastFetchStatus::Failure);
    EXPECT_NE(missing.error.find("absent.json"), std::string::npos);
    // Nothing is expected to listen on loopback port 1, so this stands for a server that refuses
    // the connection.
    auto refused = RemoteConfigFetch::FetchNow("http://127.0.0.1:1/none", 1.0f);
    EXPECT_EQ(refused.status, LastFetchStatus::Failure);
}

} // namespace
