// JsonWriter: JSON text written exactly as the engine's serializer does: pretty-printed with
// four-space indentation, one member or element per line, short numeric tuples (vectors,
// colours) on one line. Floats get their shortest round-trip text. Internal to engine/scene.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {

/// Shortest text that reads back as the same float, ".0" added when it would read as an
/// integer; NaN and infinities as the strings "NaN", "Infinity", "-Infinity".
std::string FormatFloat(float value);
std::string FormatDouble(double value);
/// A JSON string literal (quotes included); invalid UTF-8 bytes become U+FFFD.
std::string QuoteString(std::string_view text);

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    /// An array written on one line ([1.0, 2.0, 3.0]); only scalars may go inside.
    void BeginInlineArray();
    void EndArray();
    void Key(std::string_view key);
    void Null();
    void Bool(bool v);
    void Int(int64_t v);
    void Float(float v);
    void Double(double v);
    void String(std::string_view v);

    const std::string& text() const { return _out; }
    std::string Take() { return std::move(_out); }

private:
    void BeforeValue();
    void Raw(std::string_view s) { _out.append(s); }
    void Newline();

    struct Level {
        bool object;
        bool inlineArray;
        int count = 0;
    };
    std::string _out;
    std::vector<Level> _stack;
    bool _afterKey = false;
};

} // namespace engine::detail
