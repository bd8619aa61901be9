#pragma once

// The calling thread's CPU clock: the GUI benchmarks time the GUI thread's own work with it, which
// the other programs of a shared machine do not lengthen as they lengthen the wall time.

#include <ctime>

namespace {

double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

} // namespace
