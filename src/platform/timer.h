// The timer component, served by the main loop (also inside modal windows' nested loops).
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "platform/sourceid.h"

class TTimer : public TObject {
 public:
  TTimer();
  ~TTimer() override;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  // Enabling a running timer does not restart it; a new interval restarts a running timer.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  uint32_t Interval() const { return interval_; }
  void SetInterval(int64_t milliseconds);  // zero or negative: the timer never ticks

  TNotifyEvent OnTimer;

 private:
  void Restart();
  bool enabled_ = true;
  uint32_t interval_ = 1000;
  SourceId source_;
  friend struct TimerSignals;
};
