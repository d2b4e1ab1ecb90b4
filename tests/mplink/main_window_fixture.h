// The real main window with an empty traffic table, an off-line link and a fixed clock.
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

class MainWindowTest : public ::testing::Test {
 protected:
  TFmain1& w = *Fmain1;
  // Answers every box of the test; one that no test expects is recorded and closed.
  ModalScript modal;

  void SetUp() override {
    // The tests run the housekeeping tick themselves, at the clock they set.
    housekeepingWasOn_ = w.TseznamLetadel.Enabled();
    w.TseznamLetadel.SetEnabled(false);
    ClearTable();
    w.CBonline.SetChecked(false);
    if (w.UDPclient.Connected()) w.UDPclient.Disconnect();
    w.CLBpilots.Clear();
    // As the window is made: a list that is not yet sorted.
    w.CLBpilots.SetSorted(false);
    PilotSelIndex = 0;
    PilotPrevSelIndex = 0;
    PilotCheckClicked = false;
    w.Echatmsg.SetText("");
    SetTestClock(12, 0, 0, 0);
  }

  void TearDown() override {
    PositionPacketBuilder = BuildPositionPacket;
    ClearTable();
    w.CBonline.SetChecked(false);
    if (w.UDPclient.Connected()) w.UDPclient.Disconnect();
    w.CLBpilots.Clear();
    w.Echatmsg.SetText("");
    ClearTestClock();
    w.TseznamLetadel.SetEnabled(housekeepingWasOn_);
    for (const std::string& u : modal.Unexpected()) ADD_FAILURE() << "unexpected " << u;
  }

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

  static int32_t Count(const TEdit& counter) { return StrToInt(counter.Text()); }

 private:
  bool housekeepingWasOn_ = true;
};
