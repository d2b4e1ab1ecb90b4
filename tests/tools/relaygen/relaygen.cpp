// relaygen: plays the multiplayer relay on 127.0.0.1, answering the station with simulated traffic.
//
// It binds a UDP port, waits for the station's first datagram and then, for the given time,
// sends to the address the station's datagrams last came from the position datagrams of N
// aircraft circling the given point, at R datagrams per second each, with a new chat text now
// and then, and optionally a flood of valid, malformed and oversized datagrams on top.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "mplink/byteorder.h"
#include "mplink/traffic.h"
#include "rtl/conv.h"
#include "rtl/errors.h"
#include "trafficsim.h"

namespace {

// Printed to stderr for --help, for an unknown option or one missing its value, and after a value
// that does not convert or is out of range.
const char kUsage[] =
    "usage: relaygen [options]\n"
    "  --port P         UDP port on 127.0.0.1 to play the relay on (default 5000; 0: any,\n"
    "                   printed on the first line as listening=127.0.0.1:PORT)\n"
    "  --aircraft N     simulated aircraft, 1 to 999 (default 8)\n"
    "  --rate R         position datagrams per second of each aircraft (default 10)\n"
    "  --seconds T      how long to send, from the station's first datagram (default 60)\n"
    "  --lon X --lat Y  the point the aircraft circle, degrees (default 14.26 50.1008)\n"
    "  --chat-every S   a new chat text of one aircraft every S seconds, 0: none (default 10)\n"
    "  --flood PPS      further datagrams per second: valid, malformed and oversized in turn\n"
    "                   (default 0)\n"
    "  --hostile-pilots K  the last K aircraft send a new hostile chat text in every datagram\n"
    "                   (control characters, bytes that are not UTF-8, 127 bytes; default 0)\n"
    "  --wait W         give up when the station sends nothing for W seconds at the start\n"
    "                   (default 30; exit status 2)\n"
    "  --linger L       keep receiving for L seconds after sending stops (default 0), so\n"
    "                   the station's datagrams are not refused while its traffic times out\n"
    "  --still          the aircraft hold their starting places (no circling); each one's\n"
    "                   place is printed after the first line:\n"
    "                   aircraft=CALLSIGN lon=DEGREES lat=DEGREES alt=FEET heading=DEGREES\n"
    "  --stats          print what was received and sent at the end\n"
    "Every change of the station's chat text is printed as it comes, with the seconds since\n"
    "the datagram before it (-1 for the first) and before the datagram after it:\n"
    "  station_chat at=SECONDS datagram=N gap=SECONDS hex=TEXT IN HEX\n"
    "  station_next gap=SECONDS\n";

// Defaults match the usage text; ParseOptions overwrites only the options given.
struct Options {
  int port = 5000;
  int aircraft = 8;
  double rate = 10.0;
  double seconds = 60.0;
  double lon = 14.26;
  double lat = 50.1008;
  double chatEvery = 10.0;
  double flood = 0.0;
  double wait = 30.0;
  double linger = 0.0;
  int hostilePilots = 0;
  bool still = false;
  bool stats = false;
};

// Throws ConversionError for a number that does not convert or lies outside its range.
bool ParseOptions(int argc, char** argv, Options& o) {
  // Both helpers check an inclusive range after converting, so --rate 0 fails with "--rate 0 is
  // out of range".
  auto number = [](const std::string& name, const std::string& text, double low, double high) {
    double value = StrToFloat(text);
    if (value < low || value > high) throw ConversionError(name + " " + text + " is out of range");
    return value;
  };
  auto integer = [](const std::string& name, const std::string& text, int low, int high) {
    int value = StrToInt(text);
    if (value < low || value > high) throw ConversionError(name + " " + text + " is out of range");
    return value;
  };
  // Flags without a value come first; every other option takes the next argument, and one at the
  // end with no value makes the caller print the usage.
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (name == "--stats") {
      o.stats = true;
      continue;
    }
    if (name == "--still") {
      o.still = true;
      continue;
    }
    if (name == "--help" || name == "-h" || i + 1 >= argc) return false;
    std::string value = argv[++i];
    if (name == "--port") {
      o.port = integer(name, value, 0, 65535);
    } else if (name == "--aircraft") {
      // Aircraft and hostile pilots share the simulator's maximum, so --hostile-pilots can name
      // every aircraft.
      o.aircraft = integer(name, value, 1, TrafficSim::kMaxAircraft);
    } else if (name == "--rate") {
      // The lower bound keeps the rate above zero: Play divides by the position rate.
      o.rate = number(name, value, 0.001, 1000.0);
    } else if (name == "--seconds") {
      o.seconds = number(name, value, 0.0, 1e6);
    } else if (name == "--lon") {
      o.lon = number(name, value, -180.0, 180.0);
    } else if (name == "--lat") {
      o.lat = number(name, value, -89.0, 89.0);
    } else if (name == "--chat-every") {
      o.chatEvery = number(name, value, 0.0, 1e6);
    } else if (name == "--flood") {
      o.flood = number(name, value, 0.0, 1e6);
    } else if (name == "--wait") {
      // A zero wait would make WaitForStation give up before its first receive.
      o.wait = number(name, value, 0.001, 1e6);
    } else if (name == "--linger") {
      o.linger = number(name, value, 0.0, 1e6);
    } else if (name == "--hostile-pilots") {
      o.hostilePilots = integer(name, value, 0, TrafficSim::kMaxAircraft);
    } else {
      return false;
    }
  }
  return true;
}

// Written only by the signal handler; each loop reads it on every pass.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Counters for --stats. lastAt starts at -1 so the first received datagram records no gap, and
// gapMin starts at infinity so the first gap becomes the minimum.
struct Stats {
  uint64_t received = 0, receivedBytes = 0, receivedPositions = 0;
  int lastLength = 0;
  double lastAt = -1.0;
  double gapSum = 0.0, gapMin = std::numeric_limits<double>::infinity(), gapMax = 0.0;
  uint64_t gaps = 0;
  uint64_t sentPositions = 0, chats = 0, sendDropped = 0;
  uint64_t flood[3] = {0, 0, 0};  // valid, malformed, oversized
};

// Owns the socket and the simulator; main calls Open, WaitForStation, Play and Linger in that
// order. Every Send goes to the address learnt from the last received datagram, so nothing is sent
// before the station has sent something.
class Relay {
 public:
  // started_ is set when the relay is built, so the at= times count from construction, not from
  // the start of Play.
  explicit Relay(const Options& o) : options_(o), sim_(o.aircraft, o.lon, o.lat) {}
  ~Relay() {
    if (fd_ >= 0) close(fd_);
  }

  // The socket stays blocking; Receive polls first and reads with MSG_DONTWAIT.
  bool Open() {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(options_.port));
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      std::fprintf(stderr, "relaygen: cannot bind 127.0.0.1:%s: %s\n",
                   IntToStr(options_.port).c_str(), std::strerror(errno));
      return false;
    }
    // Asks for the bound address, so --port 0 prints the port the kernel chose.
    socklen_t length = sizeof local;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
    std::printf("listening=127.0.0.1:%s\n", IntToStr(ntohs(local.sin_port)).c_str());
    if (options_.still) {
      for (int i = 0; i < sim_.Count(); ++i) {
        double lon, lat, heading;
        // Time zero is the time Play uses for every datagram under --still, so the printed places
        // are where the aircraft stay.
        sim_.Track(i, 0.0, lon, lat, heading);
        std::printf(
            "aircraft=%s lon=%s lat=%s alt=%s heading=%s\n", sim_.Aircraft(i).Callsign.c_str(),
            FormatFixed(lon, 9).c_str(), FormatFixed(lat, 9).c_str(),
            FormatFixed(sim_.Aircraft(i).AltitudeFt, 1).c_str(), FormatFixed(heading, 3).c_str());
      }
    }
    // Flushed so that a script reading the pipe sees the port before it starts the station.
    std::fflush(stdout);
    return true;
  }

  // Receives until the first datagram or the time is up.
  bool WaitForStation() {
    Clock::time_point start = Clock::now();
    while (!haveStation_ && !stopRequested) {
      // Each receive waits at most 100 ms so that a signal is seen soon; the added millisecond
      // keeps a remaining fraction of a millisecond from becoming a zero-wait poll, so 0.4 ms left
      // waits 1 ms.
      double left = options_.wait - Since(start);
      if (left <= 0) return false;
      Receive(static_cast<int>(std::min(left * 1000.0 + 1.0, 100.0)));
    }
    return haveStation_;
  }

  void Play() {
    // Time counts from here, just after the station's first datagram.
    Clock::time_point start = Clock::now();
    const int n = sim_.Count();
    // All aircraft share one stream: datagram k goes to aircraft k % n and is due at k /
    // positionRate. With 8 aircraft at 10 per second the stream runs at 80 per second, and
    // aircraft 3 sends datagrams 3, 11, 19 and so on.
    const double positionRate = n * options_.rate;
    const double chatEvery = options_.chatEvery;
    while (!stopRequested) {
      double now = Since(start);
      if (now >= options_.seconds) break;
      // Each stream sends what it owes by now; the k-th datagram of a stream is due at k / rate.
      auto due = [now](double rate) { return static_cast<uint64_t>(now * rate); };
      // At most 10000 datagrams per pass, so a long stall cannot hold off receiving; the rest go
      // out on later passes.
      for (int batch = 0; stats_.sentPositions < due(positionRate) && batch < 10000; ++batch) {
        uint64_t k = stats_.sentPositions++;
        const int i = static_cast<int>(k % n);
        // Hostile pilots are the last K indices; each of their datagrams carries a new text made
        // from k.
        if (i >= n - options_.hostilePilots) sim_.Aircraft(i).Chat = TrafficSim::HostileChat(k);
        Send(sim_.PositionDatagram(i, options_.still ? 0.0 : k / positionRate));
      }
      // Chat c is due at (c + 1) * chatEvery seconds and goes to aircraft c % n: with 10 seconds,
      // aircraft 0 changes at 10 s and aircraft 1 at 20 s. Zero turns chat off.
      while (chatEvery > 0 && stats_.chats < static_cast<uint64_t>(now / chatEvery)) {
        sim_.NewChat(static_cast<int>(stats_.chats++ % n));
      }
      for (int batch = 0; floodSent_ < due(options_.flood) && batch < 10000; ++batch) {
        FloodKind kind;
        // FloodDatagram reports which of the three kinds it built, and that kind indexes the flood
        // counters.
        Send(sim_.FloodDatagram(now, kind));
        ++floodSent_;
        ++stats_.flood[static_cast<int>(kind)];
      }
      // The next wake-up is the earliest of the next position datagram, the end of the run and the
      // next flood datagram.
      double next = std::min((stats_.sentPositions + 1) / positionRate, options_.seconds);
      if (options_.flood > 0) next = std::min(next, (floodSent_ + 1) / options_.flood);
      // At least a millisecond while nothing is due yet: fast streams go out in small
      // batches instead of a busy loop.
      double waitMs = (next - Since(start)) * 1000.0;
      // A time already past gives a poll that does not wait; otherwise the wait rounds up and is
      // held to 1 to 50 ms, so 12.3 ms waits 13 ms and 200 ms waits 50, which keeps chat texts and
      // signals checked.
      Receive(waitMs <= 0 ? 0 : static_cast<int>(std::clamp(waitMs + 0.999, 1.0, 50.0)));
    }
  }

  void Linger() {
    Clock::time_point start = Clock::now();
    while (!stopRequested) {
      double left = options_.linger - Since(start);
      if (left <= 0) break;
      // Received datagrams are still counted and reported while lingering.
      Receive(static_cast<int>(std::min(left * 1000.0 + 1.0, 100.0)));
    }
  }

  // One key=value line each; the interval lines appear only once there has been a gap, which takes
  // two received datagrams.
  void PrintStats() const {
    auto line = [](const char* key, const std::string& value) {
      std::printf("%s=%s\n", key, value.c_str());
    };
    line("received", IntToStr(static_cast<int64_t>(stats_.received)));
    line("received_bytes", IntToStr(static_cast<int64_t>(stats_.receivedBytes)));
    line("received_positions", IntToStr(static_cast<int64_t>(stats_.receivedPositions)));
    line("last_length", IntToStr(stats_.lastLength));
    if (stats_.gaps > 0) {
      line("interval_ms_mean", FormatFixed(stats_.gapSum / stats_.gaps * 1000.0, 1));
      line("interval_ms_min", FormatFixed(stats_.gapMin * 1000.0, 1));
      line("interval_ms_max", FormatFixed(stats_.gapMax * 1000.0, 1));
    }
    // The station's datagrams, decoded by the station's own decoder.
    for (int32_t i = 0; i < AircraftCount; ++i) {
      // The decoder's table as it stands at the end of the run.
      const aircraft& a = AircraftTable[i];
      std::printf("station callsign=%s model=%s lon=%s lat=%s alt_ft=%s chat=%s\n",
                  a.Callsign.c_str(), a.Model.c_str(), FormatFixed(a.Lon, 6).c_str(),
                  FormatFixed(a.Lat, 6).c_str(), FormatFixed(a.Alt, 2).c_str(),
                  a.LastMessage.c_str());
    }
    line("sent_positions", IntToStr(static_cast<int64_t>(stats_.sentPositions)));
    line("sent_chats", IntToStr(static_cast<int64_t>(stats_.chats)));
    line("flood_valid", IntToStr(static_cast<int64_t>(stats_.flood[0])));
    line("flood_malformed", IntToStr(static_cast<int64_t>(stats_.flood[1])));
    line("flood_oversized", IntToStr(static_cast<int64_t>(stats_.flood[2])));
    line("send_dropped", IntToStr(static_cast<int64_t>(stats_.sendDropped)));
    std::fflush(stdout);
  }

 private:
  // Waits up to `ms` for datagrams and takes all that wait.
  void Receive(int ms) {
    // Only the poll waits; the reads after it drain what is queued and stop at the first read that
    // would block or fails.
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return;
    // Static, so the 64 KiB buffer is not on the stack.
    static uint8_t buffer[65536];
    // At most 1000 datagrams per call, so a steady stream from the station cannot keep Play from
    // sending.
    for (int i = 0; i < 1000; ++i) {
      sockaddr_in from{};
      socklen_t length = sizeof from;
      ssize_t got = recvfrom(fd_, buffer, sizeof buffer, MSG_DONTWAIT,
                             reinterpret_cast<sockaddr*>(&from), &length);
      if (got < 0) return;
      Take(buffer, static_cast<int>(got), from);
    }
  }

  void Take(const uint8_t* data, int length, const sockaddr_in& from) {
    double at = Since(started_);
    // Gaps are between successive received datagrams of any kind: datagrams at 1.000 and 1.020 s
    // give 0.020.
    double gap = -1.0;
    if (stats_.lastAt >= 0) {
      gap = at - stats_.lastAt;
      stats_.gapSum += gap;
      stats_.gapMin = std::min(stats_.gapMin, gap);
      stats_.gapMax = std::max(stats_.gapMax, gap);
      ++stats_.gaps;
    }
    stats_.lastAt = at;
    ++stats_.received;
    stats_.receivedBytes += static_cast<uint64_t>(length);
    stats_.lastLength = length;
    uint32_t msgId = 0;
    // The decoder sees at most kPacketSize bytes, so an oversized datagram is parsed on its
    // leading part; msgId stays 0 when parsing does not set it.
    ParsePacket(data, std::min(length, kPacketSize), msgId);
    // Only position datagrams count in received_positions and can carry a chat change.
    if (msgId == kPositionMsgId) {
      ++stats_.receivedPositions;
      ReportStationChat(data, at, gap);
    }
    // A station that goes off-line and on again comes from a new port: follow it.
    if (!haveStation_ || from.sin_port != station_.sin_port ||
        from.sin_addr.s_addr != station_.sin_addr.s_addr) {
      std::printf("station=%s:%s\n", inet_ntoa(from.sin_addr),
                  IntToStr(ntohs(from.sin_port)).c_str());
      std::fflush(stdout);
    }
    // Updated on every datagram, so sends follow wherever the station last sent from.
    station_ = from;
    haveStation_ = true;
  }

  // A new chat text of the station, as its datagram just decoded carries it.
  void ReportStationChat(const uint8_t* data, double at, double gap) {
    // The gap before the datagram that follows a change too: a send off the timer's beat
    // shows as one short gap on either side of it.
    if (reportNextGap_) {
      // Printed from the next position datagram after a change; the gap is since the datagram
      // before it, of any kind.
      std::printf("station_next gap=%s\n", FormatFixed(gap, 3).c_str());
      std::fflush(stdout);
      reportNextGap_ = false;
    }
    // strnlen stops at the field's size, so a callsign that fills the field needs no terminator.
    const char* field = reinterpret_cast<const char*>(data) + offsetof(msg_hdr, Callsign);
    const std::string callsign(field, strnlen(field, sizeof(msg_hdr::Callsign)));
    // Only a callsign the decoder already holds has a text to compare; other datagrams are
    // skipped.
    const aircraft* station = FindAircraft(callsign);
    if (station == nullptr) return;
    // The first text of a station is news even when it is empty.
    auto [entry, first] = stationChat_.try_emplace(callsign);
    std::string& last = entry->second;
    // One last text is kept per callsign; an unchanged text prints nothing.
    if (!first && station->LastMessage == last) return;
    last = station->LastMessage;
    std::string hex;
    static const char kDigits[] = "0123456789abcdef";
    // Two lowercase hex digits per byte keep control characters and bytes that are not UTF-8 on
    // one line: "Hi" prints 4869.
    for (unsigned char c : last) {
      hex += kDigits[c >> 4];
      hex += kDigits[c & 15];
    }
    // datagram= is the number of position datagrams received so far, this one included.
    std::printf("station_chat at=%s datagram=%s gap=%s hex=%s\n", FormatFixed(at, 3).c_str(),
                IntToStr(static_cast<int64_t>(stats_.receivedPositions)).c_str(),
                FormatFixed(gap, 3).c_str(), hex.c_str());
    reportNextGap_ = true;
    std::fflush(stdout);
  }

  // With MSG_DONTWAIT, a full send buffer drops the datagram and counts it instead of stalling the
  // schedule.
  void Send(const std::vector<uint8_t>& datagram) {
    ssize_t sent = sendto(fd_, datagram.data(), datagram.size(), MSG_DONTWAIT,
                          reinterpret_cast<const sockaddr*>(&station_), sizeof station_);
    if (sent < 0) ++stats_.sendDropped;
  }

  Options options_;
  TrafficSim sim_;
  int fd_ = -1;
  bool haveStation_ = false;
  sockaddr_in station_{};
  Clock::time_point started_ = Clock::now();
  // Flood datagrams sent so far, compared against the number due by now.
  uint64_t floodSent_ = 0;
  Stats stats_;
  std::map<std::string, std::string> stationChat_;
  // Set by a reported chat change and cleared once the gap of the next position datagram is
  // printed.
  bool reportNextGap_ = false;
};

}  // namespace

// Exit status 1 for bad options or a failed bind, 2 when the station never sent, 0 after a full
// run; --stats prints in both of the last two cases.
int main(int argc, char** argv) {
  Options options;
  try {
    if (!ParseOptions(argc, argv, options)) {
      std::fputs(kUsage, stderr);
      return 1;
    }
  } catch (const ConversionError& e) {
    std::fprintf(stderr, "relaygen: %s\n%s", e.what(), kUsage);
    return 1;
  }
  InitByteOrder();
  // The handler only sets the flag; each loop stops at its next check, and a poll cut short is
  // taken as nothing received.
  struct sigaction stop {};
  stop.sa_handler = RequestStop;
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGTERM, &stop, nullptr);

  Relay relay(options);
  if (!relay.Open()) return 1;
  if (!relay.WaitForStation()) {
    // A stop by signal during the wait exits with status 2 without the message.
    if (!stopRequested) std::fputs("relaygen: no datagram from the station\n", stderr);
    if (options.stats) relay.PrintStats();
    return 2;
  }
  relay.Play();
  relay.Linger();
  if (options.stats) relay.PrintStats();
  return 0;
}
