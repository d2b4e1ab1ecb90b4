// Start-up reading of world-size navigation files.
// Aims: the apt.dat "O" pass within 3 times `wc -l` on the same file, and the whole
// start-up's reading (apt.dat "B" and "O", nav.dat, fix.dat) under 0.5 s.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "mplink/mpdata.h"
#include "navdata/navdata.h"
#include "rtl/conv.h"

namespace {

// Each navaid and fix file is written as two header lines, count minus 3 data lines, and "99", so
// it has exactly that many lines.
constexpr int kAirports = 35000;
constexpr int kNavLines = 27000;
constexpr int kFixLines = 120000;
// The own airport's position. It anchors the "near" two per cent and is the reference for the "O"
// pass.
constexpr double kOwnLon = 14.265704;
constexpr double kOwnLat = 50.106422;

// Buffers output in a string, writes it out once it passes 1 MiB, and writes the rest on
// destruction. Only Line counts lines and bytes; operator<< does not.
class Writer {
 public:
  explicit Writer(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}
  ~Writer() {
    Flush();
    std::fclose(file_);
  }
  Writer& operator<<(const std::string& s) {
    buf_ += s;
    if (buf_.size() > (1 << 20)) Flush();
    return *this;
  }
  Writer& operator<<(const char* s) { return *this << std::string(s); }
  size_t lines = 0;
  size_t bytes = 0;
  // bytes counts the text plus its line end, e.g. "99" with "\r\n" adds 4.
  void Line(const std::string& s, const char* end = "\n") {
    *this << s << end;
    ++lines;
    bytes += s.size() + std::char_traits<char>::length(end);
  }

 private:
  void Flush() {
    std::fwrite(buf_.data(), 1, buf_.size(), file_);
    buf_.clear();
  }
  std::FILE* file_;
  std::string buf_;
};

// std::to_chars with a fixed format does not depend on the locale, so the decimal point is always
// '.'.
std::string Fixed(double v, int decimals) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

struct Files {
  std::filesystem::path dir;
  size_t aptLines = 0, aptBytes = 0;
};

// A world of airports in the 810 layout: headers, runways, taxiway segments and towers
// among the many rows (frequencies, beacons, pavement nodes) that the reader skips.
// Two per cent lie around the own airport, which comes last: the "B" pass reads the whole
// file, the worst case.
Files Generate() {
  Files f;
  // mkdtemp replaces the XXXXXX in place; a failure aborts the run.
  std::string tmpl = (std::filesystem::temp_directory_path() / "radar_bench_XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) std::abort();
  f.dir = tmpl;
  // A fixed seed makes every run write the same world.
  std::mt19937 rng(4);
  auto uni = [&rng](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
  };
  auto num = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  // A near position lies within ±2.5° of latitude and ±3.5° of longitude of the own airport. Any
  // other position can be anywhere from 60°S to 70°N.
  auto position = [&](bool near, double& lat, double& lon) {
    if (near) {
      lat = kOwnLat + uni(-2.5, 2.5);
      lon = kOwnLon + uni(-3.5, 3.5);
    } else {
      lat = uni(-60.0, 70.0);
      lon = uni(-180.0, 180.0);
    }
  };
  {
    Writer apt((f.dir / "apt.dat").string());
    apt.Line("I");
    apt.Line("810 Version - generated world for the start-up benchmark");
    apt.Line("");
    for (int a = 0; a < kAirports; ++a) {
      const bool own = a == kAirports - 1;
      double lat, lon;
      // One airport in fifty is near. The own airport is always near, and its coordinates are then
      // set exactly.
      position(own || num(0, 49) == 0, lat, lon);
      if (own) lat = kOwnLat, lon = kOwnLon;
      std::string code = own ? "LKPR" : "X" + IntToStr(a);
      apt.Line("1 " + IntToStr(num(0, 9000)) + " 1 0 " + code + " Generated airport " +
               IntToStr(a));
      // Writes a type 10 row jittered ±0.01° around the airport. Runways get a two-digit
      // designator with "x" and a width of 148; taxiways get "xxx" and a width of 50.
      auto row10 = [&](const std::string& designator, int width) {
        apt.Line("10  " + Fixed(lat + uni(-0.01, 0.01), 8) + "  " +
                 Fixed(lon + uni(-0.01, 0.01), 8) + " " + designator + " " + Fixed(uni(0, 360), 2) +
                 "  " + IntToStr(num(1000, 13000)) + " 0000.0000 0000.0000  " + IntToStr(width) +
                 " 111111 01 0 0 0.25 0");
      };
      for (int r = num(1, 6); r > 0; --r) row10(IntToStr(num(10, 36)) + "x", 148);
      for (int t = num(2, 10); t > 0; --t) row10("xxx", 50);
      // Half the airports, on average, get a tower row.
      if (num(0, 1)) {
        apt.Line("14  " + Fixed(lat, 8) + " " + Fixed(lon, 8) + "   50 0 ATC Tower");
      }
      apt.Line("15  " + Fixed(lat, 8) + " " + Fixed(lon, 8) + " 123.00 Ramp 1");
      apt.Line("18  " + Fixed(lat, 8) + " " + Fixed(lon, 8) + " 1 BCN");
      apt.Line("19  " + Fixed(lat, 8) + " " + Fixed(lon, 8) + " 1 WS");
      for (int k = 50; k <= 54; ++k) {
        apt.Line(IntToStr(k) + " " + IntToStr(num(11800, 13700)) + " TWR");
      }
      apt.Line("110 1 0.25 " + Fixed(uni(0, 360), 2) + " Taxiway");
      // Writes 36 to 66 pavement nodes of types 111 to 116. Types 112 to 114 carry a second
      // coordinate pair.
      for (int n = num(36, 66); n > 0; --n) {
        int kind = num(111, 116);
        std::string row = IntToStr(kind) + "  " + Fixed(lat + uni(-0.01, 0.01), 8) + " " +
                          Fixed(lon + uni(-0.01, 0.01), 8);
        if (kind >= 112 && kind <= 114) row += " " + Fixed(lat, 8) + " " + Fixed(lon, 8);
        apt.Line(row);
      }
    }
    apt.Line("99");
    // The counts are taken before the block ends, and the Writer's destructor then flushes and
    // closes the file before anything reads it.
    f.aptLines = apt.lines;
    f.aptBytes = apt.bytes;
  }
  {
    Writer nav((f.dir / "nav.dat").string());
    // nav.dat and fix.dat use "\r\n" line ends, while apt.dat uses "\n".
    nav.Line("I", "\r\n");
    nav.Line("810 Version - generated navaids", "\r\n");
    const int codes[] = {2, 3, 4, 5, 6, 7, 8, 9, 12, 13};
    for (int i = 0; i < kNavLines - 3; ++i) {
      double lat, lon;
      position(num(0, 39) == 0, lat, lon);
      nav.Line(IntToStr(codes[num(0, 9)]) + "  " + Fixed(lat, 8) + "  " + Fixed(lon, 8) +
                   "    581   330  25    0.0 N" + IntToStr(i % 10000) + "  GENERATED NAVAID",
               "\r\n");
    }
    nav.Line("99", "\r\n");
  }
  {
    Writer fix((f.dir / "fix.dat").string());
    fix.Line("I", "\r\n");
    fix.Line("600 Version - generated fixes", "\r\n");
    for (int i = 0; i < kFixLines - 3; ++i) {
      double lat, lon;
      position(num(0, 39) == 0, lat, lon);
      fix.Line(" " + Fixed(lat, 6) + "  " + Fixed(lon, 6) + " F" + IntToStr(i), "\r\n");
    }
    fix.Line("99", "\r\n");
  }
  return f;
}

// The world is generated once, on the first call, which main makes before any benchmark runs.
Files& World() {
  static Files files = Generate();
  return files;
}

// Clears the counts that the loaders fill and sets the own airport to "LKPR".
void ResetStation() {
  StationData.RunwayCount = StationData.TaxiwayCount = StationData.OtherAirportCount = 0;
  StationData.FixCount = StationData.NavaidCount = 0;
  StationData.RefLon = StationData.RefLat = 0.0;
  StationData.Icao = "LKPR";
}

// Best time of one iteration in each benchmark, for the summary.
double bestWc = 1e9, bestOther = 1e9, bestStartUp = 1e9;

// Times each iteration separately with steady_clock and keeps the fastest in best, alongside the
// library's own timing.
template <typename Body>
void Timed(benchmark::State& state, double& best, Body body) {
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    body();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::min(best, s);
  }
}

void WcL(benchmark::State& state) {
  // The path is quoted for the shell. wc counts newline-terminated lines, and every apt.dat line
  // ends in "\n", so the result matches aptLines.
  std::string cmd = "wc -l < '" + (World().dir / "apt.dat").string() + "'";
  long counted = 0;
  Timed(state, bestWc, [&] {
    std::FILE* p = popen(cmd.c_str(), "r");
    char out[64] = {};
    size_t n = std::fread(out, 1, sizeof out - 1, p);
    pclose(p);
    std::string text(out, n);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    counted = StrToInt(text);
  });
  state.counters["lines"] = static_cast<double>(counted);
}

// LKPR comes last in apt.dat, so each "B" pass reads the whole file.
void AptDatOwnPass(benchmark::State& state) {
  ResetStation();
  for (auto _ : state) {
    ResetStation();
    LoadAptDat('B');
  }
  state.counters["runways"] = StationData.RunwayCount;
  state.counters["taxiways"] = StationData.TaxiwayCount;
}

// Aim: within 3 times `wc -l` on the same file.
void AptDatOtherPass(benchmark::State& state) {
  ResetStation();
  // Sets the reference position to the own airport's directly, so the "O" pass runs without a "B"
  // pass first.
  StationData.RefLon = kOwnLon;
  StationData.RefLat = kOwnLat;
  Timed(state, bestOther, [] {
    // Resets the count each iteration, so the counter reports a single pass.
    StationData.OtherAirportCount = 0;
    LoadAptDat('O');
  });
  state.counters["airports"] = StationData.OtherAirportCount;
}

void NavDat(benchmark::State& state) {
  for (auto _ : state) {
    StationData.NavaidCount = 0;
    LoadNavDat();
  }
  state.counters["navaids"] = StationData.NavaidCount;
}

void FixDat(benchmark::State& state) {
  for (auto _ : state) {
    StationData.FixCount = 0;
    LoadFixDat();
  }
  state.counters["fixes"] = StationData.FixCount;
}

// Aim: under 0.5 s.
void WholeStartUpReading(benchmark::State& state) {
  // Each iteration starts from a reset station and reads in start-up order: the own pass, then the
  // others, navaids and fixes.
  Timed(state, bestStartUp, [] {
    ResetStation();
    LoadAptDat('B');
    LoadAptDat('O');
    LoadNavDat();
    LoadFixDat();
  });
  state.counters["airports"] = StationData.OtherAirportCount;
  state.counters["navaids"] = StationData.NavaidCount;
  state.counters["fixes"] = StationData.FixCount;
}

}  // namespace

BENCHMARK(WcL)->Unit(benchmark::kMillisecond);
BENCHMARK(AptDatOwnPass)->Unit(benchmark::kMillisecond);
BENCHMARK(AptDatOtherPass)->Unit(benchmark::kMillisecond);
BENCHMARK(NavDat)->Unit(benchmark::kMillisecond);
BENCHMARK(FixDat)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeStartUpReading)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const Files& world = World();
  std::filesystem::path previous = std::filesystem::current_path();
  // The loaders take no path, so the working directory is switched to the generated files for the
  // runs.
  std::filesystem::current_path(world.dir);
  std::printf("apt.dat: %zu lines, %.1f MB, %d airports\n", world.aptLines,
              static_cast<double>(world.aptBytes) / 1e6, kAirports);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The old directory is restored before the files are deleted.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(world.dir);
  // A best time still at 1e9 means that benchmark was filtered out, so its line is not printed.
  if (bestWc < 1e9 && bestOther < 1e9) {
    std::printf("wc -l: %.1f ms, apt.dat \"O\" pass: %.1f ms, ratio %.2f (aim: 3 or less)\n",
                bestWc * 1e3, bestOther * 1e3, bestOther / bestWc);
  }
  if (bestStartUp < 1e9) {
    std::printf("whole start-up reading: %.1f ms (aim: under 500 ms)\n", bestStartUp * 1e3);
  }
  return 0;
}
