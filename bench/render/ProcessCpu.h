// CPU time of every thread of the process in milliseconds (llvmpipe rasterises on worker
// threads): a figure that a busy machine disturbs less than the wall clock.
#pragma once

#include <sys/resource.h>

namespace benchsupport {

inline double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3 +
           (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) * 1e-3;
}

} // namespace benchsupport
