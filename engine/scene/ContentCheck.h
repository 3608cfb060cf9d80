// A check of all designer data under the asset roots: the build list, every scene file, and
// every JSON file under resources/ (a settings record when its name is a registered record
// type, such as GameData.json, otherwise a template). Used by the content test and tools;
// the types and asset loaders of every folder must be registered first.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct ContentReport {
    int scenes = 0;
    int templates = 0;
    int records = 0;
    /// One line per problem, each naming the file and the JSON location.
    std::vector<std::string> errors;
};

ContentReport CheckContent();

} // namespace engine
