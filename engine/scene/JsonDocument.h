// The parsed form of a content file: a read-only tree of JSON values that lives in one
// document. Values are 16 bytes each and sit in a few large blocks; strings point into the
// document's own copy of the text (escapes are decoded in place), so reading a file makes a
// handful of allocations instead of one per value, and dropping it frees a few blocks.
// Objects keep their members in file order. Internal to engine/scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::detail {

class JsonDocument;

/// One value of a JsonDocument: valid while its document lives. Integers without a sign
/// are Unsigned, with a minus sign Integer; numbers with a fraction or an exponent (and
/// integers too large for 64 bits) are Float.
class Json {
public:
    enum class Type : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    /// Walks the items of an array, or the members of an object (key() and value()).
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = Json;
        using difference_type = std::ptrdiff_t;
        using pointer = const Json*;
        using reference = const Json&;

        const_iterator() = default;
        const Json& operator*() const { return value(); }
        const Json* operator->() const { return &value(); }
        const_iterator& operator++() {
            _at += _stride;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            _at += _stride;
            return old;
        }
        const_iterator& operator--() {
            _at -= _stride;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator old = *this;
            _at -= _stride;
            return old;
        }
        bool operator==(const const_iterator& o) const { return _at == o._at; }
        /// The member's key (objects only).
        std::string_view key() const { return _at->str(); }
        const Json& value() const { return _at[_stride - 1]; }

    private:
        friend class Json;
        const_iterator(const Json* at, int stride) : _at(at), _stride(stride) {}
        const Json* _at = nullptr;
        int _stride = 1;
    };

    Type type() const { return _type; }
    bool is_null() const { return _type == Type::Null; }
    bool is_boolean() const { return _type == Type::Boolean; }
    bool is_number() const {
        return _type == Type::Integer || _type == Type::Unsigned || _type == Type::Float;
    }
    bool is_number_integer() const { return _type == Type::Integer || _type == Type::Unsigned; }
    bool is_number_unsigned() const { return _type == Type::Unsigned; }
    bool is_number_float() const { return _type == Type::Float; }
    bool is_string() const { return _type == Type::String; }
    bool is_array() const { return _type == Type::Array; }
    bool is_object() const { return _type == Type::Object; }

    /// Items of an array, members of an object; 0 for null, 1 for any other value.
    size_t size() const {
        if (_type == Type::Array || _type == Type::Object) return _size;
        return _type == Type::Null ? 0 : 1;
    }
    /// True for null and for empty arrays and objects.
    bool empty() const { return size() == 0; }

    /// The i-th item of an array (i < size()).
    const Json& operator[](size_t i) const { return _items[i]; }
    /// The member `key` of an object; a null value when there is none (or this is no object).
    const Json& operator[](std::string_view key) const;
    const_iterator find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != end(); }

    const_iterator begin() const { return {_items, _type == Type::Object ? 2 : 1}; }
    const_iterator end() const {
        const bool object = _type == Type::Object;
        return {_items + (object ? 2 * size_t(_size) : is_array() ? _size : 0), object ? 2 : 1};
    }

    /// The text of a string (empty for other values).
    std::string_view str() const {
        return _type == Type::String ? std::string_view(_s, _size) : std::string_view();
    }

    /// The value converted: numbers and booleans to any arithmetic type (as a cast would),
    /// strings to std::string; a value of another kind gives T().
    template <class T> T get() const {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(str());
        } else if constexpr (std::is_same_v<T, bool>) {
            return _type == Type::Boolean && _b;
        } else {
            static_assert(std::is_arithmetic_v<T>);
            switch (_type) {
            case Type::Boolean:
                return T(_b);
            case Type::Integer:
                return T(_i);
            case Type::Unsigned:
                return T(_u);
            case Type::Float:
                return T(_d);
            default:
                return T();
            }
        }
    }

    /// Compact JSON text of the value, as the writer of messages shows it.
    std::string dump() const;

private:
    friend class JsonParser;

    Type _type = Type::Null;
    bool _b = false;
    uint32_t _size = 0; ///< string length; item or member count
    union {
        int64_t _i;
        uint64_t _u;
        double _d;
        const char* _s;
        /// Array items; object members as key (a string value) and value, one after the other.
        const Json* _items = nullptr;
    };
};

static_assert(sizeof(Json) == 16);
static_assert(std::is_trivially_copyable_v<Json>);

/// Owns the values of one parsed text. Movable: values keep their places when it moves.
class JsonDocument {
public:
    JsonDocument() = default;
    JsonDocument(JsonDocument&&) noexcept = default;
    JsonDocument& operator=(JsonDocument&&) noexcept = default;

    const Json& root() const { return _root; }
    operator const Json&() const { return _root; }

private:
    friend class JsonParser;

    Json _root;
    std::unique_ptr<char[]> _text;
    std::vector<std::unique_ptr<Json[]>> _blocks;
};

/// The deepest nesting of arrays and objects a document may have: far beyond any content,
/// and low enough that code walking a document recursively keeps a small stack.
constexpr size_t kMaxJsonDepth = 1000;

/// Parses text (UTF-8, checked) in time linear in its size. A key repeated in one object
/// keeps its first place and takes the last value. On failure returns false with a message
/// naming line and column (also for a document nested deeper than kMaxJsonDepth); `out` is
/// then left as it was.
bool ParseJsonText(std::string_view text, JsonDocument& out, std::string& error);

} // namespace engine::detail
