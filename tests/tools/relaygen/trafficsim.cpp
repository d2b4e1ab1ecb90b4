#include "trafficsim.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/geodesy.h"
#include "mplink/byteorder.h"
#include "rtl/conv.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The decoder turns degrees into radians with this value of pi; the orientation is built
// with it too, so that the heading comes back exactly.
constexpr double kWirePi = 3.14159266;
constexpr double kKnotsPerMps = 1.9438445;

const char* const kModels[] = {
    "Aircraft/c172p/Models/c172p.xml",       "Aircraft/777/Models/777-200ER.xml",
    "Aircraft/A320/Models/A320.xml",         "Aircraft/dhc6/Models/dhc6.xml",
    "Aircraft/SenecaII/Models/SenecaII.xml", "Aircraft/ufo/Models/ufo.xml",
};

const char* const kPhrases[] = {
    "request taxi to runway 24",
    "ready for departure",
    "on final runway 24",
    "request landing clearance",
    "QNH please",
    "leaving the frequency, good day",
    "request flight level 120",
    "holding short runway 30",
};

struct Quat {
  double x, y, z, w;
};

Quat Multiply(const Quat& a, const Quat& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The wire's angle-axis vector of a body turned to `heading` in the local horizontal frame
// at the point: the local frame's rotation followed by the turn about the local vertical.
void OrientationVector(double lon, double lat, double heading, float& ox, float& oy, float& oz) {
  Quat local{};
  QuaternionFromLonLat(lon * kWirePi / 180.0, lat * kWirePi / 180.0, local.x, local.y, local.z,
                       local.w);
  double half = heading * kWirePi / 180.0 / 2.0;
  Quat q = Multiply(local, Quat{0.0, 0.0, std::sin(half), std::cos(half)});
  if (q.w < 0) q = Quat{-q.x, -q.y, -q.z, -q.w};
  double angle = 2.0 * std::acos(std::min(1.0, q.w));
  double s = std::sqrt(std::max(0.0, 1.0 - q.w * q.w));
  double scale = s < 1e-12 ? 0.0 : angle / s;
  ox = static_cast<float>(q.x * scale);
  oy = static_cast<float>(q.y * scale);
  oz = static_cast<float>(q.z * scale);
}

// Appends a word that is already in wire order.
void PutWire(std::vector<uint8_t>& out, uint32_t wireWord) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&wireWord);
  out.insert(out.end(), bytes, bytes + 4);
}

void PutWord(std::vector<uint8_t>& out, uint32_t hostWord) { PutWire(out, Swap32(hostWord)); }

void SetMsgLen(std::vector<uint8_t>& datagram) {
  uint32_t word = Swap32(static_cast<uint32_t>(datagram.size()));
  std::memcpy(datagram.data() + offsetof(msg_hdr, MsgLen), &word, 4);
}

}  // namespace

TrafficSim::TrafficSim(int count, double lon, double lat) : lon_(lon), lat_(lat) {
  NmPerDegree(lon, lat, nmPerDegLon_, nmPerDegLat_);
  count = std::clamp(count, 0, kMaxAircraft);
  for (int i = 0; i < count; ++i) {
    SimAircraft a;
    std::string number = IntToStr(i + 1);
    a.Callsign = "RG" + std::string(3 - std::min<size_t>(3, number.size()), '0') + number;
    a.Model = kModels[i % std::size(kModels)];
    a.RadiusNm = 2.0 + (i * 7) % 19;
    a.AltitudeFt = 1000.0 + (i % 10) * 1000.0;
    a.SpeedKt = 100.0 + (i % 8) * 30.0;
    a.StartBearing = std::fmod(i * 137.508, 360.0);  // spread round the circle
    a.Clockwise = i % 2 == 0;
    aircraft_.push_back(a);
  }
}

void TrafficSim::Track(int i, double t, double& lon, double& lat, double& heading) const {
  const SimAircraft& a = Aircraft(i);
  double degPerSecond = a.SpeedKt / a.RadiusNm / 3600.0 * 180.0 / kPi;
  double bearing = a.StartBearing + (a.Clockwise ? degPerSecond : -degPerSecond) * t;
  double rad = bearing * kPi / 180.0;
  lat = lat_ + a.RadiusNm * std::cos(rad) / nmPerDegLat_;
  lon = lon_ + a.RadiusNm * std::sin(rad) / nmPerDegLon_;
  heading = std::fmod(bearing + (a.Clockwise ? 90.0 : -90.0), 360.0);
  if (heading < 0) heading += 360.0;
}

std::vector<uint8_t> TrafficSim::PositionDatagram(int i, double t) const {
  const SimAircraft& a = Aircraft(i);
  double lon, lat, heading;
  Track(i, t, lon, lat, heading);

  msg_hdr hdr{};
  hdr.Magic = Swap32(kMsgMagic);
  hdr.Version = Swap32(kMsgVersion);
  hdr.MsgId = Swap32(kPositionMsgId);
  std::memcpy(hdr.Callsign, a.Callsign.data(), std::min(a.Callsign.size(), sizeof hdr.Callsign));

  msg_pos pos{};
  std::memcpy(pos.Model, a.Model.data(), std::min(a.Model.size(), sizeof pos.Model));
  pos.Time = DoubleToWire(t);
  pos.Lag = DoubleToWire(0.1);
  double x, y, z;
  GeodeticToCartesian(lon, lat, a.AltitudeFt, x, y, z);
  pos.PosX = DoubleToWire(x);
  pos.PosY = DoubleToWire(y);
  pos.PosZ = DoubleToWire(z);
  float ox, oy, oz;
  OrientationVector(lon, lat, heading, ox, oy, oz);
  pos.OriX = SingleToWire(ox);
  pos.OriY = SingleToWire(oy);
  pos.OriZ = SingleToWire(oz);
  // Body axes: all of the speed forward.
  pos.VelX = SingleToWire(static_cast<float>(a.SpeedKt / kKnotsPerMps));
  pos.VelY = pos.VelZ = SingleToWire(0.0f);
  pos.AngVelX = pos.AngVelY = pos.AngVelZ = SingleToWire(0.0f);
  pos.AccX = pos.AccY = pos.AccZ = SingleToWire(0.0f);
  pos.AngAccX = pos.AngAccY = pos.AngAccZ = SingleToWire(0.0f);

  std::vector<uint8_t> out(kPropertyBlockStart);
  std::memcpy(out.data(), &hdr, kHeaderSize);
  std::memcpy(out.data() + kHeaderSize, &pos, kPositionMsgSize);
  // A float and an integer property before the chat, as a real client sends more than chat.
  PutWord(out, 100);
  PutWire(out, SingleToWire(0.25f));
  PutWord(out, 1100);
  PutWord(out, static_cast<uint32_t>(i));
  uint8_t chat[kPacketSize];
  int32_t chatLength = 0;
  EncodeChatProperty(a.Chat, chat, chatLength);
  out.insert(out.end(), chat, chat + chatLength);
  SetMsgLen(out);
  return out;
}

std::vector<uint8_t> TrafficSim::FloodDatagram(double t, FloodKind& kind) {
  static constexpr FloodKind kOrder[] = {FloodKind::Valid, FloodKind::Malformed,
                                         FloodKind::Oversized};
  kind = kOrder[floodCount_++ % 3];
  auto pick = [this](uint32_t n) {
    return static_cast<uint32_t>(std::uniform_int_distribution<uint32_t>(0, n - 1)(random_));
  };
  int who = static_cast<int>(pick(static_cast<uint32_t>(Count())));
  std::vector<uint8_t> out = PositionDatagram(who, t);
  if (kind == FloodKind::Valid) return out;

  if (kind == FloodKind::Oversized) {
    size_t size = 1025 + pick(7000);
    if (pick(2) == 0) {
      // A chat string whose characters run on past the 1024 bytes a reader takes.
      out.resize(kPropertyBlockStart);
      size_t chars = (size - kPropertyBlockStart - 8 + 3) / 4;
      PutWord(out, kChatPropertyId);
      PutWord(out, static_cast<uint32_t>(chars));
      out.resize(out.size() + 4 * chars);
      uint8_t* at = out.data() + kPropertyBlockStart + 8;
      for (size_t c = 0; c < chars; ++c, at += 4) {
        uint32_t word = Swap32('A' + static_cast<uint32_t>(c % 26));
        std::memcpy(at, &word, 4);
      }
    } else {
      out.resize(size, 0);  // a valid position followed by empty words
    }
    SetMsgLen(out);
    return out;
  }

  switch (pick(6)) {
    case 0: {  // shorter than a header
      out.resize(pick(32));
      for (auto& b : out) b = static_cast<uint8_t>(random_());
      break;
    }
    case 1: {  // another magic word
      uint32_t magic = Swap32(kMsgMagic ^ (1u + pick(0xFFFF)));
      std::memcpy(out.data(), &magic, 4);
      break;
    }
    case 2: {  // a message id other than position
      static constexpr uint32_t kIds[] = {0, 1, 6, 8, 0xFFFFFFFF};
      uint32_t id = Swap32(kIds[pick(std::size(kIds))]);
      std::memcpy(out.data() + offsetof(msg_hdr, MsgId), &id, 4);
      break;
    }
    case 3:  // the position message cut off
      out.resize(kHeaderSize + pick(kPositionMsgSize));
      break;
    case 4: {  // properties of random words, among them strings with wild counts
      out.resize(kPropertyBlockStart);
      size_t size = kPropertyBlockStart + 8 * pick((kPacketSize - kPropertyBlockStart) / 8);
      while (out.size() < size) {
        if (pick(4) == 0) {
          PutWord(out, kChatPropertyId);
          PutWord(out, pick(2) == 0 ? 0xFFFFFFF0u : pick(1024));
        } else {
          PutWord(out, static_cast<uint32_t>(random_()));
          PutWord(out, static_cast<uint32_t>(random_()));
        }
      }
      break;
    }
    default: {  // a known callsign over random bytes: NaN positions, nonsense properties
      out.resize(kHeaderSize + kPositionMsgSize + pick(kPacketSize - kPropertyBlockStart));
      for (size_t b = kHeaderSize; b < out.size(); ++b) out[b] = static_cast<uint8_t>(random_());
      break;
    }
  }
  if (out.size() >= kHeaderSize) SetMsgLen(out);
  return out;
}

void TrafficSim::NewChat(int i) {
  ++chatCount_;
  Aircraft(i).Chat = std::string(kPhrases[chatCount_ % std::size(kPhrases)]) + " (" +
                     IntToStr(static_cast<int64_t>(chatCount_)) + ")";
}

std::string TrafficSim::HostileChat(uint64_t k) {
  // The number first, so that no two texts in a row are the same.
  std::string text = IntToStr(static_cast<int64_t>(k)) + " ";
  std::mt19937 random(static_cast<uint32_t>(k * 2654435761u));
  auto nonNul = [&] { return static_cast<char>(1 + random() % 255); };
  // The kind comes from the generator too: a pilot whose every n-th datagram is read still
  // shows all of them.
  switch (random() % 8) {
    case 0:
      text += "request taxi\r\nto runway 24\rnow\n";
      break;
    case 1:
      text += "\tcolour \x1B[31mred\x1B[0m\tbell\x07 backspace\x08\x08 del\x7F";
      break;
    case 2:  // Latin-1 and stray continuation bytes, a sequence cut short
      text += "Praha Ruzyn\xEC \x80\x85\x9F\xA0\xFF\xFE \xC3 \xE2\x82";
      break;
    case 3:  // all the C0 controls
      for (char c = 1; c < 32; ++c) text += c;
      break;
    case 4:  // Unicode line and paragraph separators, NEL written both ways
      text +=
          "one\xE2\x80\xA8two\xE2\x80\xA9three\xC2\x85"
          "four\x85"
          "five";
      break;
    case 5:
      text += std::string(130, '\n');
      break;
    case 6:  // a colon and a caret mark among the garbage
      text += "RG: ~ :";
      for (int i = 0; i < 60; ++i) text += nonNul();
      break;
    default:  // as many random bytes as fit
      while (text.size() < kMaxChatChars) text += nonNul();
      break;
  }
  if (text.size() > kMaxChatChars) text.resize(kMaxChatChars);
  return text;
}
