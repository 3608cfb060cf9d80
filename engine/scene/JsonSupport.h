// Shared pieces of the JSON readers: the parsed document (JsonDocument.h), error collection
// with JSON pointers, and short descriptions of values for messages. Internal to engine/scene.
#pragma once

#include "engine/scene/JsonDocument.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {

class JsonPlace;

/// Errors collected while reading one file: each names the file and the JSON location.
class Diagnostics {
public:
    explicit Diagnostics(std::string file = "") : _file(std::move(file)) {}
    const std::string& file() const { return _file; }
    void SetFile(std::string file) { _file = std::move(file); }

    /// Adds "<file>: <pointer>: <message>" ("<file>: <message>" at the document root).
    void Error(std::string_view pointer, std::string_view message);
    void Error(const JsonPlace& at, std::string_view message);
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
/// A place in the document, as a JSON pointer built only when it is asked for (an error, or a
/// value read later): walking a deep tree then costs no copies of ever longer pointers.
class JsonPlace {
public:
    /// The document root.
    JsonPlace() : _built(true) {}
    explicit JsonPlace(std::string text) : _text(std::move(text)), _built(true) {}
    JsonPlace(const JsonPlace& parent, std::string_view key) : _parent(&parent), _key(key) {}
    JsonPlace(const JsonPlace& parent, size_t index) : _parent(&parent), _index(index), _isIndex(true) {}
    JsonPlace(const JsonPlace&) = delete;
    JsonPlace& operator=(const JsonPlace&) = delete;

    const std::string& Text() const;
    std::string operator/(std::string_view key) const { return Child(Text(), key); }

private:
    const JsonPlace* _parent = nullptr;
    std::string_view _key;
    size_t _index = 0;
    bool _isIndex = false;
    mutable std::string _text;
    mutable bool _built = false;
};

/// The value's JSON type and a short excerpt, for messages ("string \"heavy\"").
std::string Describe(const Json& j);
/// A finite number as JSON text ("2.5", "1e+39").
std::string NumberText(double x);
} // namespace engine::detail
