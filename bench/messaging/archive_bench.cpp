// What one chat line costs the archive window, which keeps every line for the whole run.
//
// In the long run at most one pilot's line enters per housekeeping tick: the intake stops
// while the log holds 512 lines and the expiry frees one line a tick. So a pilot who changes
// his text in every datagram (or 256 of them) adds at most 3600 lines an hour to the archive.
// Aim: under 3 MB an hour for the worst lines a pilot can send, with the archive hidden or
// shown; printed as bytes_per_line and MB_per_hour.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "app/program.h"
#include "messaging/chatarchiv.h"
#include "platform/application.h"

namespace {

constexpr double kLinesPerHour = 3600.0;

// The longest line of a pilot: an 8-character callsign, ": " and 127 bytes.
std::string Line(int kind, int n) {
  std::string text = "RG" + std::to_string(100000 + n % 900000).substr(0, 6) + ": ";
  for (int i = 0; text.size() < 137; ++i) {
    switch (kind) {
      case 0:  // plain words
        text += "request taxi to runway 24 "[i % 26];
        break;
      case 1:  // control characters: two bytes each on the screen
        text += static_cast<char>(1 + i % 31);
        break;
      default:  // bytes 0x80 to 0x9F, not UTF-8: four bytes each on the screen
        text += static_cast<char>(0x80 + i % 32);
        break;
    }
  }
  return text;
}

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void BM_ArchiveLine(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const bool shown = state.range(1) != 0;
  TFarchiv& archive = *Farchiv;
  archive.Marchiv.ClearLines();
  archive.SetVisible(shown);
  Application.ProcessMessages();
  const size_t before = HeapInUse();
  int n = 0;
  for (auto _ : state) {
    ArchiveChatLine(Line(kind, n++));
    // The window draws now and then, as the main loop would let it between ticks.
    if (n % 64 == 0) Application.ProcessMessages();
  }
  Application.ProcessMessages();
  const double perLine = static_cast<double>(HeapInUse() - before) / n;
  state.counters["bytes_per_line"] = perLine;
  state.counters["MB_per_hour"] = perLine * kLinesPerHour / 1e6;
  state.counters["lines"] = n;
  archive.Marchiv.ClearLines();
  archive.Hide();
}
// kind: 0 plain, 1 control characters, 2 C1 bytes; then hidden (0) or shown (1).
BENCHMARK(BM_ArchiveLine)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  InitializeUnits();
  Application.Initialize();
  CreateWindows();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  FinalizeUnits();
  Application.ReleaseForms();
  return 0;
}
