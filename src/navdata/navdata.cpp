/*
 * Reads the blank-separated rows of apt.dat, nav.dat and fix.dat into StationData, taking each
 * row's first token as its code before splitting the rest. LoadAptDat('B') fills the own airport
 * and sets RefLat and RefLon from its code 14 row. Every other reader keeps only points inside the
 * box InDataWindow builds around that reference, so the own airport has to be read first. Each
 * reader appends after the counts already in StationData.
 */
#include "navdata/navdata.h"

#include <string>
#include <vector>

#include "mplink/mpdata.h"
#include "rtl/conv.h"
#include "rtl/strsplit.h"
#include "rtl/textfile.h"

namespace {

constexpr size_t kIdentLength = 10;
constexpr int32_t kMaxOtherAirports = 254;
constexpr int32_t kMaxNavaids = 511;

// An identifier longer than ten characters keeps its first ten; a shorter one stays whole.
std::string Ident(const std::string& token) { return token.substr(0, kIdentLength); }

// The arrays grow only when full, and then by a fixed step; they never shrink.
template <typename T>
void EnsureFreeEntry(std::vector<T>& array, int32_t count, int32_t step) {
  // Example with step 5: size 5 and count 5 grows to 10; size 5 and count 4 stays, since slot 4 is
  // free.
  if (static_cast<int64_t>(array.size()) <= count) array.resize(static_cast<size_t>(count + step));
}

double Number(const std::vector<std::string>& tokens, size_t index) {
  return StrToFloat(TokenAt(tokens, index));
}

// Fills the entry at the count index field by field, so that an error part-way leaves it
// uncounted.
void ReadSegment(const std::vector<std::string>& tokens, std::vector<Rdata_draha>& array,
                 int32_t& count, int32_t step) {
  EnsureFreeEntry(array, count, step);
  Rdata_draha& entry = array[static_cast<size_t>(count)];
  // Token 3 is the designator, 1 and 2 latitude and longitude, 4 heading, 5 length and 8 width.
  entry.Designator = TokenAt(tokens, 3);
  entry.Lat = Number(tokens, 1);
  entry.Lon = Number(tokens, 2);
  entry.Heading = Number(tokens, 4);
  entry.Length = Number(tokens, 5);
  entry.Width = Number(tokens, 8);
  ++count;
}

void LoadOwnAirport(TextFileReader& file) {
  Rdata_letiste& sd = StationData;
  bool found = false;
  bool ended = false;
  std::string_view line;
  std::string scratch;
  while (!ended && file.ReadLine(line)) {
    // Most rows are of codes this reader never looks at: classify before cutting the line.
    const std::string_view code = FirstBlankToken(line, scratch);
    if (code == "1") {
      std::vector<std::string> tokens = SplitBlankTokens(line);
      // A second code 1 row after the own airport closes its block, and the loop stops after this
      // row.
      if (found) ended = true;
      if (TokenAt(tokens, 4) == sd.Icao) {
        found = true;
        sd.Elevation = Number(tokens, 1);
      }
    } else if (found && code == "10") {
      std::vector<std::string> tokens = SplitBlankTokens(line);
      // A designator of "xxx" marks a taxiway segment; any other marks a runway, which grows in
      // steps of 5 entries rather than 10.
      if (TokenAt(tokens, 3) == "xxx") {
        ReadSegment(tokens, sd.Taxiways, sd.TaxiwayCount, 10);
      } else {
        ReadSegment(tokens, sd.Runways, sd.RunwayCount, 5);
      }
    } else if (found && code == "14") {
      std::vector<std::string> tokens = SplitBlankTokens(line);
      sd.RefLat = Number(tokens, 1);
      sd.RefLon = Number(tokens, 2);
    }
  }
}

void LoadOtherAirports(TextFileReader& file) {
  Rdata_letiste& sd = StationData;
  bool armed = false;
  std::string_view line;
  std::string scratch;
  while (file.ReadLine(line)) {
    const std::string_view code = FirstBlankToken(line, scratch);
    if (code == "1") {
      std::vector<std::string> tokens = SplitBlankTokens(line);
      const std::string& icao = TokenAt(tokens, 4);
      // Only the first code 10 row after each header is looked at, because armed is cleared below.
      armed = icao != sd.Icao;
      // The pending entry: counted only once its first runway lies inside the window.
      sd.OtherAirports[sd.OtherAirportCount].Ident = Ident(icao);
    } else if (armed && code == "10") {
      armed = false;
      std::vector<std::string> tokens = SplitBlankTokens(line);
      double lat = Number(tokens, 1);
      double lon = Number(tokens, 2);
      // Once 254 airports are counted, later ones are dropped even inside the window, though their
      // ident still lands in the pending slot.
      if (InDataWindow(lon, lat) && sd.OtherAirportCount < kMaxOtherAirports) {
        Rdata_ostatniletiste& entry = sd.OtherAirports[sd.OtherAirportCount];
        entry.Lon = lon;
        entry.Lat = lat;
        ++sd.OtherAirportCount;
      }
    }
  }
}

bool IsNavaidCode(std::string_view code) {
  return code == "2" || code == "3" || code == "7" || code == "8" || code == "9" || code == "12" ||
         code == "13";
}

}  // namespace

// The bounds are strict: with RefLon 14, longitudes 11 and 17 both fall outside.
bool InDataWindow(double lon, double lat) {
  const double refLon = StationData.RefLon;
  const double refLat = StationData.RefLat;
  return refLon - 3.0 < lon && lon < refLon + 3.0 && refLat - 2.0 < lat && lat < refLat + 2.0;
}

void LoadAptDat(char mode) {
  // Any mode but 'B' or 'O' returns without opening the file.
  if (mode != 'B' && mode != 'O') return;
  TextFileReader file;
  if (!file.Open("./apt.dat")) return;
  if (mode == 'B') {
    LoadOwnAirport(file);
  } else {
    LoadOtherAirports(file);
  }
}

void LoadNavDat() {
  TextFileReader file;
  if (!file.Open("./nav.dat")) return;
  Rdata_letiste& sd = StationData;
  std::string_view line;
  std::string scratch;
  while (file.ReadLine(line)) {
    const std::string_view code = FirstBlankToken(line, scratch);
    // Only the navaid row codes are split; every other row is skipped unread.
    if (!IsNavaidCode(code)) continue;
    std::vector<std::string> tokens = SplitBlankTokens(line);
    double lat = Number(tokens, 1);
    double lon = Number(tokens, 2);
    if (!InDataWindow(lon, lat)) continue;
    // Past the limit the last slot keeps being overwritten and is never counted.
    Rdata_ndbs& entry = sd.Navaids[sd.NavaidCount];
    entry.TypeCode = StrToInt(code);
    entry.Lat = lat;
    entry.Lon = lon;
    // Token 7 holds the identifier.
    entry.Ident = Ident(TokenAt(tokens, 7));
    if (sd.NavaidCount < kMaxNavaids) ++sd.NavaidCount;
  }
}

void LoadFixDat() {
  TextFileReader file;
  if (!file.Open("./fix.dat")) return;
  Rdata_letiste& sd = StationData;
  std::string_view line;
  while (file.ReadLine(line)) {
    std::vector<std::string> tokens = SplitBlankTokens(line);
    // Only rows of exactly three tokens (latitude, longitude, ident) are fixes; headers and blank
    // lines fall out here.
    if (tokens.size() != 3) continue;
    EnsureFreeEntry(sd.Fixes, sd.FixCount, 20);
    double lat = StrToFloat(tokens[0]);
    double lon = StrToFloat(tokens[1]);
    if (!InDataWindow(lon, lat)) continue;
    Rdata_ostatniletiste& entry = sd.Fixes[static_cast<size_t>(sd.FixCount)];
    entry.Lon = lon;
    entry.Lat = lat;
    entry.Ident = Ident(tokens[2]);
    // Every fix starts unmarked; nothing in this reader sets Important.
    entry.Important = false;
    ++sd.FixCount;
  }
}
