// Puts the shared windows and records back to their state at program start between tests.
#pragma once

#include "app/fairport.h"
#include "app/fmain.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "rtl/clock.h"

inline void ResetStartDialog() {
  TFairportsel& d = *Fairportsel;
  d.Eicao.SetText("LKPR");  // first: its change handler overwrites the derived fields
  d.Ecallsign.SetText("TESTY");
  d.Ecallsignchat.SetText("TESTY");
  d.Eserver.SetText("mpserver01.flightgear.org");
  d.Eport.SetText("5000");
  d.Eportrepeat.SetText("500");
  d.Efgcomportout.SetText("16660");
  d.Efgcomport.SetText("localhost:16661");
  d.EmetarUrl.SetText("tgftp.nws.noaa.gov/pub/data/observations/metar/stations/");
  d.EmetarPort.SetText("80");
  d.EmetarRepeat.SetText("2");
  d.EmetarAirport.SetText("LKPR");
}

// The main window's shell as the program leaves it after creating its windows, but with
// the first activation already consumed, so that showing a window never starts a start-up.
inline void ResetShell() {
  TFmain1& m = *Fmain1;
  FirstActivate = false;
  ClearTestClock();
  StationData = Rdata_letiste{};
  for (auto& v : Views) v = view{};
  CurrentView = 1;
  for (auto& a : AircraftTable) a = aircraft{};
  AircraftCount = 0;
  m.CBonline.SetChecked(false);
  m.LoadLayerBoxes(view{});
  m.Licao.SetCaption("ICAO c.");
  m.Lnickname.SetCaption("Chat:");
  m.CBunmute.SetCaption("Frq");
  m.UDPclient.Disconnect();
  m.UDPclient.Host = "mpserver01.flightgear.org";
  m.UDPclient.Port = 5000;
  m.Tposdata.SetEnabled(false);
  m.Tposdata.SetInterval(600);
  m.MetarHttp = MetarHttpSettings{};
  m.TmetarRefresh.SetEnabled(false);
  m.TmetarRefresh.SetInterval(1000);
  m.MImetarOnoff.SetChecked(true);
  m.Trefreshradar.SetEnabled(false);
  ResetStartDialog();
}
