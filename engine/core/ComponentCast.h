// Component type tests without walking RTTI in the frame. Every concrete class met gets a
// small id the first time one of its components is asked about; every type asked for
// (GetComponent<T>, CastTo<T>) gets a row that remembers, per class id, whether that class is
// a T and where the T part sits in it. The first question for a (class, T) pair is answered by
// dynamic_cast, every later one by one table read. It works the same for registered and
// unregistered types (a test's own component), since the answer comes from the class itself.
#pragma once

#include <climits>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

namespace detail {

/// Row entries: not yet asked, or not a T; any other value is the byte offset of the T part.
constexpr int32_t kCastUnknown = INT32_MIN;
constexpr int32_t kCastNone = INT32_MIN + 1;

struct CastRow {
    std::vector<int32_t> offsets; // by class id
    void* (*cast)(Component*) = nullptr;
};

/// A row for one queried type; rows live as long as the program.
CastRow* NewCastRow(void* (*cast)(Component*));
/// Gives c's class its id (the first component of a class seen makes one).
uint32_t AssignClassId(const Component* c);
/// The slow path: asks dynamic_cast once and stores the answer for the class.
int32_t ResolveCast(CastRow& row, uint32_t classId, Component* c);

template <class T> CastRow& CastRowOf() {
    static CastRow* const row = NewCastRow([](Component* c) -> void* { return dynamic_cast<T*>(c); });
    return *row;
}

} // namespace detail

/// c as a T, or nullptr when it is not one (the answer of dynamic_cast<T*>(c)).
template <class T> T* CastTo(Component* c);
template <class T> const T* CastTo(const Component* c) {
    return CastTo<T>(const_cast<Component*>(c));
}

} // namespace engine
