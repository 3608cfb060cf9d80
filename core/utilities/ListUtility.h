// ListUtility: the first and last element of a list, or the element type's default value
// (null for object references, zero for numbers) when the list is empty.
#pragma once

#include <vector>

class ListUtility {
public:
    ListUtility() = delete;

    template <class T> static T First(const std::vector<T>& list) {
        return list.empty() ? T{} : list.front();
    }

    template <class T> static T Last(const std::vector<T>& list) { return list.empty() ? T{} : list.back(); }
};

namespace Quellin::Utils {
using ::ListUtility;
}
