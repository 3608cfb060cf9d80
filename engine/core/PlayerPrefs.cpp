#include "engine/core/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <variant>

namespace engine {

namespace {
using Value = std::variant<int, float, std::string>;
struct Store {
    std::map<std::string, Value, std::less<>> values;
    std::string path;
    bool dirty = false;
};
Store& S() {
    return Engine::Get().Module<Store>();
}

void Set(std::string_view key, Value v) {
    auto& m = S().values;
    auto it = m.find(key);
    if (it != m.end() && it->second == v) return;
    m.insert_or_assign(std::string(key), std::move(v));
    S().dirty = true;
}
} // namespace

int PlayerPrefs::GetInt(std::string_view key, int def) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return std::string(def);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(def);
}

void PlayerPrefs::SetInt(std::string_view key, int v) {
    Set(key, v);
}
void PlayerPrefs::SetFloat(std::string_view key, float v) {
    Set(key, v);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view v) {
    Set(key, std::string(v));
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return S().values.find(key) != S().values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return;
    S().values.erase(it);
    S().dirty = true;
}

void PlayerPrefs::DeleteAll() {
    if (S().values.empty()) return;
    S().values.clear();
    S().dirty = true;
}

void PlayerPrefs::Save() {
    S().dirty = true;
    Flush();
}

// File format: {"key": {"int": 3}} / {"float": 0.5} / {"string": "x"}, so that the kind of
// each value survives the round trip. JSON has no NaN or infinity (they would be written as
// null and make the whole file unreadable), so those floats are written as the strings below.
namespace {
const char* NonFiniteName(float f) {
    if (std::isnan(f)) return "NaN";
    return f > 0 ? "Infinity" : "-Infinity";
}
bool ParseNonFinite(const std::string& s, float& out) {
    if (s == "NaN")
        out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "Infinity")
        out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}
} // namespace

void PlayerPrefs::Flush() {
    Store& s = S();
    if (!s.dirty || s.path.empty()) return;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [k, v] : s.values) {
        if (auto* i = std::get_if<int>(&v))
            j[k] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v)) {
            if (std::isfinite(*f))
                j[k] = {{"float", *f}};
            else
                j[k] = {{"float", NonFiniteName(*f)}};
        } else
            j[k] = {{"string", std::get<std::string>(v)}};
    }
    if (FileUtil::WriteAtomic(s.path, j.dump(2))) s.dirty = false;
}

void PlayerPrefs::Load(const std::string& path) {
    Store& s = S();
    s.values.clear();
    s.dirty = false;
    s.path = path;
    if (path.empty() || !FileUtil::Exists(path)) return;
    auto text = FileUtil::ReadAll(path);
    std::string problem;
    if (!text) {
        problem = "cannot be read";
    } else {
        try {
            auto j = nlohmann::json::parse(*text);
            if (!j.is_object()) throw std::runtime_error("the top level is not an object");
            for (auto& [k, v] : j.items()) {
                if (!v.is_object() || v.size() != 1) throw std::runtime_error("bad entry \"" + k + "\"");
                if (v.contains("int") && v["int"].is_number_integer())
                    s.values[k] = v["int"].get<int>();
                else if (v.contains("float") && v["float"].is_number())
                    s.values[k] = v["float"].get<float>();
                else if (float f; v.contains("float") && v["float"].is_string() &&
                                  ParseNonFinite(v["float"].get<std::string>(), f))
                    s.values[k] = f;
                else if (v.contains("string") && v["string"].is_string())
                    s.values[k] = v["string"].get<std::string>();
                else
                    throw std::runtime_error("bad entry \"" + k + "\"");
            }
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    if (!problem.empty()) {
        s.values.clear();
        std::string aside = path + ".corrupt";
        FileUtil::Delete(aside);
        FileUtil::Move(path, aside);
        Debug::LogWarning("Preferences file " + path + " is unreadable (" + problem + "); kept as " + aside +
                          ", starting with empty preferences");
    }
}

} // namespace engine
