/*
 * Keeps one process-wide reporter and runs each handler inside a try block. The message of a
 * caught exception goes to the reporter only after the catch block has ended. It goes to standard
 * error instead when no reporter is installed or when the reporter itself throws.
 */
#include "rtl/guard.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace {

GuardReporter& Reporter() {
  static GuardReporter reporter;
  return reporter;
}

void Report(const std::string& message) {
  try {
    // An empty std::function tests false, so when nothing is installed the message falls through
    // to standard error.
    if (const GuardReporter& reporter = Reporter()) {
      reporter(message);
      return;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error while reporting an error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "unknown error while reporting an error\n");
  }
  std::fprintf(stderr, "Error: %s\n", message.c_str());
}

}  // namespace

GuardReporter SetGuardReporter(GuardReporter reporter) {
  return std::exchange(Reporter(), std::move(reporter));
}

void GuardedCall(const std::function<void()>& handler) {
  std::string message;
  try {
    handler();
    return;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Unknown error";
  }
  // Outside the catch block: the error dialog runs a nested loop of its own.
  Report(message);
}
