// Shared pieces of the JSON readers: the parsed-document type, error collection with JSON
// pointers, and short descriptions of values for messages. Internal to engine/scene; the
// only place that includes nlohmann-json.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {

/// Members keep their file order, so that errors and overrides follow the file.
using Json = nlohmann::ordered_json;

/// Errors collected while reading one file: each names the file and the JSON location.
class Diagnostics {
public:
    explicit Diagnostics(std::string file = "") : _file(std::move(file)) {}
    const std::string& file() const { return _file; }
    void SetFile(std::string file) { _file = std::move(file); }

    /// Adds "<file>: <pointer>: <message>" ("<file>: <message>" at the document root).
    void Error(std::string_view pointer, std::string_view message);
    /// Adds lines that already name their file (errors of a nested file).
    void Append(const Diagnostics& other);
    bool ok() const { return _errors.empty(); }
    size_t count() const { return _errors.size(); }
    const std::vector<std::string>& errors() const { return _errors; }
    /// Every error, one per line.
    std::string Text() const;

private:
    std::string _file;
    std::vector<std::string> _errors;
};

/// pointer + "/" + key, escaped as JSON pointers are ("~" → "~0", "/" → "~1").
std::string Child(const std::string& pointer, std::string_view key);
std::string Child(const std::string& pointer, size_t index);
/// The value's JSON type and a short excerpt, for messages ("string \"heavy\"").
std::string Describe(const Json& j);
/// The deepest nesting of arrays and objects a document may have: far beyond any content,
/// and low enough that code walking a document recursively keeps a small stack.
constexpr size_t kMaxJsonDepth = 1000;

/// Parses text in time linear in its size; on failure returns false with a message naming
/// line and column (also for a document nested deeper than kMaxJsonDepth).
bool ParseJsonText(std::string_view text, Json& out, std::string& error);

} // namespace engine::detail
