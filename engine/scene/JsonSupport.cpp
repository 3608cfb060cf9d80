#include "engine/scene/JsonSupport.h"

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
    std::string out = pointer;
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
    return pointer + "/" + std::to_string(index);
}

std::string Describe(const Json& j) {
    std::string text = j.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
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

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::parse_error& e) {
        // nlohmann's message reads "[json.exception.parse_error.101] parse error at line 3,
        // column 5: syntax error ..."; keep the part after the tag.
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        error = "malformed JSON: " + what;
        return false;
    } catch (const std::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
}

} // namespace engine::detail
