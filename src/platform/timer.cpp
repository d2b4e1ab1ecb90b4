// The timer component over GLib timeouts.
#include "platform/timer.h"

#include <glib.h>

#include <limits>

#include "platform/application.h"

struct TimerSignals {
  static gboolean Tick(gpointer data) {
    auto* self = static_cast<TTimer*>(data);
    // The next tick is armed before the handler runs: a handler that opens a
    // modal box keeps its timer ticking in the box's nested loop (and may run
    // again there), which a source that is still being dispatched would not.
    self->source_.Release();  // this one ends as the callback returns
    self->source_ = SourceId(g_timeout_add(self->interval_, Tick, self));
    if (self->OnTimer) GuardedCall([self] { self->OnTimer(self); });
    return FALSE;
  }
};

TTimer::TTimer() { Restart(); }

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void TTimer::SetInterval(int64_t milliseconds) {
  uint32_t value = milliseconds <= 0 ? 0
                   : milliseconds > std::numeric_limits<uint32_t>::max()
                       ? std::numeric_limits<uint32_t>::max()
                       : static_cast<uint32_t>(milliseconds);
  if (value == interval_) return;
  interval_ = value;
  Restart();
}

void TTimer::Restart() {
  source_.Remove();
  if (enabled_ && interval_ > 0)
    source_ = SourceId(g_timeout_add(interval_, TimerSignals::Tick, this));
}
