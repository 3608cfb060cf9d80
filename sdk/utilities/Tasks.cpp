/*
 * Turns a wait in seconds into whole milliseconds before handing it to the engine's delay.
 */
#include "sdk/utilities/Tasks.h"

#include <cmath>

namespace NimbrilSDK::Utilites {

int Tasks::DelayMilliseconds(float seconds) {
    double ms = std::trunc(double(seconds) * 1000.0);
    // The negated test also catches NaN, which becomes 0 like a negative wait.
    if (!(ms > 0.0)) return 0;
    return ms > 2147483647.0 ? 2147483647 : int(ms);
}

engine::Tasks::DelayAwaiter Tasks::Delay(float seconds) {
    return engine::Tasks::Delay(float(DelayMilliseconds(seconds)) / 1000.0f);
}

} // namespace NimbrilSDK::Utilites
