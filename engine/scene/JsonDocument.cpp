/*
 * Turns a text into a tree of 16-byte values and looks members up in that tree. ParseJsonText
 * calls JsonParser::Run, which copies the text into a fresh JsonDocument and lets Parse walk the
 * copy from front to back. Value picks a reader by the first character, and Array and Object call
 * Value again for what they hold. The readers share the cursor _p, the value stack and the first
 * error, so a false result has to be passed straight up.
 */
#include "engine/scene/JsonDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

namespace engine::detail {

namespace {

// Failed lookups return a reference to this one value, so it has to outlive every document.
// Looking a key up in it gives it again, which lets root["a"]["b"] run through a missing "a"
// without a check.
const Json kNull{};

} // namespace

const Json& Json::operator[](std::string_view key) const {
    auto it = find(key);
    return it == end() ? kNull : it.value();
}

Json::const_iterator Json::find(std::string_view key) const {
    if (_type != Type::Object) return end();
    for (const Json* m = _items; m != _items + 2 * size_t(_size); m += 2)
        if (m->str() == key) return {m, 2};
    return end();
}

// Recursive descent over the document's own copy of the text. Values of an open array or
// object wait on one stack; when it closes they move to a block of their own, so every value
// is copied once and the items of a container end up side by side.
class JsonParser {
public:
    static bool Run(std::string_view text, JsonDocument& out, std::string& error);

    JsonParser(JsonDocument& doc, char* text, size_t size)
        : _doc(doc), _p(text), _end(text + size), _begin(text) {
        // Room for every value the text can hold (up to 16 MiB of address space), so that the
        // stack seldom moves: only the part a document's open containers use is touched.
        _stack.reserve(std::min(size / 2 + 2, size_t(1) << 20));
    }

    bool Parse(std::string& error) {
        // A UTF-8 byte order mark is skipped, as editors may write one.
        if (_end - _p >= 3 && std::memcmp(_p, "\xEF\xBB\xBF", 3) == 0) _p += 3;
        SkipSpace();
        Json root;
        if (!Value(root, 0)) {
            error = _error;
            return false;
        }
        SkipSpace();
        if (_p != _end) {
            Fail("unexpected " + Shown() + " after the value; expected the end of the text");
            error = _error;
            return false;
        }
        _doc._root = root;
        return true;
    }

private:
    // Up to this many members, Object compares a new key with the earlier ones as it arrives. The
    // 17th distinct member is pushed unchecked, and an object that ends with more than 16 goes
    // through MergeRepeatedKeys instead.
    static constexpr size_t kScanLimit = 16;

    void SkipSpace() {
        while (_p != _end) {
            const char c = *_p;
            if (c == ' ' || c == '\t' || c == '\r') {
                ++_p;
            } else if (c == '\n') {
                ++_p;
                ++_line;
                _lineStart = _p;
            } else {
                break;
            }
        }
    }

    // "line L, column C" of the character at p (columns count bytes from 1).
    std::string Place(const char* p) const {
        return "line " + std::to_string(_line) + ", column " + std::to_string(p - _lineStart + 1);
    }

    bool Fail(const std::string& what) { return FailAt(_p, what); }
    bool FailAt(const char* p, const std::string& what) {
        if (_error.empty()) _error = "parse error at " + Place(p) + ": " + what;
        return false;
    }

    std::string Shown() const {
        if (_p == _end) return "end of input";
        const unsigned char c = static_cast<unsigned char>(*_p);
        char buffer[16];
        if (c >= 0x20 && c < 0x7F)
            std::snprintf(buffer, sizeof buffer, "'%c'", c);
        else
            std::snprintf(buffer, sizeof buffer, "byte 0x%02X", c);
        return buffer;
    }

    // Hands out n neighbouring slots from the newest block. When they don't fit, a new block is
    // started and the rest of the old one stays unused. Existing blocks are never resized, so
    // pointers handed out earlier keep their target.
    Json* Allocate(size_t n) {
        if (n == 0) return nullptr;
        if (_free < n) {
            // Every value takes two characters or more ("0," or "\"\""), so a short text
            // never needs a full block.
            const size_t size = std::max(n, std::min(kBlockValues, size_t(_end - _begin) / 2 + 2));
            _doc._blocks.push_back(std::make_unique_for_overwrite<Json[]>(size));
            _next = _doc._blocks.back().get();
            _free = size;
        }
        Json* out = _next;
        _next += n;
        _free -= n;
        return out;
    }

    // Moves the values above base off the stack into their final block and cuts the stack back.
    // Containers among them were committed when they closed, so copying their 16 bytes keeps their
    // _items valid. An empty container gets a null block and no copy.
    Json* Commit(size_t base) {
        const size_t n = _stack.size() - base;
        Json* block = Allocate(n);
        if (n) std::memcpy(static_cast<void*>(block), _stack.data() + base, n * sizeof(Json));
        _stack.resize(base);
        return block;
    }

    // Expects _p on the first character of a value, with space already skipped, and on success
    // leaves it just past the value. depth is the number of containers open around it.
    bool Value(Json& out, size_t depth) {
        if (_p == _end) return Fail("unexpected end of input; expected a value");
        switch (*_p) {
        case '{':
            return Object(out, depth);
        case '[':
            return Array(out, depth);
        case '"':
            out._type = Json::Type::String;
            return String(out);
        case 't':
            return Literal("true", out, Json::Type::Boolean, true);
        case 'f':
            return Literal("false", out, Json::Type::Boolean, false);
        case 'n':
            return Literal("null", out, Json::Type::Null, false);
        default:
            if (*_p == '-' || (*_p >= '0' && *_p <= '9')) return Number(out);
            return Fail("unexpected " + Shown() + "; expected a value");
        }
    }

    // What follows the word is left to the caller: in "truex" the word matches, and the x is
    // refused where a comma, a closing bracket or the end is expected.
    bool Literal(std::string_view word, Json& out, Json::Type type, bool b) {
        if (size_t(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
            return Fail("invalid literal; expected " + std::string(word));
        _p += word.size();
        out._type = type;
        out._b = b;
        return true;
    }

    bool Open(size_t depth) {
        // The outermost container has depth 0, so 1000 nested levels pass and the 1001st is
        // refused. The limit also bounds the recursion of Value, Array and Object. The message is
        // stored directly because it words the place in its own way.
        if (depth >= kMaxJsonDepth) {
            _error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " + Place(_p);
            return false;
        }
        ++_p;
        SkipSpace();
        return true;
    }

    bool Array(Json& out, size_t depth) {
        if (!Open(depth)) return false;
        // An index and not a pointer, because the stack may move while the items are read.
        const size_t base = _stack.size();
        if (_p != _end && *_p == ']') {
            ++_p;
        } else {
            for (;;) {
                Json item;
                // A nested container cuts the stack back to its own base before it returns, so the
                // push below puts the item right after its earlier siblings.
                if (!Value(item, depth + 1)) return false;
                _stack.push_back(item);
                SkipSpace();
                if (_p != _end && *_p == ',') {
                    ++_p;
                    SkipSpace();
                    continue;
                }
                if (_p != _end && *_p == ']') {
                    ++_p;
                    break;
                }
                return Fail("unexpected " + Shown() + " in an array; expected ',' or ']'");
            }
        }
        out._type = Json::Type::Array;
        // The count has to be taken before Commit, which removes the items from the stack.
        out._size = uint32_t(_stack.size() - base);
        out._items = Commit(base);
        return true;
    }

    bool Object(Json& out, size_t depth) {
        if (!Open(depth)) return false;
        const size_t base = _stack.size();
        if (_p != _end && *_p == '}') {
            ++_p;
        } else {
            for (;;) {
                if (_p == _end || *_p != '"')
                    return Fail("unexpected " + Shown() + "; expected a key string");
                Json key;
                key._type = Json::Type::String;
                if (!String(key)) return false;
                SkipSpace();
                if (_p == _end || *_p != ':')
                    return Fail("unexpected " + Shown() + " after a key; expected ':'");
                ++_p;
                SkipSpace();
                Json value;
                if (!Value(value, depth + 1)) return false;
                // Small objects look for a repeated key now; larger ones once, when they close.
                const size_t members = (_stack.size() - base) / 2;
                // found equal to members means that no earlier copy was seen. In
                // {"a":1,"b":2,"a":3} the third pair finds member 0 and overwrites its value,
                // which gives a 3 and b 2, in that order.
                size_t found = members;
                if (members < kScanLimit)
                    for (size_t m = 0; m < members; ++m)
                        if (_stack[base + 2 * m].str() == key.str()) {
                            found = m;
                            break;
                        }
                if (found < members) {
                    _stack[base + 2 * found + 1] = value;
                } else {
                    _stack.push_back(key);
                    _stack.push_back(value);
                }
                SkipSpace();
                if (_p != _end && *_p == ',') {
                    ++_p;
                    SkipSpace();
                    continue;
                }
                if (_p != _end && *_p == '}') {
                    ++_p;
                    break;
                }
                return Fail("unexpected " + Shown() + " in an object; expected ',' or '}'");
            }
        }
        if ((_stack.size() - base) / 2 > kScanLimit) MergeRepeatedKeys(base);
        out._type = Json::Type::Object;
        out._size = uint32_t((_stack.size() - base) / 2);
        out._items = Commit(base);
        return true;
    }

    // Gives each key repeated in the object whose members start at `base` its last value at
    // its first place, and drops the later copies. The members are sorted by the hash of their
    // key (a stable radix sort, so equal hashes stay in file order) and only neighbours with
    // equal hashes are compared: linear time, with memory read in order rather than at random.
    void MergeRepeatedKeys(size_t base) {
        const size_t n = (_stack.size() - base) / 2;
        auto key = [&](size_t m) { return _stack[base + 2 * m].str(); };
        _order.resize(n);
        _orderTemp.resize(n);
        // Each entry packs 32 bits of the key's hash above the member's index: hash 0x12 for
        // member 5 gives 0x0000001200000005. Sorting by the upper half carries the index along.
        for (size_t m = 0; m < n; ++m)
            _order[m] = (uint64_t(uint32_t(std::hash<std::string_view>{}(key(m)))) << 32) | m;
        // Four passes sort by one hash byte each, lowest first. A count goes one place past its
        // byte, so after the running sum counts[b] is where bucket b starts: bytes 1, 0, 1 give
        // starts 0 and 1, and the entries land at 1, 0 and 2.
        for (int shift = 32; shift < 64; shift += 8) {
            size_t counts[257] = {};
            for (uint64_t x : _order)
                ++counts[((x >> shift) & 0xFF) + 1];
            for (size_t b = 1; b < 257; ++b)
                counts[b] += counts[b - 1];
            for (uint64_t x : _order)
                _orderTemp[counts[(x >> shift) & 0xFF]++] = x;
            _order.swap(_orderTemp);
        }
        _gone.assign(n, 0);
        bool dropped = false;
        for (size_t i = 0; i < n;) {
            size_t j = i + 1;
            while (j < n && (_order[j] >> 32) == (_order[i] >> 32))
                ++j;
            // Different keys can share a hash, so the text decides. Indices rise within a run,
            // which makes first the earliest copy and last the latest: for keys a, b, a with
            // values 1, 2, 3, member 0 takes 3 and member 2 is dropped.
            for (size_t a = i; a + 1 < j; ++a) {
                const size_t first = uint32_t(_order[a]);
                if (_gone[first]) continue;
                size_t last = first;
                for (size_t b = a + 1; b < j; ++b) {
                    const size_t later = uint32_t(_order[b]);
                    if (!_gone[later] && key(later) == key(first)) {
                        _gone[later] = 1;
                        last = later;
                    }
                }
                if (last != first) {
                    _stack[base + 2 * first + 1] = _stack[base + 2 * last + 1];
                    dropped = true;
                }
            }
            i = j;
        }
        if (!dropped) return;
        // The write position never passes the read position, so members can be shifted down in
        // place.
        size_t w = base;
        for (size_t m = 0; m < n; ++m)
            if (!_gone[m]) {
                _stack[w++] = _stack[base + 2 * m];
                _stack[w++] = _stack[base + 2 * m + 1];
            }
        _stack.resize(w);
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads four digits at p without moving the cursor, so the caller steps over them. "00e9"
    // gives 14 * 16 + 9 = 233.
    bool ReadHex4(const char* p, uint32_t& out) {
        if (_end - p < 4) return FailAt(p, "unexpected end of input in a \\u escape");
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const int h = Hex(p[k]);
            if (h < 0) return FailAt(p + k, "a \\u escape needs four hexadecimal digits");
            out = out * 16 + uint32_t(h);
        }
        return true;
    }

    // The byte count of the well-formed UTF-8 sequence at p (lead byte 0x80 or above), or 0.
    size_t Utf8Length(const char* p) const {
        const auto at = [&](size_t k) { return static_cast<unsigned char>(p[k]); };
        const size_t left = size_t(_end - p);
        const unsigned char c = at(0);
        auto tail = [&](size_t k) { return k < left && (at(k) & 0xC0) == 0x80; };
        if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            if (left < 2) return 0;
            const unsigned char c1 = at(1);
            if (c == 0xE0 && c1 < 0xA0) return 0; // overlong
            if (c == 0xED && c1 > 0x9F) return 0; // a surrogate
            return tail(1) && tail(2) ? 3 : 0;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            if (left < 2) return 0;
            const unsigned char c1 = at(1);
            if (c == 0xF0 && c1 < 0x90) return 0; // overlong
            if (c == 0xF4 && c1 > 0x8F) return 0; // past U+10FFFF
            return tail(1) && tail(2) && tail(3) ? 4 : 0;
        }
        return 0;
    }

    // Writes cp at w and returns the position after it: U+00E9 becomes 0xC3 0xA9. Six characters
    // of escape yield at most three bytes and a pair's twelve yield four, so w can't overtake the
    // text still to be read.
    static char* PutUtf8(char* w, uint32_t cp) {
        if (cp < 0x80) {
            *w++ = char(cp);
        } else if (cp < 0x800) {
            *w++ = char(0xC0 | (cp >> 6));
            *w++ = char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *w++ = char(0xE0 | (cp >> 12));
            *w++ = char(0x80 | ((cp >> 6) & 0x3F));
            *w++ = char(0x80 | (cp & 0x3F));
        } else {
            *w++ = char(0xF0 | (cp >> 18));
            *w++ = char(0x80 | ((cp >> 12) & 0x3F));
            *w++ = char(0x80 | ((cp >> 6) & 0x3F));
            *w++ = char(0x80 | (cp & 0x3F));
        }
        return w;
    }

    // The string at _p (on its opening quote), decoded in place: escapes never grow.
    bool String(Json& out) {
        char* const start = ++_p;
        char* r = _p;
        char* w = nullptr; // set at the first escape; until then the text is the value
        for (;;) {
            if (r == _end) return FailAt(r, "unexpected end of input in a string");
            const unsigned char c = static_cast<unsigned char>(*r);
            if (c == '"') break;
            if (c < 0x20) {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "control character U+%04X in a string must be escaped",
                              c);
                return FailAt(r, buffer);
            }
            if (c == '\\') {
                // Everything before the first backslash is already in its place, so writing starts
                // there.
                if (!w) w = r;
                if (++r == _end) return FailAt(r, "unexpected end of input in a string");
                switch (*r) {
                case '"':
                case '\\':
                case '/':
                    *w++ = *r++;
                    continue;
                case 'b':
                    *w++ = '\b', ++r;
                    continue;
                case 'f':
                    *w++ = '\f', ++r;
                    continue;
                case 'n':
                    *w++ = '\n', ++r;
                    continue;
                case 'r':
                    *w++ = '\r', ++r;
                    continue;
                case 't':
                    *w++ = '\t', ++r;
                    continue;
                case 'u': {
                    const char* escape = r - 1;
                    uint32_t cp;
                    if (!ReadHex4(r + 1, cp)) return false;
                    r += 5;
                    if (cp >= 0xDC00 && cp <= 0xDFFF)
                        return FailAt(escape, "a \\u escape of a low surrogate must follow a high one");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low;
                        // ReadHex4 may already have stored a message about the digits. It is
                        // cleared so that FailAt can report the unpaired surrogate at its
                        // backslash instead.
                        if (_end - r < 2 || r[0] != '\\' || r[1] != 'u' || !ReadHex4(r + 2, low) ||
                            low < 0xDC00 || low > 0xDFFF) {
                            _error.clear();
                            return FailAt(escape,
                                          "a \\u escape of a high surrogate must be followed by a low one");
                        }
                        r += 6;
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                        // = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    // An escaped U+0000 becomes a real zero byte, so the length and not a
                    // terminator marks the end of a string.
                    w = PutUtf8(w, cp);
                    continue;
                }
                default:
                    return FailAt(r - 1, "invalid escape in a string");
                }
            }
            size_t n = 1;
            if (c >= 0x80 && (n = Utf8Length(r)) == 0) return FailAt(r, "ill-formed UTF-8 in a string");
            if (w) {
                for (size_t k = 0; k < n; ++k)
                    *w++ = r[k];
            }
            r += n;
        }
        // The raw text a\nb has four characters; the newline is written over the backslash and b
        // after it, so stop - start is 3.
        const char* stop = w ? w : r;
        out._s = start;
        out._size = uint32_t(stop - start);
        _p = r + 1;
        return true;
    }

    bool Number(Json& out) {
        const char* start = _p;
        const char* p = _p;
        const bool negative = *p == '-';
        if (negative) ++p;
        auto digits = [&] {
            const char* from = p;
            while (p != _end && *p >= '0' && *p <= '9')
                ++p;
            return p != from;
        };
        if (p == _end || *p < '0' || *p > '9') return FailAt(p, "a number needs a digit after '-'");
        // A leading zero stands alone: in "012" the number ends after the 0, and the caller
        // refuses the 1.
        if (*p == '0')
            ++p;
        else
            digits();
        bool isFloat = false;
        if (p != _end && *p == '.') {
            ++p;
            isFloat = true;
            if (!digits()) return FailAt(p, "a number needs a digit after '.'");
        }
        if (p != _end && (*p == 'e' || *p == 'E')) {
            ++p;
            isFloat = true;
            if (p != _end && (*p == '+' || *p == '-')) ++p;
            if (!digits()) return FailAt(p, "a number needs a digit in its exponent");
        }
        _p = const_cast<char*>(p);
        if (!isFloat) {
            // The sign picks the type, so 5 is Unsigned and -5 is Integer. A value out of range,
            // such as 18446744073709551616, fails the conversion and goes on to the floating-point
            // path.
            if (negative) {
                int64_t v;
                if (auto r = std::from_chars(start, p, v); r.ec == std::errc() && r.ptr == p) {
                    out._type = Json::Type::Integer;
                    out._i = v;
                    return true;
                }
            } else {
                uint64_t v;
                if (auto r = std::from_chars(start, p, v); r.ec == std::errc() && r.ptr == p) {
                    out._type = Json::Type::Unsigned;
                    out._u = v;
                    return true;
                }
            }
            // Too large for 64 bits: kept as a floating-point number.
        }
        double d = 0.0;
        auto r = std::from_chars(start, p, d);
        // from_chars leaves d alone when the value is out of range and doesn't tell which way.
        // strtod does: 1e-400 comes back as 0 and is kept, 1e400 as infinity and is refused below.
        // It needs terminated text, hence the copy.
        if (r.ec == std::errc::result_out_of_range) {
            // Too small rounds towards zero; too large cannot be held.
            std::string token(start, p);
            d = std::strtod(token.c_str(), nullptr);
        }
        if (!std::isfinite(d))
            return FailAt(start, "number overflow parsing '" + std::string(start, p) + "'");
        out._type = Json::Type::Float;
        out._d = d;
        return true;
    }

    // Size of an ordinary block, 64 KiB of values; a container with more gets a block of its own
    // length.
    static constexpr size_t kBlockValues = 4096;

    JsonDocument& _doc;
    // Writable because String decodes escapes over the source text.
    char* _p;
    char* const _end;
    const char* const _begin;
    size_t _line = 1;
    // Must stay declared after _begin, which initialises it.
    const char* _lineStart = _begin;
    std::string _error;
    std::vector<Json> _stack;
    std::vector<uint64_t> _order, _orderTemp; ///< MergeRepeatedKeys' work space
    std::vector<uint8_t> _gone;
    // The unused tail of the newest block: _free slots from _next on.
    Json* _next = nullptr;
    size_t _free = 0;
};

// Running out of memory is reported like a syntax error, not thrown on. The half-built document
// belongs to Run and is released on the way out, so the caller's document isn't touched.
bool ParseJsonText(std::string_view text, JsonDocument& out, std::string& error) {
    try {
        return JsonParser::Run(text, out, error);
    } catch (const std::bad_alloc&) {
        error = "malformed JSON: the text (" + std::to_string(text.size()) + " bytes) is too large to read";
        return false;
    }
}

bool JsonParser::Run(std::string_view text, JsonDocument& out, std::string& error) {
    JsonDocument doc;
    // The text is copied because strings are decoded in place and must outlive the caller's
    // buffer.
    doc._text = std::make_unique_for_overwrite<char[]>(text.size() + 1);
    if (!text.empty()) std::memcpy(doc._text.get(), text.data(), text.size());
    doc._text[text.size()] = '\0';
    JsonParser parser(doc, doc._text.get(), text.size());
    std::string why;
    if (!parser.Parse(why)) {
        error = "malformed JSON: " + why;
        return false;
    }
    // Moving hands over the heap buffers without relocating them, so string and item pointers stay
    // valid.
    out = std::move(doc);
    return true;
}

} // namespace engine::detail
