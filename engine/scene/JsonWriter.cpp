/*
 * Builds JSON text by appending to one string, while a stack of open containers decides
 * separators, line breaks and indentation. Keys and values first pass through BeforeValue, which
 * writes the comma and newline that are due and counts the element in its container. The caller
 * must pair each Begin with its End and write a Key before each value in an object. The number and
 * string formatters hold no state and work without a writer.
 */
#include "engine/scene/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine::detail {

namespace {

// to_chars without a format gives the shortest text that parses back to the same value,
// choosing fixed or exponent form, whichever is shorter ("0.1", "12.5", "1e-07", "3.4e+38").
// Both forms are valid JSON numbers; only the plain integer form needs ".0" to stay a float.
template <class F> std::string FormatShortest(F value) {
    // JSON has no token for these values, and to_chars would write bare "nan" or "inf", so they
    // become quoted strings.
    if (std::isnan(value)) return "\"NaN\"";
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof(buf), value);
    std::string s(buf, result.ptr);
    // 100.0 comes out of to_chars as "100" and becomes "100.0"; 1e-07 already has an "e" and stays
    // as it is.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0)
        n = 2, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0)
        n = 3, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0)
        n = 4, cp = b & 0x07;
    else
        return 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 AF decodes to 0x2F, below the two-byte minimum 0x80, so it is refused as overlong.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

} // namespace

std::string FormatFloat(float value) {
    return FormatShortest(value);
}
std::string FormatDouble(double value) {
    return FormatShortest(value);
}

std::string QuoteString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        switch (c) {
        case '"':
            out += "\\\"";
            ++i;
            continue;
        case '\\':
            out += "\\\\";
            ++i;
            continue;
        case '\b':
            out += "\\b";
            ++i;
            continue;
        case '\f':
            out += "\\f";
            ++i;
            continue;
        case '\n':
            out += "\\n";
            ++i;
            continue;
        case '\r':
            out += "\\r";
            ++i;
            continue;
        case '\t':
            out += "\\t";
            ++i;
            continue;
        default:
            break;
        }
        // Where char is signed, bytes from 0x80 up are negative and would pass the control
        // character test without this cast.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof(buf), "\\u%04x", u);
            out += buf;
            ++i;
            continue;
        }
        size_t n = Utf8Length(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a good character after a broken sequence survives: E2
            // 82 followed by a quote gives two replacement characters and then an escaped quote.
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    out += '"';
    return out;
}

void JsonWriter::Newline() {
    _out += '\n';
    // Depth is the current stack size, so the End methods pop before calling this to align the
    // closing bracket with its opening line.
    _out.append(_stack.size() * 4, ' ');
}

void JsonWriter::BeforeValue() {
    // The key already wrote the separator and counted the member, so its value follows on the same
    // line.
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (_stack.empty()) return;
    Level& l = _stack.back();
    if (l.count++ > 0) _out += l.inlineArray ? ", " : ",";
    if (!l.inlineArray) Newline();
}

void JsonWriter::BeginObject() {
    BeforeValue();
    _out += '{';
    _stack.push_back({true, false});
}

void JsonWriter::EndObject() {
    // Read before the pop destroys the level; an empty object stays "{}" on one line.
    bool any = _stack.back().count > 0;
    _stack.pop_back();
    if (any) Newline();
    _out += '}';
}

void JsonWriter::BeginArray() {
    BeforeValue();
    _out += '[';
    _stack.push_back({false, false});
}

void JsonWriter::BeginInlineArray() {
    BeforeValue();
    _out += '[';
    _stack.push_back({false, true});
}

void JsonWriter::EndArray() {
    Level l = _stack.back();
    _stack.pop_back();
    if (l.count > 0 && !l.inlineArray) Newline();
    _out += ']';
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    _out += QuoteString(key);
    _out += ": ";
    _afterKey = true;
}

void JsonWriter::Null() {
    BeforeValue();
    Raw("null");
}

void JsonWriter::Bool(bool v) {
    BeforeValue();
    Raw(v ? "true" : "false");
}

void JsonWriter::Int(int64_t v) {
    BeforeValue();
    _out += std::to_string(v);
}

void JsonWriter::Float(float v) {
    BeforeValue();
    _out += FormatFloat(v);
}

void JsonWriter::Double(double v) {
    BeforeValue();
    _out += FormatDouble(v);
}

void JsonWriter::String(std::string_view v) {
    BeforeValue();
    _out += QuoteString(v);
}

} // namespace engine::detail
