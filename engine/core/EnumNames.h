// Enumerations whose stored names are written once. The macros below declare an enum and,
// from the same list, its name table: a constexpr EnumNames(E) beside the enum, found by
// argument-dependent lookup, which returns every enumerator's name and value in declaration
// order. The type registry takes an enum's stored names from it:
//
//   CC_ENUM(LightType, Spot, Directional, Point);       // enum class LightType { ... };
//   r.Enum<LightType>("LightType");                     // stored as "Spot", "Directional", ...
//
// The forms:
//   CC_ENUM(Name, a, b, c)                  enum class Name { a, b, c };
//   CC_ENUM_TYPED(Name, Underlying, a, b)   enum class Name : Underlying { a, b };
//   CC_ENUM_VALUES(Name, Underlying, (a, 0), (b, 2), (c, 4))
//                                           enum class Name : Underlying { a = 0, b = 2, c = 4 };
// and, inside a class (the table is a hidden friend of the class, so it is still found by
// argument-dependent lookup):
//   CC_NESTED_ENUM(Name, a, b, c)
//   CC_NESTED_ENUM_TYPED(Name, Underlying, a, b)
//   CC_NESTED_ENUM_VALUES(Name, Underlying, (a, 0), (b, 2))
//
// Each is a declaration of its own, written at namespace (or class) scope and followed by a
// semicolon. Comments may follow each enumerator as in a plain enum; the list takes no
// trailing comma. Up to 342 enumerators.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace engine {

/// One enumerator of a list-declared enum: its stored name and its value.
template <class E> struct EnumEntry {
    std::string_view name;
    E value;
};

/// True when E was declared by one of the CC_ENUM forms (it has an EnumNames table).
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e).size() } -> std::convertible_to<std::size_t>;
};

/// The number of enumerators of a list-declared enum.
template <NamedEnum E> constexpr std::size_t EnumCount() {
    return EnumNames(E{}).size();
}

} // namespace engine

#define CC_ENUM(Name, ...)                                                                                   \
    enum class Name { __VA_ARGS__ };                                                                         \
    CC_DETAIL_ENUM_TABLE(constexpr, Name, CC_DETAIL_ENUM_ENTRY, __VA_ARGS__)
#define CC_ENUM_TYPED(Name, Underlying, ...)                                                                 \
    enum class Name : Underlying { __VA_ARGS__ };                                                            \
    CC_DETAIL_ENUM_TABLE(constexpr, Name, CC_DETAIL_ENUM_ENTRY, __VA_ARGS__)
#define CC_ENUM_VALUES(Name, Underlying, ...)                                                                \
    enum class Name : Underlying { CC_DETAIL_FOR_EACH(CC_DETAIL_ENUMERATOR_VALUE, Name, __VA_ARGS__) };      \
    CC_DETAIL_ENUM_TABLE(constexpr, Name, CC_DETAIL_ENUM_ENTRY_VALUE, __VA_ARGS__)

#define CC_NESTED_ENUM(Name, ...)                                                                            \
    enum class Name { __VA_ARGS__ };                                                                         \
    CC_DETAIL_ENUM_TABLE(friend constexpr, Name, CC_DETAIL_ENUM_ENTRY, __VA_ARGS__)
#define CC_NESTED_ENUM_TYPED(Name, Underlying, ...)                                                          \
    enum class Name : Underlying { __VA_ARGS__ };                                                            \
    CC_DETAIL_ENUM_TABLE(friend constexpr, Name, CC_DETAIL_ENUM_ENTRY, __VA_ARGS__)
#define CC_NESTED_ENUM_VALUES(Name, Underlying, ...)                                                         \
    enum class Name : Underlying { CC_DETAIL_FOR_EACH(CC_DETAIL_ENUMERATOR_VALUE, Name, __VA_ARGS__) };      \
    CC_DETAIL_ENUM_TABLE(friend constexpr, Name, CC_DETAIL_ENUM_ENTRY_VALUE, __VA_ARGS__)

// The table: EnumNames(Name) returns std::array<engine::EnumEntry<Name>, N>.
#define CC_DETAIL_ENUM_TABLE(Specifiers, Name, Entry, ...)                                                   \
    Specifiers auto EnumNames(Name) {                                                                        \
        return std::array{CC_DETAIL_FOR_EACH(Entry, Name, __VA_ARGS__)};                                     \
    }                                                                                                        \
    static_assert(true)

#define CC_DETAIL_ENUM_ENTRY(Name, value) ::engine::EnumEntry<Name>{#value, Name::value},
#define CC_DETAIL_ENUM_ENTRY_VALUE(Name, pair)                                                               \
    CC_DETAIL_ENUM_ENTRY_VALUE_(Name, CC_DETAIL_ENUMERATOR_NAME pair)
#define CC_DETAIL_ENUM_ENTRY_VALUE_(Name, value) CC_DETAIL_ENUM_ENTRY(Name, value)
#define CC_DETAIL_ENUMERATOR_NAME(value, number) value
#define CC_DETAIL_ENUMERATOR_VALUE(Name, pair) CC_DETAIL_ENUMERATOR_VALUE_ pair
#define CC_DETAIL_ENUMERATOR_VALUE_(value, number) value = number,

// A for-each over up to 342 arguments (C++20 __VA_OPT__): F(Arg, a) F(Arg, b) ...
#define CC_DETAIL_PARENS ()
#define CC_DETAIL_EXPAND(...)                                                                                \
    CC_DETAIL_EXPAND4(CC_DETAIL_EXPAND4(CC_DETAIL_EXPAND4(CC_DETAIL_EXPAND4(__VA_ARGS__))))
#define CC_DETAIL_EXPAND4(...)                                                                               \
    CC_DETAIL_EXPAND3(CC_DETAIL_EXPAND3(CC_DETAIL_EXPAND3(CC_DETAIL_EXPAND3(__VA_ARGS__))))
#define CC_DETAIL_EXPAND3(...)                                                                               \
    CC_DETAIL_EXPAND2(CC_DETAIL_EXPAND2(CC_DETAIL_EXPAND2(CC_DETAIL_EXPAND2(__VA_ARGS__))))
#define CC_DETAIL_EXPAND2(...)                                                                               \
    CC_DETAIL_EXPAND1(CC_DETAIL_EXPAND1(CC_DETAIL_EXPAND1(CC_DETAIL_EXPAND1(__VA_ARGS__))))
#define CC_DETAIL_EXPAND1(...) __VA_ARGS__
#define CC_DETAIL_FOR_EACH(F, Arg, ...)                                                                      \
    __VA_OPT__(CC_DETAIL_EXPAND(CC_DETAIL_FOR_EACH_HELPER(F, Arg, __VA_ARGS__)))
#define CC_DETAIL_FOR_EACH_HELPER(F, Arg, a, ...)                                                            \
    F(Arg, a) __VA_OPT__(CC_DETAIL_FOR_EACH_AGAIN CC_DETAIL_PARENS(F, Arg, __VA_ARGS__))
#define CC_DETAIL_FOR_EACH_AGAIN() CC_DETAIL_FOR_EACH_HELPER
