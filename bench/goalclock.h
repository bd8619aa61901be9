#pragma once

// The GUI thread's CPU time of a benchmark's timed parts against its goal, printed from the one
// run as the counters ours_ms (the mean per iteration), goal_ms and ratio (ours over the goal).

#include "threadclock.h"

#include <benchmark/benchmark.h>

namespace {

class GoalClock
{
public:
    void start() { m_started = threadSeconds(); }
    void stop() { m_seconds += threadSeconds() - m_started; }

    void report(benchmark::State &state, double goalMs) const
    {
        const double oursMs = m_seconds * 1e3 / double(state.iterations());
        state.counters["ours_ms"] = oursMs;
        state.counters["goal_ms"] = goalMs;
        state.counters["ratio"] = oursMs / goalMs;
    }

private:
    double m_started = 0;
    double m_seconds = 0;
};

} // namespace
