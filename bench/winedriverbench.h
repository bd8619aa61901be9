#pragma once

// What the benchmarks of a runtime driver under wine share: the x64 output of the driver's one
// run (its values printed to stderr), and a benchmark reporting one of those values, in
// milliseconds, as its manual time with a count beside it.

#include "runtimedriver.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace WineBench {

// The output of a run of the driver, or null when it did not build or run whole.
inline const RuntimeDriver::Output *output(RuntimeDriver::Driver &driver, bool built)
{
    if (!built) {
        std::fprintf(stderr, "%s\n", qPrintable(driver.log()));
        return nullptr;
    }
    const RuntimeDriver::Output &out = driver.output(QStringLiteral("x64"));
    for (auto it = out.values.cbegin(); it != out.values.cend(); ++it)
        std::fprintf(stderr, "%s = %s\n", qPrintable(it.key()), qPrintable(it.value()));
    return out.complete ? &out : nullptr;
}

inline void report(benchmark::State &state, const RuntimeDriver::Output *out, const char *value,
                   const char *count, const char *counter, double goalMs = 0)
{
    if (!out) {
        state.SkipWithError("the driver did not build or run");
        return;
    }
    const double ms = out->values.value(QLatin1String(value)).toDouble();
    for (auto _ : state)
        state.SetIterationTime(ms / 1000.0);
    state.counters[counter] = out->values.value(QLatin1String(count)).toDouble();
    if (goalMs > 0) {
        state.counters["goal_ms"] = goalMs;
        state.counters["ratio"] = ms / goalMs;
    }
}

} // namespace WineBench
