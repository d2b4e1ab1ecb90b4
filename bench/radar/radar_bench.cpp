// The radar picture at the default radar size (824 x 376). Aims: a traffic frame with 256
// aircraft (three label lines, 45-point trails, the selected pilot's cross, separation on with
// many pairs inside twice the minima) under 5 ms, and a background redraw of the real
// LKPR-region data with every layer on under 20 ms, at each default scale. Prints each time
// and its ratio to a plain copy of the same bitmap. Needs a display for the pilots list
// (run it under xvfb-run).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/geodesy.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "navdata/navdata.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "radar/radardraw.h"
#include "radar/radarpicture.h"
#include "radar/views.h"
#include "recorder.h"
#include "rtl/conv.h"

namespace {

constexpr int kWidth = 824;
constexpr int kHeight = 376;
constexpr double kScales[] = {0.2, 0.08, 0.03, 0.005, 0.002};

// The station at LKPR with the region's data, read as the start-up reads it.
void LoadLkpr() {
  char dir[] = "/tmp/radar-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) std::abort();
  for (const char* name : {"apt.dat", "nav.dat", "fix.dat"}) {
    std::filesystem::copy_file(std::string(RADAR_SAMPLE_DIR) + "/" + name,
                               std::string(dir) + "/" + name);
  }
  const std::string previous = std::filesystem::current_path();
  if (chdir(dir) != 0) std::abort();
  StationData.Icao = "LKPR";
  LoadAptDat('B');
  LoadAptDat('O');
  LoadNavDat();
  LoadFixDat();
  StationData.Elevation = 150.0;
  NmPerDegree(StationData.RefLon, StationData.RefLat, StationData.NmPerDegLon,
              StationData.NmPerDegLat);
  StationData.Runways[0].ArrivalEnd2 = true;
  StationData.Runways[0].DepartureEnd2 = true;
  for (int32_t i = 0; i < StationData.FixCount; i += 10) StationData.Fixes[i].Important = true;
  if (chdir(previous.c_str()) != 0) std::abort();
  std::filesystem::remove_all(dir);
}

BackgroundLayers AllLayers() {
  BackgroundLayers l;
  l.Navaids = l.Markers = l.Fixes = l.OtherAirports = l.Rings = true;
  return l;
}

view ViewAt(double scale) {
  view v;
  v.ScaleX = v.ScaleY = scale;
  return v;
}

// 256 aircraft in 32 groups of 8 over the picture at 0.2 NM per pixel; within a group they
// are a mile or two and a few hundred feet apart, so every pair of a group draws a line.
void FillTraffic() {
  AircraftCount = kAircraftSlots;
  for (int i = 0; i < kAircraftSlots; ++i) {
    aircraft& a = AircraftTable[i];
    a = aircraft{};
    const int group = i / 8, member = i % 8;
    const double gx = (group % 8 - 3.5) * 18.0, gy = (group / 8 - 1.5) * 16.0;  // NM
    const double mx = (member % 4) * 1.0, my = (member / 4) * 1.2;
    a.Callsign = "CSA" + IntToStr(1000 + i);
    a.Model = "A320-200";
    a.Lon = StationData.RefLon + (gx + mx) / StationData.NmPerDegLon;
    a.Lat = StationData.RefLat + (gy + my) / StationData.NmPerDegLat;
    a.Alt = 24000 + 150.0 * member + 2000.0 * (group % 3);
    a.Speed = 280.4 + i;
    a.Heading = (i * 37) % 360;
    a.ChatEnabled = i % 17 != 0;
    a.LastMessage = i % 23 == 0 ? kNoMessageYet : "hello";
    // A 45-point trail behind it, a tenth of a mile apart.
    const double rad = a.Heading * kRadarPi / 180;
    for (int k = 0; k < kTrailPoints; ++k) {
      const double back = (kTrailPoints - k) * 0.1;
      a.Trail[k] = {a.Lon - std::sin(rad) * back / StationData.NmPerDegLon,
                    a.Lat - std::cos(rad) * back / StationData.NmPerDegLat, a.Alt};
    }
    a.TrailCount = kTrailPoints;
  }
}

// The pilots list as the station has it: every callsign a line, sorted, a few ticked, one
// selected.
struct Pilots {
  TForm form;
  TCheckListBox list{&form};
  Pilots() {
    for (int i = 0; i < kAircraftSlots; ++i) list.Add(AircraftTable[i].Callsign);
    list.SetSorted(true);
    for (int i = 0; i < kAircraftSlots; i += 5) list.SetChecked(i, true);
    list.SetItemIndex(100);
  }
  PilotListState operator()(const std::string& callsign) const {
    PilotListState s;
    const int line = list.IndexOf(callsign);
    if (line >= 0) {
      s.Selected = list.Selected(line);
      s.Controlled = list.Checked(line);
    }
    return s;
  }
};

std::unique_ptr<TBitmap> background, picture;
std::unique_ptr<Pilots> pilots;

void BM_CopyBitmap(benchmark::State& state) {
  for (auto _ : state) {
    picture->Canvas().Draw(0, 0, *background);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyBitmap);

void BM_Background(benchmark::State& state) {
  const view v = ViewAt(kScales[state.range(0)]);
  for (auto _ : state) DrawRadarBackground(*background, kWidth, kHeight, v, AllLayers());
  state.SetLabel("scale " + FormatFixed(kScales[state.range(0)], 3));
}
BENCHMARK(BM_Background)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// What the frame benchmarks draw: the 256 aircraft afresh over the background at 0.2 NM per
// pixel, with every label line, the trails, the selected pilot's cross and, when asked, the
// separation lines.
struct FrameSetup {
  view v;
  TrafficSwitches switches;
  PilotLookup lookup;
};

FrameSetup StartFrames(bool separation) {
  FillTraffic();
  FrameSetup f{ViewAt(0.2), {}, [](const std::string& c) { return (*pilots)(c); }};
  DrawRadarBackground(*background, kWidth, kHeight, f.v, AllLayers());
  TrafficSwitches& s = f.switches;
  s.Model = s.Speed = s.Heading = s.SelectedCross = s.Trails = true;
  s.Separation = separation;
  return f;
}

void DrawFrame(const FrameSetup& f) {
  DrawRadarFrame(*picture, *background, kWidth, kHeight, f.v, f.switches, f.lookup);
}

void BM_Frame256(benchmark::State& state) {
  const FrameSetup f = StartFrames(true);
  for (auto _ : state) DrawFrame(f);
  state.counters["separation_lines"] =
      static_cast<double>(SeparationPairs(AircraftTable, AircraftCount).size());
}
BENCHMARK(BM_Frame256)->Unit(benchmark::kMillisecond);

// As above, with every aircraft climbing: its altitude label is a new text at every frame.
void BM_Frame256_Climbing(benchmark::State& state) {
  const FrameSetup f = StartFrames(true);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kAircraftSlots; ++i) AircraftTable[i].Alt += 3.0;
    state.ResumeTiming();
    DrawFrame(f);
  }
}
BENCHMARK(BM_Frame256_Climbing)->Unit(benchmark::kMillisecond);

// The frame's parts, to see where its time goes.
void BM_Frame256_NoSeparation(benchmark::State& state) {
  const FrameSetup f = StartFrames(false);
  for (auto _ : state) DrawFrame(f);
}
BENCHMARK(BM_Frame256_NoSeparation)->Unit(benchmark::kMillisecond);

void BM_Labels768(benchmark::State& state) {
  TCanvas& c = picture->Canvas();
  c.Brush.Style = bsClear;
  c.Font.Size = 7;
  for (auto _ : state) {
    for (int i = 0; i < kAircraftSlots; ++i) {
      const aircraft& a = AircraftTable[i];
      const int64_t x = (i * 53) % kWidth, y = (i * 29) % kHeight;
      c.TextOut(x, y + 6, LabelLine1(a, true));
      c.TextOut(x, y + 15, LabelLine2(a, true));
      c.TextOut(x, y + 24, LabelLine3(a));
    }
  }
}
BENCHMARK(BM_Labels768)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Application.Initialize();
  LoadLkpr();
  background = std::make_unique<TBitmap>();
  picture = std::make_unique<TBitmap>();
  background->SetSize(kWidth, kHeight);
  picture->SetSize(kWidth, kHeight);
  FillTraffic();
  pilots = std::make_unique<Pilots>();
  Recorder recorder(Recorder::Time::Real);
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();

  const auto& t = recorder.secondsPerIteration;
  const auto copy = t.find("BM_CopyBitmap");
  auto report = [&](const std::string& name, const std::string& what, double aimMs) {
    const auto it = t.find(name);
    if (it == t.end()) return;
    std::string line = what + ": " + FormatFixed(it->second * 1e3, 3) + " ms (aim: under " +
                       FormatFixed(aimMs, 0) + " ms)";
    if (copy != t.end() && copy->second > 0.0) {
      line += ", " + FormatFixed(it->second / copy->second, 0) + " times a plain copy";
    }
    std::puts(line.c_str());
  };
  if (copy != t.end()) {
    std::puts(("plain copy of the " + IntToStr(kWidth) + " x " + IntToStr(kHeight) +
               " bitmap: " + FormatFixed(copy->second * 1e6, 1) + " us")
                  .c_str());
  }
  for (int i = 0; i < 5; ++i) {
    report("BM_Background/" + IntToStr(i),
           "background, LKPR region, every layer, scale " + FormatFixed(kScales[i], 3), 20);
  }
  report("BM_Frame256", "frame, 256 aircraft, labels, trails, separation", 5);
  report("BM_Frame256_Climbing", "frame, every aircraft climbing (new altitude labels)", 5);
  report("BM_Frame256_NoSeparation", "frame without separation", 5);
  report("BM_Labels768", "768 label lines alone", 5);
  pilots.reset();
  picture.reset();
  background.reset();
  return 0;
}
