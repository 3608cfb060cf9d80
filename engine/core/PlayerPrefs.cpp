/*
 * Keeps typed preferences in a map held by the engine and mirrors them to a JSON file. Load fills
 * the map and sets the path; setters and deletes change only the map and raise the dirty flag;
 * Flush writes the whole map when that flag is set. An empty path turns Flush into a no-op, which
 * is also how Load protects a damaged file that it could not move aside.
 */
#include "engine/core/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <variant>
#include <vector>

namespace engine {

namespace {
using Value = std::variant<int, float, std::string>;
struct Store {
    // The transparent comparator lets find take a string_view without building a string for each
    // lookup.
    std::map<std::string, Value, std::less<>> values;
    std::string path;
    bool dirty = false;
};
Store& S() {
    return Engine::Get().Module<Store>();
}

// Storing the value already held leaves the store clean, so no file write follows. The comparison
// covers the kind as well: int 1 over float 1.0 is a change. NaN never equals itself, so setting
// it marks the store dirty each time.
void Set(std::string_view key, Value v) {
    auto& m = S().values;
    auto it = m.find(key);
    if (it != m.end() && it->second == v) return;
    m.insert_or_assign(std::string(key), std::move(v));
    S().dirty = true;
}
} // namespace

// A value of another kind is not converted but treated as missing: after SetFloat("x", 3),
// GetInt("x", 7) returns 7. The other getters follow the same rule.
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
    // Deleting an absent key must not raise the dirty flag, or it would cause a needless write.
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
    // Forces Flush to write even when nothing changed since the last write.
    S().dirty = true;
    Flush();
}

// File format: {"key": {"int": 3}} / {"float": 0.5} / {"string": "x"}, so that the kind of
// each value survives the round trip. JSON has no NaN or infinity (they would be written as
// null and make the whole file unreadable), so those floats are written as the strings below.
namespace {
// Call it only for a float that is not finite; a finite one would be named as an infinity.
const char* NonFiniteName(float f) {
    if (std::isnan(f)) return "NaN";
    return f > 0 ? "Infinity" : "-Infinity";
}
// Accepts exactly the three names NonFiniteName produces. On any other text it returns false and
// leaves out unset.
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
    // The flag is cleared only after a successful write, so after a failure the next Flush tries
    // again.
    if (FileUtil::WriteAtomic(s.path, j.dump(2))) s.dirty = false;
}

namespace {

// Reads one entry. An entry of a known kind whose value does not fit that kind (an integer
// beyond 32 bits, a float beyond the 32-bit range) is rejected with a reason, not narrowed.
enum class Entry { Ok, Rejected, Bad };

// The result decides how far the damage reaches: Rejected drops this one entry and fills in why,
// while Bad makes Load give up the whole file. The value in out is set only on Ok.
Entry ReadEntry(const nlohmann::json& v, Value& out, std::string& why) {
    // Exactly one member is allowed, so an entry cannot claim two kinds at once.
    if (!v.is_object() || v.size() != 1) return Entry::Bad;
    if (auto it = v.find("int"); it != v.end()) {
        if (!it->is_number_integer()) return Entry::Bad;
        // Unsigned values are compared as unsigned, since 18446744073709551615 read as int64_t
        // would turn into -1 and seem to fit. 3000000000 exceeds 2147483647 and is rejected.
        bool fits = it->is_number_unsigned()
                        ? it->get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                        : it->get<int64_t>() >= std::numeric_limits<int>::min() &&
                              it->get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) {
            why = "integer " + it->dump() + " does not fit in 32 bits";
            return Entry::Rejected;
        }
        out = it->get<int>();
        return Entry::Ok;
    }
    if (auto it = v.find("float"); it != v.end()) {
        float f;
        if (it->is_string()) {
            if (!ParseNonFinite(it->get<std::string>(), f)) return Entry::Bad;
            out = f;
            return Entry::Ok;
        }
        if (!it->is_number()) return Entry::Bad;
        double d = it->get<double>();
        // The range is checked while the value is still a double, because converting one beyond
        // the float range is undefined. 1e39 is rejected, as the largest float is about 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
            why = "number " + it->dump() + " is out of range for a 32-bit float";
            return Entry::Rejected;
        }
        out = float(d);
        return Entry::Ok;
    }
    if (auto it = v.find("string"); it != v.end() && it->is_string()) {
        out = it->get<std::string>();
        return Entry::Ok;
    }
    return Entry::Bad;
}

} // namespace

// Replaces whatever the store held, including changes not yet flushed. The path is set before the
// file is looked for, so a missing file still gets created by the first Flush after a change.
void PlayerPrefs::Load(const std::string& path) {
    Store& s = S();
    s.values.clear();
    s.dirty = false;
    s.path = path;
    if (path.empty() || !FileUtil::Exists(path)) return;
    auto text = FileUtil::ReadAll(path);
    std::string problem;
    std::vector<std::string> rejected;
    if (!text) {
        problem = "cannot be read";
    } else {
        // Syntax errors, a top level that is not an object and bad entries all end in the one
        // catch below, which turns them into the problem text.
        try {
            auto j = nlohmann::json::parse(*text);
            if (!j.is_object()) throw std::runtime_error("the top level is not an object");
            for (auto& [k, v] : j.items()) {
                Value value;
                std::string why;
                switch (ReadEntry(v, value, why)) {
                case Entry::Ok:
                    s.values[k] = std::move(value);
                    break;
                case Entry::Rejected:
                    rejected.push_back("\"" + k + "\": " + why);
                    break;
                case Entry::Bad:
                    throw std::runtime_error("bad entry \"" + k + "\"");
                }
            }
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    if (!problem.empty()) {
        // Entries read before the error are already in the map; dropping them avoids a store that
        // is half loaded.
        s.values.clear();
        std::string aside = FileUtil::KeepAside(path, ".corrupt");
        if (aside.empty()) {
            // Not moved: then it must not be overwritten either. This run keeps its
            // preferences in memory only.
            s.path.clear();
            Debug::LogError("Preferences file " + path + " is unreadable (" + problem +
                            ") and cannot be kept aside (" + std::strerror(errno) +
                            "); it is left as it is and preferences are not saved in this run");
        } else {
            Debug::LogWarning("Preferences file " + path + " is unreadable (" + problem + "); kept as " +
                              aside + ", starting with empty preferences");
        }
        return;
    }
    if (!rejected.empty()) {
        // The other entries load; the file as it was is kept aside before it is rewritten
        // without the rejected ones.
        std::string list;
        for (auto& r : rejected)
            list += (list.empty() ? "" : "; ") + r;
        std::string aside = FileUtil::KeepAside(path, ".rejected");
        if (aside.empty()) {
            // With the path cleared Flush does nothing, so the file keeps its rejected entries
            // while the accepted ones stay usable in memory.
            s.path.clear();
            Debug::LogError("Preferences file " + path + ": rejected " + list +
                            "; the file cannot be kept aside (" + std::strerror(errno) +
                            "), so it is left as it is and preferences are not saved in this run");
        } else {
            // Makes the next Flush rewrite the file without the rejected entries, so they are not
            // reported again on the next load.
            s.dirty = true;
            Debug::LogWarning("Preferences file " + path + ": rejected " + list +
                              "; the file as it was is kept as " + aside);
        }
    }
}

} // namespace engine
