#include "app/program.h"

#include <iterator>

#include "app/about.h"
#include "app/fairport.h"
#include "app/fmain.h"
#include "fgcom/ffgcomm.h"
#include "messaging/chatarchiv.h"
#include "messaging/chatlogdata.h"
#include "messaging/chatshortcuts.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "navdata/frunways.h"
#include "platform/application.h"
#include "rtl/clock.h"
#include "weather/fatis.h"
#include "weather/metardecoder.h"

namespace {

void TrafficInitialization() { AircraftCount = 0; }
void TrafficFinalization() {
  for (auto& entry : AircraftTable) entry = aircraft{};
  AircraftCount = 0;
  for (auto& preset : Views) preset = view{};
  CurrentView = 1;
}

void MpdataInitialization() {}
void MpdataFinalization() { StationData = Rdata_letiste{}; }

struct Unit {
  void (*initialization)();
  void (*finalization)();
};

// The order matters: the traffic table and the chat log are empty before any window exists,
// the generator is seeded before the composer draws its first ATIS letter, and the
// abbreviations are read before the main window can expand one.
const Unit kUnits[] = {
    {TrafficInitialization, TrafficFinalization},
    {MpdataInitialization, MpdataFinalization},
    {ChatlogdataInitialization, ChatlogdataFinalization},
    {FrunwaysInitialization, FrunwaysFinalization},
    {FairportInitialization, FairportFinalization},
    {MetardecoderInitialization, MetardecoderFinalization},
    {FfgcommInitialization, FfgcommFinalization},
    {FatisInitialization, FatisFinalization},
    {ChatshortcutsInitialization, ChatshortcutsFinalization},
    {ChatarchivInitialization, ChatarchivFinalization},
    {AboutInitialization, AboutFinalization},
    {FmainInitialization, FmainFinalization},
};

}  // namespace

void InitializeUnits() {
  Randomize();
  for (const Unit& unit : kUnits) unit.initialization();
}

void FinalizeUnits() {
  for (auto it = std::rbegin(kUnits); it != std::rend(kUnits); ++it) it->finalization();
}

void CreateWindows() {
  Application.CreateForm(Fmain1);
  Application.CreateForm(Frwys);
  Application.CreateForm(Fairportsel);
  Application.CreateForm(Farchiv);
  Application.CreateForm(Fabout);
  Application.CreateForm(Ffgcom);
  Application.CreateForm(Fatis1);
}

int MainProgram() {
  InitializeUnits();
  Application.Initialize();
  CreateWindows();
  Application.Run();
  FinalizeUnits();
  Application.ReleaseForms();
  // 0 after a normal close; Cancel in the error dialog ends the program with a failure.
  return Application.ExitCode();
}
