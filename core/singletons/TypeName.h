// The short name of a type as the toolkit uses it (log lines, resource names): the name it
// is registered under, else its C++ name without namespaces ("GameManager").
#pragma once

#include <string>
#include <typeindex>

namespace Quellin::Core::Singletons {
std::string ShortTypeName(std::type_index type);
}
