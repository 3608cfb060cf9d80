#include "core/singletons/Initializer.h"

namespace Quellin::Core::Singletons {

void Initializer::Awake() {
    // A manager's Init may destroy a duplicate; the list itself does not change meanwhile.
    for (const SingletonEntry& entry : _singletons)
        entry.Init();
}

} // namespace Quellin::Core::Singletons
