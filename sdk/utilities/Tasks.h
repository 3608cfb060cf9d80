// Tasks: the SDK's one awaitable wait. Delay(seconds) waits that long in unscaled time
// (whole milliseconds, truncated) and yields true while the application runs, false when it
// is shutting down, so every polling loop built on it ends quietly at quit.
#pragma once

#include "engine/core/Task.h"

namespace NimbrilSDK::Utilites {

class Tasks {
public:
    /// The delay in whole milliseconds: 0.1 s → 100, 2 s → 2000 (truncated toward zero).
    static int DelayMilliseconds(float seconds);
    static engine::Tasks::DelayAwaiter Delay(float seconds);
};

} // namespace NimbrilSDK::Utilites
