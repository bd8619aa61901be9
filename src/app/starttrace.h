#pragma once

// The start-up trace: with ZELQORA_START_TRACE set in the environment, each milestone of the
// start ("window shown", "project shown" ...) writes one line "zelqora-start <ms> <milestone>" to
// the standard error output, the milliseconds counted from the first milestone of the process.
// A benchmark that starts the program reads the lines as they come; without the variable nothing
// is written.

#include <functional>

class QWidget;

namespace ZQ {

bool startTraceEnabled();

// Writes the milestone's line when the trace is on.
void traceStartMilestone(const char *milestone);

// Once the top-level window of `widget` has been exposed and painted for the first time, writes
// the milestone (when the trace is on) and queues `then` (may be empty) for the next turn of the
// event loop. `widget` must be shown (its window handle exists); a window exposed already counts
// as painted.
void afterFirstExposure(QWidget *widget, const char *milestone, std::function<void()> then = {});

} // namespace ZQ
