// Where a boolean setting's on/off switch sits in its inspector row.
#pragma once

enum class SwitchAlignment { Left = 0, Right = 1, Center = 2 };

namespace Quellin::Utils {
using ::SwitchAlignment;
}
