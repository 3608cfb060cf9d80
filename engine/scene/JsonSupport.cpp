#include "engine/scene/JsonSupport.h"

#include <cstdio>

#include <unordered_map>

namespace engine::detail {

void Diagnostics::Error(std::string_view pointer, std::string_view message) {
    // Many errors in one file usually have one cause; the first few are enough to fix it.
    constexpr size_t kMaxErrors = 50;
    if (_errors.size() == kMaxErrors) _errors.push_back(_file + ": more errors follow");
    if (_errors.size() > kMaxErrors) return;
    std::string line = _file;
    line += ": ";
    if (!pointer.empty()) {
        line += pointer;
        line += ": ";
    }
    line += message;
    _errors.push_back(std::move(line));
}

void Diagnostics::Append(const Diagnostics& other) {
    for (auto& e : other._errors)
        _errors.push_back(e);
}

std::string Diagnostics::Text() const {
    std::string out;
    for (auto& e : _errors) {
        if (!out.empty()) out += '\n';
        out += e;
    }
    return out;
}

std::string Child(const std::string& pointer, std::string_view key) {
    std::string out;
    out.reserve(pointer.size() + key.size() + 1);
    out += pointer;
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string Child(const std::string& pointer, size_t index) {
    char digits[24];
    const int n = std::snprintf(digits, sizeof digits, "/%zu", index);
    std::string out;
    out.reserve(pointer.size() + size_t(n));
    out += pointer;
    out.append(digits, size_t(n));
    return out;
}

namespace {

// The start of j's JSON text, stopping once `out` holds more than `budget` characters: a
// huge or deeply nested value costs no more than a short one.
void Excerpt(const Json& j, std::string& out, size_t budget) {
    if (out.size() > budget) return;
    if (j.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& item : j) {
            if (out.size() > budget) return;
            if (!first) out += ", ";
            first = false;
            Excerpt(item, out, budget);
        }
        out += ']';
    } else if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (out.size() > budget) return;
            if (!first) out += ", ";
            first = false;
            out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += ": ";
            Excerpt(it.value(), out, budget);
        }
        out += '}';
    } else if (j.is_string() && j.get_ref<const std::string&>().size() > budget) {
        // The cut may split a UTF-8 sequence: that part is shown as U+FFFD, not thrown on.
        out += Json(j.get_ref<const std::string&>().substr(0, budget))
                   .dump(-1, ' ', false, Json::error_handler_t::replace);
    } else {
        out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

} // namespace

std::string Describe(const Json& j) {
    std::string text;
    Excerpt(j, text, 40);
    if (text.size() > 40) {
        size_t cut = 37;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 sequence
        text = text.substr(0, cut) + "...";
    }
    switch (j.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "boolean " + text;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "integer " + text;
    case Json::value_t::number_float:
        return "number " + text;
    case Json::value_t::string:
        return "string " + text;
    case Json::value_t::array:
        return "array " + text;
    case Json::value_t::object:
        return "object " + text;
    default:
        return text;
    }
}

namespace {

// Builds the document from the parser's events. nlohmann's own builder inserts each member
// through ordered_map, which looks for an existing key by a linear scan: reading an object
// of n keys costs n^2 / 2 string comparisons (200k keys took half a minute). Here small
// objects still scan, and larger ones get a hash index of their keys while they are read.
// A repeated key keeps its first place and takes the last value, as before.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit DocumentBuilder(Json& root) : _root(root) {}

    bool null() override { return Add(nullptr); }
    bool boolean(bool v) override { return Add(v); }
    bool number_integer(number_integer_t v) override { return Add(v); }
    bool number_unsigned(number_unsigned_t v) override { return Add(v); }
    bool number_float(number_float_t v, const string_t&) override { return Add(v); }
    bool string(string_t& v) override { return Add(std::move(v)); }
    bool binary(binary_t& v) override { return Add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool key(string_t& k) override {
        _key = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        _error = e.what();
        return false;
    }

    const std::string& error() const { return _error; }
    bool tooDeep() const { return _tooDeep; }

private:
    struct Level {
        Json* value;
        std::unordered_map<std::string, size_t> index; ///< objects past kScanLimit keys
    };
    static constexpr size_t kScanLimit = 16;

    template <class V> Json* Place(V&& v) {
        if (_levels.empty()) {
            _root = Json(std::forward<V>(v));
            return &_root;
        }
        Level& level = _levels.back();
        if (level.value->is_array()) {
            auto& items = level.value->get_ref<Json::array_t&>();
            items.emplace_back(std::forward<V>(v));
            return &items.back();
        }
        auto& members = static_cast<Json::object_t::Container&>(level.value->get_ref<Json::object_t&>());
        size_t found = members.size();
        if (members.size() <= kScanLimit) {
            for (size_t i = 0; i < members.size(); ++i)
                if (members[i].first == _key) found = i;
        } else {
            if (level.index.empty())
                for (size_t i = 0; i < members.size(); ++i)
                    level.index.emplace(members[i].first, i);
            auto [it, added] = level.index.emplace(_key, members.size());
            if (!added) found = it->second;
        }
        if (found < members.size()) {
            members[found].second = Json(std::forward<V>(v));
            return &members[found].second;
        }
        members.emplace_back(std::move(_key), Json(std::forward<V>(v)));
        return &members.back().second;
    }
    template <class V> bool Add(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }
    bool Open(Json container) {
        if (_levels.size() >= kMaxJsonDepth) {
            _tooDeep = true;
            return false;
        }
        _levels.push_back({Place(std::move(container)), {}});
        return true;
    }
    bool Close() {
        _levels.pop_back();
        return true;
    }

    Json& _root;
    std::vector<Level> _levels;
    std::string _key;
    std::string _error;
    bool _tooDeep = false;
};

// Line and column (from 1) of the bracket that opens nesting level `depth` + 1.
std::pair<size_t, size_t> PlaceOfDepth(std::string_view text, size_t depth) {
    size_t line = 1, column = 0, level = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++level > depth) break;
        } else if (c == ']' || c == '}') {
            --level;
        }
    }
    return {line, column};
}

} // namespace

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
    try {
        Json doc;
        DocumentBuilder builder(doc);
        if (Json::sax_parse(text.begin(), text.end(), &builder)) {
            out = std::move(doc);
            return true;
        }
        if (builder.tooDeep()) {
            auto [line, column] = PlaceOfDepth(text, kMaxJsonDepth);
            error = "malformed JSON: nested deeper than " + std::to_string(kMaxJsonDepth) +
                    " levels at line " + std::to_string(line) + ", column " + std::to_string(column);
            return false;
        }
        // nlohmann's message reads "[json.exception.parse_error.101] parse error at line 3,
        // column 5: syntax error ..."; keep the part after the tag.
        std::string what = builder.error();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        error = "malformed JSON: " + what;
        return false;
    } catch (const std::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
}

} // namespace engine::detail
