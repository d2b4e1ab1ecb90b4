// The one guard through which every event of the main loop (GUI, timer, socket) reaches its
// handler: an exception that leaves the handler ends it there and is reported, never unwound
// through the toolkit's C code.
#pragma once

#include <functional>
#include <string>

// Told the message of an exception that ended a handler. The component layer installs its
// standard error dialog here; without a reporter the message goes to standard error.
using GuardReporter = std::function<void(const std::string& message)>;

// Installs the reporter and returns the one it replaces.
GuardReporter SetGuardReporter(GuardReporter reporter);

// Runs the handler; an exception that leaves it goes to the reporter once the handler's frames
// are gone. Nothing escapes, not even from the reporter.
void GuardedCall(const std::function<void()>& handler);
