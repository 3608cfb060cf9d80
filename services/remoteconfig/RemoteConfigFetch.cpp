/*
 * Gets a JSON object of values from an HTTP address or a local file and turns each outcome into a
 * RemoteConfigResult. FetchNow does the work and blocks; Start runs it on a thread that stores the
 * result under the mutex, and Result hands out a copy. One object serves one Start, because its
 * thread stays joinable until the destructor. That destructor waits for a running fetch to end.
 * libcurl is loaded only when the source is an HTTP address.
 */
#include "services/remoteconfig/RemoteConfigFetch.h"

#include "services/analytics/AnalyticsStore.h"

#include <curl/curl.h>

#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace services {

const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
    case LastFetchStatus::Success:
        return "Success";
    case LastFetchStatus::Failure:
        return "Failure";
    case LastFetchStatus::Pending:
        return "Pending";
    }
    return "Failure";
}

namespace {
// libcurl calls this once per piece received, and a return smaller than the piece aborts the
// transfer with an error. With 4,194,000 bytes held, a piece of 1,000 would pass 4,194,304 and is
// refused; a body of exactly 4 MiB is accepted.
size_t Append(char* data, size_t size, size_t count, void* out) {
    auto* body = static_cast<std::string*>(out);
    if (body->size() + size * count > 4 * 1024 * 1024) return 0; // refuse bodies over 4 MiB
    body->append(data, size * count);
    return size * count;
}
bool IsHttp(const std::string& s) {
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

// libcurl is opened on the first HTTP fetch rather than linked: with the TLS, Kerberos and
// LDAP libraries it brings, it is a third of the shared libraries the game would otherwise
// load and relocate before its first frame, for a fetch that happens later or never.
struct Curl {
    // These types must match curl.h exactly, since dlsym returns a bare address and nothing checks
    // the signature.
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    // Variadic, so arguments are not converted: numeric options must be passed as long, hence 1L
    // and 3L below.
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    /// Why libcurl cannot be used; empty when it can.
    std::string error;
};

const Curl& LoadCurl() {
    // Initialised once even when several threads arrive together. A failure is kept too, so a
    // missing library is not looked for again in this run. The library is never closed, as the
    // pointers stay in use.
    static const Curl curl = [] {
        Curl c;
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            c.error =
                std::string("HTTP is not available (") + (why ? why : "libcurl.so.4 cannot be loaded") + ")";
            return c;
        }
        // Takes the pointer type from the field it fills, and keeps only the first missing name as
        // the error.
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            if (!fn && c.error.empty())
                c.error = std::string("HTTP is not available (libcurl lacks ") + name + ")";
        };
        find(c.globalInit, "curl_global_init");
        find(c.easyInit, "curl_easy_init");
        find(c.easySetopt, "curl_easy_setopt");
        find(c.easyPerform, "curl_easy_perform");
        find(c.easyGetinfo, "curl_easy_getinfo");
        find(c.easyCleanup, "curl_easy_cleanup");
        find(c.easyStrerror, "curl_easy_strerror");
        // Has to run before any easy handle is made; doing it inside this one-time initialiser
        // ensures that.
        if (c.error.empty()) c.globalInit(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return curl;
}
} // namespace

RemoteConfigResult RemoteConfigFetch::FetchNow(const std::string& source, float timeoutSeconds) {
    RemoteConfigResult r;
    std::string body;
    if (IsHttp(source)) {
        const Curl& lib = LoadCurl();
        // The pointers may be null when error is set, so nothing is called through them in that
        // case.
        CURL* curl = lib.error.empty() ? lib.easyInit() : nullptr;
        if (!lib.error.empty()) {
            r.error = source + ": " + lib.error;
        } else if (!curl) {
            r.error = "cannot start an HTTP request";
        } else {
            // Seconds become whole milliseconds: 2.5 gives 2500. The floor of 1 ms matters because
            // libcurl reads a timeout of 0 as no limit.
            long ms = long(std::max(0.001f, timeoutSeconds) * 1000.0f);
            lib.easySetopt(curl, CURLOPT_URL, source.c_str());
            lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, ms);
            lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
            // Keeps libcurl from using signals for timeouts, which is needed because fetches run
            // on a worker thread.
            lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
            lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            lib.easySetopt(curl, CURLOPT_MAXREDIRS, 3L);
            lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, Append);
            lib.easySetopt(curl, CURLOPT_WRITEDATA, &body);
            CURLcode code = lib.easyPerform(curl);
            // Stays 0 when no response came; the transfer error is tested first, so that case
            // reports its real cause.
            long http = 0;
            lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &http);
            lib.easyCleanup(curl);
            if (code != CURLE_OK)
                r.error = source + ": " + lib.easyStrerror(code);
            else if (http < 200 || http >= 300)
                r.error = source + ": HTTP status " + std::to_string(http);
        }
    } else {
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            r.error = source + ": cannot be read";
        } else {
            std::stringstream s;
            s << in.rdbuf();
            body = s.str();
        }
    }
    if (r.error.empty()) {
        try {
            // An empty body throws here as well, so a 204 answer ends as a failure.
            auto values = nlohmann::json::parse(body);
            if (!values.is_object())
                r.error = source + ": expected a JSON object of values";
            else
                r.values = std::move(values);
        } catch (const nlohmann::json::exception& e) {
            r.error = source + ": " + e.what();
        }
    }
    r.status = r.error.empty() ? LastFetchStatus::Success : LastFetchStatus::Failure;
    // A failed fetch carries an empty object, so callers can read values without checking the
    // status first.
    if (!r.error.empty()) r.values = nlohmann::json::object();
    // Stamped when the fetch ends, for failures too.
    r.fetchTime = AnalyticsStore::TimeText(std::chrono::system_clock::now());
    return r;
}

RemoteConfigFetch::~RemoteConfigFetch() {
    if (_worker.joinable()) _worker.join();
}

void RemoteConfigFetch::Start(const std::string& source, float timeoutSeconds) {
    // True even after the fetch has finished, so a second Start does nothing.
    if (_worker.joinable()) return;
    // The source is copied because the caller's string may be gone before the thread reads it.
    _worker = std::thread([this, source, timeoutSeconds] {
        // Runs before the lock is taken, so Result does not wait for the network.
        RemoteConfigResult r = FetchNow(source, timeoutSeconds);
        std::lock_guard<std::mutex> guard(_mutex);
        _result = std::move(r);
        _done = true;
    });
}

RemoteConfigResult RemoteConfigFetch::Result() const {
    std::lock_guard<std::mutex> guard(_mutex);
    return _result;
}

} // namespace services
