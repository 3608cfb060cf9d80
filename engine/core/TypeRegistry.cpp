/*
 * Holds the descriptions of types and enums and finds them by name, by C++ type or from a live
 * object. The maps keyed by type_index own the entries on the heap, while the name maps point at
 * the same objects, so growth of a map does not move an entry. Member lookups climb the base
 * pointers, which is why a base has to be registered before a type that names it.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

// Returns a pointer into values so that a stored 0 can be told from an unknown name, which gives
// nullptr.
const int* EnumInfo::ValueOf(std::string_view n) const {
    for (auto& [name, v] : values)
        if (name == n) return &v;
    return nullptr;
}

// When two names share a value, the one listed first is returned.
const std::string* EnumInfo::NameOf(int v) const {
    for (auto& [name, value] : values)
        if (value == v) return &name;
    return nullptr;
}

// The walk starts at the most derived type, so a field there hides one of the same name in a base.
// The result does not say which type declared it.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

// Comparing addresses is enough because Add keeps a single TypeInfo per type_index. A type counts
// as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index t, const TypeInfo* base) {
    auto it = _byType.find(t);
    if (it != _byType.end()) {
        // Registering twice (two fixtures, or the app after a test) replaces the description.
        TypeInfo& info = *it->second;
        // Erased while info still has its old name; after the assignment below, that key would be
        // lost and keep resolving to this entry.
        _byName.erase(info.name);
        info.name = name;
        info.base = base;
        info.fields.clear();
        info.methods.clear();
        _byName[name] = &info;
        return info;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = t;
    info->base = base;
    // Taken before the move, which leaves info null.
    TypeInfo* raw = info.get();
    _byType.emplace(t, std::move(info));
    _byName[name] = raw;
    return *raw;
}

void TypeRegistry::AddEnum(EnumInfo info) {
    auto owned = std::make_unique<EnumInfo>(std::move(info));
    // Reads owned before the next line hands ownership to the map.
    _enumsByName[owned->name] = owned.get();
    _enums[owned->type] = std::move(owned);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index t) const {
    auto it = _byType.find(t);
    return it == _byType.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Of(const Object& obj) const {
    if (const TypeInfo* exact = Find(typeid(obj))) return exact;
    // An unregistered subclass: the deepest registered type it is an instance of.
    const TypeInfo* best = nullptr;
    // Starts below zero so that a matching root type, whose depth is 0, can still be chosen.
    int bestDepth = -1;
    for (auto& [t, info] : _byType) {
        if (!info->fromObject || !info->fromObject(const_cast<Object*>(&obj))) continue;
        int depth = 0;
        for (const TypeInfo* b = info->base; b; b = b->base)
            ++depth;
        // With B deriving from A and A having no base, B has depth 1 and A depth 0, so B wins
        // whichever the map yields first.
        if (depth > bestDepth) {
            best = info.get();
            bestDepth = depth;
        }
    }
    return best;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index t) const {
    auto it = _enums.find(t);
    return it == _enums.end() ? nullptr : it->second.get();
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const {
    auto it = _enumsByName.find(std::string(name));
    return it == _enumsByName.end() ? nullptr : it->second;
}

std::vector<const EnumInfo*> TypeRegistry::Enums() const {
    std::vector<const EnumInfo*> all;
    all.reserve(_enums.size());
    for (auto& [t, info] : _enums)
        all.push_back(info.get());
    // The hash map has no defined order, so sorting makes the listing repeatable.
    std::sort(all.begin(), all.end(), [](const EnumInfo* a, const EnumInfo* b) { return a->name < b->name; });
    return all;
}

} // namespace engine
