/*
 * Finds a type's short name, preferring the registry and otherwise trimming the demangled C++
 * name.
 */
#include "core/singletons/TypeName.h"

#include "engine/core/TypeRegistry.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Quellin::Core::Singletons {

std::string ShortTypeName(std::type_index type) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(type)) return info->name;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails, the raw type name goes through the same trimming.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments, then namespaces.
    if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    // Template arguments must go first: "a::Box<b::Item>" becomes "a::Box", then "Box"; the other
    // order would leave "Item>".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

} // namespace Quellin::Core::Singletons
