// The real main window, freshly made, with the housekeeping tick left to the test and a fixed
// clock.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/fmain.h"
#include "mplink/fmain_link.h"
#include "mplink/fmain_pilots.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "rtl/clock.h"
#include "rtl/conv.h"
#include "station_test_support.h"

class MainWindowTest : public StationWindowTest {
 protected:
  TFmain1& w = *Fmain1;

  void SetUp() override {
    // The tests run the housekeeping tick themselves, at the clock they set.
    w.TseznamLetadel.SetEnabled(false);
    SetTestClock(12, 0, 0, 0);
  }

  // Empties the traffic table in the middle of a test.
  static void ClearTable() {
    for (aircraft& a : AircraftTable) a = aircraft{};
    AircraftCount = 0;
  }

  // An entry as the decoder leaves it, heard last at `stamp`.
  static aircraft& AddAircraft(const std::string& callsign, uint32_t stamp) {
    aircraft& a = AircraftTable[AircraftCount++];
    a = aircraft{};
    a.Callsign = callsign;
    a.LastUpdate = stamp;
    a.ChatEnabled = true;
    return a;
  }

  static std::string TableCallsigns() {
    std::string s;
    for (int32_t i = 0; i < AircraftCount; ++i) s += (i ? " " : "") + AircraftTable[i].Callsign;
    return s;
  }

  // The pilots list as text: each line's callsign, "*" for a check, ">" for the selection.
  std::string Lines() const {
    std::string s;
    for (int i = 0; i < w.CLBpilots.Count(); ++i) {
      if (i) s += " ";
      if (w.CLBpilots.Selected(i)) s += ">";
      if (w.CLBpilots.Checked(i)) s += "*";
      s += w.CLBpilots.Item(i);
    }
    return s;
  }

  std::string Details() const {
    return w.LletadloLon.Caption() + " " + w.LletadloLat.Caption() + " " + w.LletadloAlt.Caption() +
           " " + w.LletadloHdg.Caption() + " " + w.LletadloTyp.Caption();
  }

  void Tick() { w.TseznamLetadelTimer(nullptr); }
  void TickAt(int h, int m, int s, int hundredths = 0) {
    SetTestClock(h, m, s, hundredths);
    Tick();
  }
  // The clock's reading at this time of day, in hundredths of a second since midnight.
  static uint32_t Stamp(int h, int m, int s, int hundredths = 0) {
    return static_cast<uint32_t>(h * 360000 + m * 6000 + s * 100 + hundredths);
  }

  static int32_t Count(const TEdit& counter) { return StrToInt(counter.Text()); }
};
