#pragma once
// The program's entry: one whole run of the enclosure designer on a Console, with the handlers
// of F1..F10, and the guarded run that front ends start it with. The one place that wires the
// designs and the construction calculators to their function keys, and the one place that
// knows the process's exit statuses.
#include <functional>
#include <string_view>

#include "console/console.h"
#include "core/session.h"

namespace tsbox {

// The handlers of F1..F10.
HandlerTable functionKeyTable();

// A whole run: start-up, the arming of the function keys, then the main loop until the run ends
// (F10, Ctrl+C in an entry line, or the presentation ending it). Each call is an independent run
// with its own design state, so many runs can share one process. Returns the run's exit status
// (exitStatusOf); a fault (any other exception) is not caught here.
int runProgram(Console& console, HandlerTable handlers = functionKeyTable());

// The process exit status for how a run ended: 0 when it finished (F10, the window closed, the
// script ran out), 130 after Ctrl+C, 128 + n when signal n ended it, and the front end's own
// status when its input or output failed. (The window and the runner take SIGINT, SIGTERM and
// SIGHUP in handlers that clean up and end the process by the signal itself, at once, whatever
// the program is doing; a shell reports the same 128 + n.)
int exitStatusOf(const EndRun& end);

// The guarded run: a Console on the presentation (told to it while it lives), the program on
// it, and the run's end as the exit status. An internal fault (an exception that escapes the
// program: a ConsoleFault, no memory, a failure of the front end's platform) is reported as
// faultEnd does; a failure the front end names (EndRun::failed) as "NAME: WHAT", with the front
// end's status. Each line goes to report, which shows it harmlessly.
using ReportLine = std::function<void(std::string_view line)>;
int runGuarded(Presentation& presentation, std::string_view programName, const ReportLine& report);

// Within a catch block: reports the exception being handled as an internal fault ("NAME:
// internal fault: WHAT", "NAME: out of memory") and returns the fault status, 70. For the faults
// of a front end outside the run (reading its script, say).
int faultEnd(std::string_view programName, const ReportLine& report);

} // namespace tsbox
