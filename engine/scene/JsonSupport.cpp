/*
 * Collects and words the errors found in a content file, and spells JSON values for messages. An
 * error line is built from the file name, the JSON Pointer of the place and the message; a
 * JsonPlace works out its pointer through Child when an error needs it. Describe and Json::dump
 * both write values through Excerpt, the first with a short budget and the second without a limit.
 */
#include "engine/scene/JsonSupport.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace engine::detail {

void Diagnostics::Error(std::string_view pointer, std::string_view message) {
    // Many errors in one file usually have one cause; the first few are enough to fix it.
    constexpr size_t kMaxErrors = 50;
    // The 51st error adds the closing note instead of its own text, which makes the list 51 long;
    // after that the size check below drops further ones.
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

const std::string& JsonPlace::Text() const {
    // Builds the parents' pointers first and keeps the result, so several errors under one place
    // spell its path once. The recursion ends at a place already built.
    if (!_built) {
        _text = _isIndex ? Child(_parent->Text(), _index) : Child(_parent->Text(), _key);
        _built = true;
    }
    return _text;
}

void Diagnostics::Error(const JsonPlace& at, std::string_view message) {
    Error(std::string_view(at.Text()), message);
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
    // JSON Pointer escapes: key a/b~c becomes /a~1b~0c, so a slash in a key isn't taken for a
    // separator.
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
    // Room for the slash and the 20 digits of the largest 64-bit index, so to_chars can't run out.
    char digits[24];
    digits[0] = '/';
    char* end = std::to_chars(digits + 1, digits + sizeof digits, index).ptr;
    std::string out;
    out.reserve(pointer.size() + size_t(end - digits));
    out += pointer;
    out.append(digits, size_t(end - digits));
    return out;
}

namespace {

using Shown = nlohmann::ordered_json;

// Messages show values as nlohmann's writer spells them (numbers, escapes), invalid UTF-8
// as U+FFFD.
std::string Spell(const Shown& j) {
    return j.dump(-1, ' ', false, Shown::error_handler_t::replace);
}

Shown Scalar(const Json& j) {
    switch (j.type()) {
    case Json::Type::Boolean:
        return j.get<bool>();
    case Json::Type::Integer:
        return j.get<int64_t>();
    case Json::Type::Unsigned:
        return j.get<uint64_t>();
    case Json::Type::Float:
        return j.get<double>();
    case Json::Type::String:
        return j.get<std::string>();
    // Null, and also arrays and objects, which Excerpt handles before it calls this.
    default:
        return nullptr;
    }
}

// The start of j's JSON text, stopping once `out` holds more than `budget` characters: a
// huge or deeply nested value costs no more than a short one. budget = SIZE_MAX: all of it.
void Excerpt(const Json& j, std::string& out, size_t budget) {
    if (out.size() > budget) return;
    if (j.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& item : j) {
            if (out.size() > budget) return;
            // An unlimited budget also selects the compact form: [1,2] for dump, [1, 2] for
            // messages.
            if (!first) out += budget == SIZE_MAX ? "," : ", ";
            first = false;
            Excerpt(item, out, budget);
        }
        out += ']';
    } else if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (out.size() > budget) return;
            if (!first) out += budget == SIZE_MAX ? "," : ", ";
            first = false;
            out += Spell(Shown(std::string(it.key())));
            out += budget == SIZE_MAX ? ":" : ": ";
            Excerpt(it.value(), out, budget);
        }
        out += '}';
    } else if (j.is_string() && j.str().size() > budget) {
        // The cut may split a UTF-8 sequence: that part is shown as U+FFFD, not thrown on.
        out += Spell(Shown(std::string(j.str().substr(0, budget))));
    } else {
        out += Spell(Scalar(j));
    }
}

} // namespace

std::string NumberText(double x) {
    return Spell(Shown(x));
}

std::string Json::dump() const {
    std::string out;
    Excerpt(*this, out, SIZE_MAX);
    return out;
}

std::string Describe(const Json& j) {
    std::string text;
    Excerpt(j, text, 40);
    if (text.size() > 40) {
        // 37 bytes and three dots make 40. If byte 37 continues a character, the cut moves back to
        // that character's lead byte and leaves it out whole.
        size_t cut = 37;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 sequence
        text = text.substr(0, cut) + "...";
    }
    switch (j.type()) {
    case Json::Type::Null:
        // The kind and the text would both read null, so it is said once.
        return "null";
    case Json::Type::Boolean:
        return "boolean " + text;
    case Json::Type::Integer:
    case Json::Type::Unsigned:
        return "integer " + text;
    case Json::Type::Float:
        return "number " + text;
    case Json::Type::String:
        return "string " + text;
    case Json::Type::Array:
        return "array " + text;
    case Json::Type::Object:
        return "object " + text;
    }
    return text;
}

} // namespace engine::detail
