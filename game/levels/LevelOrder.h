// LevelOrder: one position of the level sequence: the template to load and the level record
// that describes it.
#pragma once

#include <string>

struct LevelOrder {
    /// The template's resource name ("Level_" followed by a number), under the level
    /// manager's levelsPath.
    std::string levelName;
    /// Index into the level manager's levels of the record for that template.
    int index = 0;

    LevelOrder() = default;
    LevelOrder(std::string n, int i) : levelName(std::move(n)), index(i) {}
};
