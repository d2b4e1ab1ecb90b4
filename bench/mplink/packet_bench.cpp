// Parsing and building position datagrams. Aim: ParsePacket of a realistic datagram with 256
// aircraft in the table and the sender last takes 1 µs or less (1,000,000 datagrams a second
// on one core; a busy relay delivers a few thousand). Prints its ratio to a plain copy of the
// same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mplink/byteorder.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "recorder.h"
#include "rtl/conv.h"

namespace {

// Appends the four bytes of Swap32(v) in the order they lie in memory, so the datagram carries the
// wire order, not the host's.
void PutWord(std::vector<uint8_t>& bytes, uint32_t v) {
  const uint32_t wire = Swap32(v);
  const auto* p = reinterpret_cast<const uint8_t*>(&wire);
  bytes.insert(bytes.end(), p, p + 4);
}

// Does the same for a double, using the eight bytes that DoubleToWire returns.
void PutDouble(std::vector<uint8_t>& bytes, double v) {
  const uint64_t wire = DoubleToWire(v);
  const auto* p = reinterpret_cast<const uint8_t*>(&wire);
  bytes.insert(bytes.end(), p, p + 8);
}

// What a pilot's client sends: a model path, a dozen float properties, a chat property.
std::vector<uint8_t> PilotDatagram(const std::string& callsign) {
  // Header of six words: magic, version and message id, then three zero words. The fourth word, at
  // byte 12, is overwritten with the total length once the body is complete.
  std::vector<uint8_t> d;
  for (uint32_t w : {kMsgMagic, kMsgVersion, kPositionMsgId, 0u, 0u, 0u}) PutWord(d, w);
  // The callsign takes exactly 8 zero-padded bytes. A longer callsign is cut to 8 bytes with no
  // terminator.
  char field[8] = {};
  std::memcpy(field, callsign.data(), std::min<std::size_t>(8, callsign.size()));
  d.insert(d.end(), field, field + 8);
  // The model path goes into a 96-byte zeroed field. ParsePacket is expected to reduce it to
  // "c172p", which the check after the run tests.
  char model[96] = {};
  std::strcpy(model, "Aircraft/c172p/Models/c172p.xml");
  d.insert(d.end(), model, model + 96);
  for (double v : {12345.6, 0.1, 3973217.57, 1009806.94, 4870165.17}) PutDouble(d, v);
  for (float v : {0.3f, -1.2f, 2.1f, 40.0f, 12.0f, -1.5f}) PutWord(d, SingleToWire(v));
  for (int i = 0; i < 10; ++i) PutWord(d, 0);
  // Twelve property id/value pairs, each value being 0.25f.
  for (uint32_t id : {100u, 101u, 102u, 103u, 104u, 105u, 106u, 107u, 200u, 201u, 210u, 220u}) {
    PutWord(d, id);
    PutWord(d, SingleToWire(0.25f));
  }
  const std::string chat = "Tower, OK-ABC ready for departure runway 24";
  // The chat property is its id, then its length, then each character as its own 32-bit word. Zero
  // words then pad the count up to a multiple of 4. This 43-character line gets one pad word,
  // since 43 becomes 44.
  PutWord(d, kChatPropertyId);
  PutWord(d, static_cast<uint32_t>(chat.size()));
  for (char c : chat) PutWord(d, static_cast<unsigned char>(c));
  for (std::size_t n = chat.size(); n % 4 != 0; ++n) PutWord(d, 0);
  // The length is written only now, when d.size() covers the whole datagram, and in wire order.
  const uint32_t length = Swap32(static_cast<uint32_t>(d.size()));
  std::memcpy(d.data() + 12, &length, 4);
  return d;
}

// 256 pilots whose callsigns all have the same length and differ only at the end, so that the
// look-up compares every entry in full before it finds the last one.
std::string PilotCallsign(int i) {
  // Pads the number to five digits, so every callsign has 7 characters: i = 7 gives "PL00007" and
  // i = 255 gives "PL00255".
  std::string digits = std::to_string(i);
  return "PL" + std::string(5 - digits.size(), '0') + digits;
}

// Clears the table, then parses 256 datagrams from distinct callsigns. The check after the timed
// loop expects AircraftCount to be 256 afterwards.
void FillTable() {
  // Every benchmark here calls InitByteOrder before parsing or building anything.
  InitByteOrder();
  AircraftCount = 0;
  uint32_t msgId;
  for (int i = 0; i < 256; ++i) {
    const std::vector<uint8_t> d = PilotDatagram(PilotCallsign(i));
    ParsePacket(d.data(), static_cast<int32_t>(d.size()), msgId);
  }
}

void BM_ParsePacket_256Aircraft_SenderLast(benchmark::State& state) {
  FillTable();
  // Uses the datagram of the pilot filled last, so each timed parse looks up an entry at the end
  // of the table.
  const std::vector<uint8_t> d = PilotDatagram(PilotCallsign(255));
  uint32_t msgId = 0;
  for (auto _ : state) {
    ParsePacket(d.data(), static_cast<int32_t>(d.size()), msgId);
    // DoNotOptimize and ClobberMemory keep the compiler from dropping or hoisting the parse out of
    // the loop.
    benchmark::DoNotOptimize(msgId);
    benchmark::ClobberMemory();
  }
  // If the table lost entries or the model name, the run is marked as errored, and Recorder then
  // leaves it out of the summary.
  if (AircraftCount != 256 || AircraftTable[255].Model != "c172p") state.SkipWithError("table");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(d.size()));
}
BENCHMARK(BM_ParsePacket_256Aircraft_SenderLast);

void BM_CopySameBytes(benchmark::State& state) {
  InitByteOrder();
  const std::vector<uint8_t> d = PilotDatagram(PilotCallsign(255));
  // Assumes the generated datagram is no longer than kPacketSize.
  uint8_t copy[kPacketSize];
  for (auto _ : state) {
    std::memcpy(copy, d.data(), d.size());
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(d.size()));
}
BENCHMARK(BM_CopySameBytes);

// Builds a datagram from the StationData fields set below; length receives its size.
void BM_BuildPositionPacket(benchmark::State& state) {
  InitByteOrder();
  StationData.Callsign = "LKPR_TW";
  StationData.OutgoingChat = "Hello";
  StationData.X = 3973217.57;
  StationData.Y = 1009806.94;
  StationData.Z = 4870165.17;
  uint8_t buffer[kPacketSize];
  for (auto _ : state) {
    int32_t length = 0;
    BuildPositionPacket(buffer, length);
    benchmark::DoNotOptimize(length);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildPositionPacket);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Runs are judged by CPU time, and the summary is printed after the console table.
  Recorder recorder(Recorder::Time::Cpu);
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();

  const auto& t = recorder.secondsPerIteration;
  const auto parse = t.find("BM_ParsePacket_256Aircraft_SenderLast");
  const auto copy = t.find("BM_CopySameBytes");
  if (parse != t.end()) {
    // Example: 0.8e-6 s per parse prints as 800.0 ns and 1250000 datagrams per second.
    std::string line =
        "ParsePacket, 256 aircraft, sender last: " + FormatFixed(parse->second * 1e9, 1) +
        " ns per datagram, " + IntToStr(static_cast<int64_t>(1.0 / parse->second)) +
        " datagrams per second (aim: at least 1000000)";
    std::puts(line.c_str());
    // The ratio is printed only when the copy was timed and took a positive time, so the division
    // is never by zero.
    if (copy != t.end() && copy->second > 0.0) {
      line = "ParsePacket / plain copy of the same bytes: " +
             FormatFixed(parse->second / copy->second, 1) + " times";
      std::puts(line.c_str());
    }
  }
  const auto build = t.find("BM_BuildPositionPacket");
  if (build != t.end()) {
    const std::string line =
        "BuildPositionPacket: " + FormatFixed(build->second * 1e9, 1) + " ns per datagram";
    std::puts(line.c_str());
  }
  return 0;
}
