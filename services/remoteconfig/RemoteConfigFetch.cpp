#include "services/remoteconfig/RemoteConfigFetch.h"

#include "services/analytics/AnalyticsStore.h"

#include <curl/curl.h>

#include <fstream>
#include <sstream>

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
size_t Append(char* data, size_t size, size_t count, void* out) {
    auto* body = static_cast<std::string*>(out);
    if (body->size() + size * count > 4 * 1024 * 1024) return 0; // refuse bodies over 4 MiB
    body->append(data, size * count);
    return size * count;
}
bool IsHttp(const std::string& s) {
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}
} // namespace

RemoteConfigResult RemoteConfigFetch::FetchNow(const std::string& source, float timeoutSeconds) {
    RemoteConfigResult r;
    std::string body;
    if (IsHttp(source)) {
        static std::once_flag init;
        std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        CURL* curl = curl_easy_init();
        if (!curl) {
            r.error = "cannot start an HTTP request";
        } else {
            long ms = long(std::max(0.001f, timeoutSeconds) * 1000.0f);
            curl_easy_setopt(curl, CURLOPT_URL, source.c_str());
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
            CURLcode code = curl_easy_perform(curl);
            long http = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &http);
            curl_easy_cleanup(curl);
            if (code != CURLE_OK)
                r.error = source + ": " + curl_easy_strerror(code);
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
    if (!r.error.empty()) r.values = nlohmann::json::object();
    r.fetchTime = AnalyticsStore::TimeText(std::chrono::system_clock::now());
    return r;
}

RemoteConfigFetch::~RemoteConfigFetch() {
    if (_worker.joinable()) _worker.join();
}

void RemoteConfigFetch::Start(const std::string& source, float timeoutSeconds) {
    if (_worker.joinable()) return;
    _worker = std::thread([this, source, timeoutSeconds] {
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
