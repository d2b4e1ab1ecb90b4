/*
 * Tests the navigation readers (LoadAptDat in its 'B' and 'O' modes, LoadNavDat, LoadFixDat) and
 * the InDataWindow box test against small files placed through TempWorkDir under the name each
 * reader opens. The readers fill the shared global StationData, so each test first calls
 * ResetStation to set the airport code and the reference point that the window is centred on, then
 * reads, then checks counts, array slots and the reference point. Failures are expected as
 * ListIndexError or ConversionError exceptions, and the tests also pin down what was stored before
 * the throw.
 */
#include "navdata/navdata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mplink/mpdata.h"
#include "navdata/workdir.h"
#include "rtl/errors.h"

namespace {

// RADAR_FIXTURE_DIR comes from the build; fixtures are copied into the work directory under the
// reader's file name.
const std::string kFixtures = std::string(RADAR_FIXTURE_DIR) + "/navdata/";

// The state the start-up leaves before the readers run.
void ResetStation(const std::string& icao, double refLon = 0.0, double refLat = 0.0) {
  // Assigning a default Rdata_letiste clears every count, array and field, including end flags and
  // screen positions a previous test left behind.
  StationData = Rdata_letiste{};
  StationData.Icao = icao;
  StationData.RefLon = refLon;
  StationData.RefLat = refLat;
}

// `end` follows every line, the last one included, so {"a", "b"} with "\r\n" gives "a\r\nb\r\n",
// and "\r" gives a file with no LF at all.
std::string Lines(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string text;
  for (const auto& l : lines) text += l + end;
  return text;
}

// Tokens after the row code: lat, lon, designator, heading 64.0, length 950, two placeholder
// fields, width 150, then trailing fields; width is the ninth token. The designator "xxx" makes
// the row a taxiway segment rather than a runway.
std::string Runway(const std::string& designator, const std::string& lat = "50.1",
                   const std::string& lon = "14.26") {
  return "10  " + lat + " " + lon + " " + designator +
         "  64.0  950 0000.0000 0000.0000  150 111111 01 0 0 0.25 0";
}

TEST(DataWindow, StrictBoxAroundTheReferencePoint) {
  // With the reference point at 14.5 E, 50.0 N, a point is inside only if it is strictly less than
  // 3 degrees of longitude and 2 degrees of latitude away: 17.5 is exactly 3 off and fails, while
  // 17.499 passes.
  ResetStation("LKPR", 14.5, 50.0);
  struct Case {
    double lon, lat;
    bool inside;
  } cases[] = {
      {14.5, 50.0, true},   {17.5, 50.0, false},    {11.5, 50.0, false},   {17.499, 50.0, true},
      {11.501, 50.0, true}, {14.5, 52.0, false},    {14.5, 48.0, false},   {14.5, 51.999, true},
      {14.5, 48.001, true}, {17.499, 51.999, true}, {-165.5, 50.0, false},
  };
  // The last case: longitudes do not wrap at 180 degrees.
  for (const auto& c : cases) {
    // The streamed coordinates name the failing case.
    EXPECT_EQ(InDataWindow(c.lon, c.lat), c.inside) << c.lon << " " << c.lat;
  }
  // Against the reference point as it stands, computed in doubles.
  ResetStation("LKPR", 14.265704, 50.106422);
  // 17.265704 is exactly 3 degrees off, so it is outside even when the reference point has no
  // round value.
  EXPECT_FALSE(InDataWindow(14.265704 + 3.0, 50.106422));
  EXPECT_FALSE(InDataWindow(14.265704, 50.106422 - 2.0));
  EXPECT_TRUE(InDataWindow(14.265704 + 2.9999, 50.106422 + 1.9999));
}

// A missing file is not an error: each reader returns quietly and leaves the reset values in
// place.
TEST(NavigationFiles, MissingFilesReadNothing) {
  TempWorkDir dir;
  ResetStation("LKPR", 14.5, 50.0);
  LoadAptDat('B');
  LoadAptDat('O');
  LoadNavDat();
  LoadFixDat();
  EXPECT_EQ(StationData.RunwayCount, 0);
  EXPECT_EQ(StationData.TaxiwayCount, 0);
  EXPECT_EQ(StationData.OtherAirportCount, 0);
  EXPECT_EQ(StationData.NavaidCount, 0);
  EXPECT_EQ(StationData.FixCount, 0);
  EXPECT_EQ(StationData.Elevation, 0.0);
  EXPECT_EQ(StationData.RefLon, 14.5);
}

TEST(LoadAptDatOwn, ReadsTheOwnBlockOnly) {
  TempWorkDir dir;
  dir.Copy(kFixtures + "own_airport.dat", "apt.dat");
  ResetStation("LKPR");
  LoadAptDat('B');
  const Rdata_letiste& sd = StationData;
  EXPECT_EQ(sd.Elevation, 1246.0);
  // The later tower row wins.
  EXPECT_EQ(sd.RefLat, 50.106422);
  EXPECT_EQ(sd.RefLon, 14.265704);
  // A heliport header does not end the block: its runway is taken as the own airport's.
  ASSERT_EQ(sd.RunwayCount, 3);
  // The array is sized ahead of the count, with 5 slots for 3 runways, so valid entries are
  // bounded by RunwayCount and not by size().
  EXPECT_EQ(sd.Runways.size(), 5u);
  EXPECT_EQ(sd.Runways[0].Designator, "06x");
  EXPECT_EQ(sd.Runways[1].Designator, "04x");
  EXPECT_EQ(sd.Runways[2].Designator, "H1x");
  const Rdata_draha& r = sd.Runways[0];
  EXPECT_EQ(r.Lat, 50.1);
  EXPECT_EQ(r.Lon, 14.26);
  EXPECT_EQ(r.Heading, 64.0);
  EXPECT_EQ(r.Length, 950.0);
  EXPECT_EQ(r.Width, 150.0);
  // A newly filled runway has all four end flags false.
  EXPECT_FALSE(r.DepartureEnd1 || r.DepartureEnd2 || r.ArrivalEnd1 || r.ArrivalEnd2);
  ASSERT_EQ(sd.TaxiwayCount, 1);
  // Ten taxiway slots hold one segment; only the count tells how many are valid.
  EXPECT_EQ(sd.Taxiways.size(), 10u);
  EXPECT_EQ(sd.Taxiways[0].Designator, "xxx");
  EXPECT_EQ(sd.Taxiways[0].Heading, 192.63);
  EXPECT_EQ(sd.Taxiways[0].Width, 50.0);
  // Nothing else is touched.
  EXPECT_EQ(sd.OtherAirportCount, 0);
}

TEST(LoadAptDatOwn, EdgeCases) {
  struct Want {
    int runways, taxiways;
    double elevation, refLat, refLon;
  };
  struct Case {
    const char* name;
    std::string icao;
    Want want;
    std::vector<std::string> lines;
  } cases[] = {
      {"header is never a runway or tower",
       "LKPR",
       {0, 0, 10.0, 0.0, 0.0},
       {"1 10 14 10 LKPR 10 14"}},
      {"lower-case code does not match",
       "lkpr",
       {0, 0, 0.0, 0.0, 0.0},
       {"1 1246 1 0 LKPR", Runway("06x"), "14 50.1 14.2 0 0 T"}},
      {"taxiway segments only",
       "LKPR",
       {0, 2, 1246.0, 0.0, 0.0},
       {"1 1246 1 0 LKPR", Runway("xxx"), Runway("xxx")}},
      {"no tower leaves the reference point",
       "LKPR",
       {1, 0, 1246.0, 0.0, 0.0},
       {"1 1246 1 0 LKPR", Runway("06x")}},
      {"code absent: whole file, nothing stored",
       "LKMT",
       {0, 0, 0.0, 0.0, 0.0},
       {"1 1246 1 0 LKPR", Runway("06x"), "14 50.1 14.2 0 0 T", "99"}},
      {"quoted and empty quoted tokens",
       "LK PR",
       {1, 0, 300.0, 50.2, 14.3},
       {"\"1\" 300 \"\" 1 0 \"LK PR\"", "10 \"\" 50.1 14.26 \"0 6\" 64 950 0 0 150",
        "\"14\" 50.2 14.3"}},
      {"six runways and eleven taxiway segments grow the arrays",
       "LKPR",
       {6, 11, 1246.0, 0.0, 0.0},
       {"1 1246 1 0 LKPR", Runway("01x"), Runway("02x"), Runway("03x"), Runway("04x"),
        Runway("05x"), Runway("06x"), Runway("xxx"), Runway("xxx"), Runway("xxx"), Runway("xxx"),
        Runway("xxx"), Runway("xxx"), Runway("xxx"), Runway("xxx"), Runway("xxx"), Runway("xxx"),
        Runway("xxx")}},
  };
  // Each case gets a fresh file and reset, so no case sees another's entries.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempWorkDir dir;
    dir.Write("apt.dat", Lines(c.lines));
    ResetStation(c.icao);
    LoadAptDat('B');
    EXPECT_EQ(StationData.RunwayCount, c.want.runways);
    EXPECT_EQ(StationData.TaxiwayCount, c.want.taxiways);
    EXPECT_EQ(StationData.Elevation, c.want.elevation);
    EXPECT_EQ(StationData.RefLat, c.want.refLat);
    EXPECT_EQ(StationData.RefLon, c.want.refLon);
  }
  // These are checked after the loop, so they come from the last case: six runways leave 10 runway
  // slots and eleven segments leave 20 taxiway slots.
  EXPECT_EQ(StationData.Runways.size(), 10u);
  EXPECT_EQ(StationData.Taxiways.size(), 20u);
}

TEST(LoadAptDatOwn, QuotedDesignatorKeepsItsBlank) {
  TempWorkDir dir;
  dir.Write("apt.dat", "1 300 1 0 LKPR\n10 50.1 14.26 \"0 6\" 64 950 0 0 150\n");
  ResetStation("LKPR");
  LoadAptDat('B');
  ASSERT_EQ(StationData.RunwayCount, 1);
  // The quoted designator reaches the field as one token, blank included.
  EXPECT_EQ(StationData.Runways[0].Designator, "0 6");
}

TEST(LoadAptDatOwn, ReusedEntriesKeepTheirEndFlags) {
  TempWorkDir dir;
  dir.Write("apt.dat", Lines({"1 1246 1 0 LKPR", Runway("06x"), Runway("12x")}));
  ResetStation("LKPR");
  LoadAptDat('B');
  StationData.Runways[0].DepartureEnd2 = true;
  StationData.Runways[0].ArrivalEnd2 = true;
  // Setting only the count to zero makes the second read refill slots 0 and 1 in place.
  StationData.RunwayCount = 0;
  LoadAptDat('B');
  EXPECT_EQ(StationData.RunwayCount, 2);
  // The refill rewrites the row data but not the end flags, so the flags set above survive; only a
  // reset clears them.
  EXPECT_TRUE(StationData.Runways[0].DepartureEnd2);
  EXPECT_TRUE(StationData.Runways[0].ArrivalEnd2);
  EXPECT_FALSE(StationData.Runways[1].DepartureEnd2);
}

// Each file is read in both modes in turn: 'B' moves the reference point to the tower row, and 'O'
// then centres its window there, so NEAR at 14.4 E, 50.5 N is inside.
TEST(LoadAptDat, LineEndsAndBlanksDoNotMatter) {
  const std::vector<std::string> lines = {"1 1246 1 0 LKPR Praha", Runway("06x"),
                                          Runway("xxx"),           "14 50.106422 14.265704 50 0 T",
                                          "1 500 0 0 NEAR near",   Runway("09x", "50.5", "14.4")};
  std::vector<std::string> spaced;
  for (const auto& l : lines) {
    std::string s = "  \t";
    // Every blank becomes " \t  ", so a tokenizer that split on single blanks would see empty
    // tokens.
    for (char c : l) s += c == ' ' ? std::string(" \t  ") : std::string(1, c);
    spaced.push_back(s + " \t");
  }
  struct Variant {
    const char* name;
    std::string content;
  } variants[] = {
      {"LF", Lines(lines)},
      {"CR", Lines(lines, "\r")},
      {"CR LF", Lines(lines, "\r\n")},
      {"tabs and runs of blanks, blank lines", Lines(spaced, "\n   \t\n")},
  };
  for (const auto& v : variants) {
    SCOPED_TRACE(v.name);
    TempWorkDir dir;
    dir.Write("apt.dat", v.content);
    ResetStation("LKPR");
    LoadAptDat('B');
    LoadAptDat('O');
    EXPECT_EQ(StationData.Elevation, 1246.0);
    EXPECT_EQ(StationData.RunwayCount, 1);
    EXPECT_EQ(StationData.TaxiwayCount, 1);
    EXPECT_EQ(StationData.Runways[0].Width, 150.0);
    EXPECT_EQ(StationData.RefLon, 14.265704);
    // The own LKPR block lies inside the window too, yet only NEAR is counted.
    ASSERT_EQ(StationData.OtherAirportCount, 1);
    EXPECT_EQ(StationData.OtherAirports[0].Ident, "NEAR");
    // The neighbour's position comes from the runway row after its header, not from the header.
    EXPECT_EQ(StationData.OtherAirports[0].Lon, 14.4);
  }
}

// An error stops the reader at its row; what was completed before stays counted.
TEST(LoadAptDatOwn, BadRowsStopTheReader) {
  struct Case {
    const char* name;
    std::string badRow;
    bool listIndex;  // else a conversion error
  } cases[] = {
      {"runway row with 8 tokens", "10 50.1 14.26 12x 64 950 0 0", true},
      {"runway row with 3 tokens", "10 50.1 14.26", true},
      {"bad latitude", "10 50,1 14.26 12x 64 950 0 0 150", false},
      {"bad width", "10 50.1 14.26 12x 64 950 0 0 wide", false},
      {"tower row with 2 tokens", "14 50.1", true},
      {"bad tower longitude", "14 50.1 east", false},
      {"next header with 4 tokens", "1 300 0 0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempWorkDir dir;
    dir.Write("apt.dat", Lines({"1 1246 1 0 LKPR", Runway("06x"), Runway("xxx"), c.badRow,
                                Runway("04x"), "14 50.2 14.3 0 0 T"}));
    ResetStation("LKPR");
    if (c.listIndex) {
      EXPECT_THROW(LoadAptDat('B'), ListIndexError);
    } else {
      EXPECT_THROW(LoadAptDat('B'), ConversionError);
    }
    // The bad row sits after 06x and one taxiway segment and before 04x and a tower row; the
    // counts of one and the untouched RefLon show that nothing after it was read.
    EXPECT_EQ(StationData.RunwayCount, 1);
    EXPECT_EQ(StationData.TaxiwayCount, 1);
    EXPECT_EQ(StationData.Runways[0].Designator, "06x");
    EXPECT_NE(StationData.RefLon, 14.3);
  }
  // The own header's elevation, and every header before it, is examined too.
  TempWorkDir dir;
  // A bad elevation in the own header throws before any runway is stored.
  dir.Write("apt.dat", "1 high 1 0 LKPR\n" + Runway("06x") + "\n");
  ResetStation("LKPR");
  EXPECT_THROW(LoadAptDat('B'), ConversionError);
  EXPECT_EQ(StationData.RunwayCount, 0);
  // A four-token header before the own block throws, so headers that do not match are split and
  // their code token read too.
  dir.Write("apt.dat", "1 300 0 0\n1 1246 1 0 LKPR\n");
  EXPECT_THROW(LoadAptDat('B'), ListIndexError);
}

TEST(LoadAptDatOther, NeighboursInsideTheWindow) {
  TempWorkDir dir;
  dir.Copy(kFixtures + "neighbours.dat", "apt.dat");
  ResetStation("LKPR", 14.5, 50.0);
  LoadAptDat('O');
  const Rdata_letiste& sd = StationData;
  // Three neighbours in file order come from the fixture; the expected WEST latitude 48.001 lies
  // just inside the 2-degree limit.
  ASSERT_EQ(sd.OtherAirportCount, 3);
  EXPECT_EQ(sd.OtherAirports[0].Ident, "NEAR");
  EXPECT_EQ(sd.OtherAirports[0].Lat, 50.5);
  EXPECT_EQ(sd.OtherAirports[0].Lon, 14.4);
  EXPECT_EQ(sd.OtherAirports[1].Ident, "ABCDEFGHIJ");
  EXPECT_EQ(sd.OtherAirports[1].Lon, 13.0);
  EXPECT_EQ(sd.OtherAirports[2].Ident, "WEST");
  EXPECT_EQ(sd.OtherAirports[2].Lat, 48.001);
  // The own block is not read in this mode.
  EXPECT_EQ(sd.RunwayCount, 0);
  EXPECT_EQ(sd.RefLat, 50.0);
}

// 300 neighbours all sit on the reference point, so only the count limit stops them.
TEST(LoadAptDatOther, StopsCountingAt254) {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) {
    lines.push_back("1 500 0 0 A" + std::to_string(i) + " inside");
    lines.push_back(Runway("09x", "50.0", "14.5"));
  }
  TempWorkDir dir;
  dir.Write("apt.dat", Lines(lines));
  ResetStation("LKPR", 14.5, 50.0);
  LoadAptDat('O');
  EXPECT_EQ(StationData.OtherAirportCount, 254);
  EXPECT_EQ(StationData.OtherAirports[253].Ident, "A253");
  // Airports past the limit keep overwriting slot 254: A254 through A298 are written there and
  // replaced, leaving A299, and slot 255 stays empty.
  EXPECT_EQ(StationData.OtherAirports[254].Ident, "A299");  // the pending entry
  EXPECT_EQ(StationData.OtherAirports[255].Ident, "");
}

TEST(LoadAptDatOther, BadRowsStopTheReader) {
  struct Case {
    const char* name;
    std::string badRow;
    bool listIndex;
  } cases[] = {
      {"armed runway row with 2 tokens", "10 50.0", true},
      {"armed runway row with a bad longitude", "10 50.0 14,5 09x", false},
      {"header with 4 tokens", "1 500 0 0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempWorkDir dir;
    // A runway row is read only after a header; the extra header BAD makes the bad row the one
    // that is read.
    std::string bad = c.badRow.starts_with("10") ? "1 500 0 0 BAD\n" + c.badRow : c.badRow;
    dir.Write("apt.dat", Lines({"1 500 0 0 GOOD", Runway("09x", "50.0", "14.5"), bad,
                                "1 500 0 0 LATE", Runway("09x", "50.0", "14.5")}));
    ResetStation("LKPR", 14.5, 50.0);
    if (c.listIndex) {
      EXPECT_THROW(LoadAptDat('O'), ListIndexError);
    } else {
      EXPECT_THROW(LoadAptDat('O'), ConversionError);
    }
    // Only GOOD was completed before the throw; LATE is never reached.
    ASSERT_EQ(StationData.OtherAirportCount, 1);
    EXPECT_EQ(StationData.OtherAirports[0].Ident, "GOOD");
  }
}

TEST(LoadNavDat, TakesTheSevenCodesInsideTheWindow) {
  TempWorkDir dir;
  dir.Copy(kFixtures + "navaids.dat", "nav.dat");
  ResetStation("LKPR", 14.5, 50.0);
  LoadNavDat();
  struct Expected {
    int32_t code;
    const char* ident;
    double lat, lon;
  } expected[] = {
      {2, "NDB", 50.1, 14.4},  {3, "VOR", 50.2, 14.3},  {7, "----", 50.3, 14.2},
      {8, "----", 49.9, 14.6}, {9, "----", 49.8, 14.7}, {12, "TVLDMEIDEN", 50.4, 14.1},
      {13, "SAD", 49.7, 14.8},
  };
  // The seven type codes expected below are kept in file order, and every other entry in the
  // fixture is left out.
  ASSERT_EQ(StationData.NavaidCount, 7);
  for (int i = 0; i < 7; ++i) {
    const Rdata_ndbs& n = StationData.Navaids[i];
    EXPECT_EQ(n.TypeCode, expected[i].code) << i;
    EXPECT_EQ(n.Ident, expected[i].ident) << i;
    EXPECT_EQ(n.Lat, expected[i].lat) << i;
    EXPECT_EQ(n.Lon, expected[i].lon) << i;
  }
}

TEST(LoadNavDat, StopsCountingAt511AndReusesTheLastSlot) {
  std::vector<std::string> lines;
  for (int i = 0; i < 600; ++i) {
    lines.push_back("2  50.0 14.5 581 330 25 0.0 N" + std::to_string(i) + " NAME");
  }
  TempWorkDir dir;
  dir.Write("nav.dat", Lines(lines));
  ResetStation("LKPR", 14.5, 50.0);
  LoadNavDat();
  EXPECT_EQ(StationData.NavaidCount, 511);
  EXPECT_EQ(StationData.Navaids[0].Ident, "N0");
  EXPECT_EQ(StationData.Navaids[510].Ident, "N510");
  // As with airports, slot 511 is rewritten by each later navaid, so it ends with the 600th, N599,
  // while the count stays at 511.
  EXPECT_EQ(StationData.Navaids[511].Ident, "N599");
}

TEST(LoadNavDat, BadRowsStopTheReader) {
  struct Case {
    const char* name;
    std::string row;
    // With a throw only FIRST is stored; without one, FIRST and LAST are stored and the bad row
    // adds nothing.
    int thrown;  // 0 none, 1 list index, 2 conversion
  } cases[] = {
      {"taken row with 2 tokens", "3 50.0", 1},
      {"taken row inside with 7 tokens", "3 50.0 14.5 1 2 3 4", 1},
      {"taken row outside with 7 tokens", "3 40.0 14.5 1 2 3 4", 0},
      {"bad coordinate far outside", "3 north 99.9 1 2 3 4 X", 2},
      {"ignored code with garbage", "4 north", 0},
      {"header line", "810 Version - garbage", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempWorkDir dir;
    dir.Write("nav.dat", Lines({"2 50.0 14.5 1 2 3 4 FIRST", c.row, "2 50.0 14.5 1 2 3 4 LAST"}));
    ResetStation("LKPR", 14.5, 50.0);
    if (c.thrown == 1) {
      EXPECT_THROW(LoadNavDat(), ListIndexError);
    } else if (c.thrown == 2) {
      EXPECT_THROW(LoadNavDat(), ConversionError);
    } else {
      EXPECT_NO_THROW(LoadNavDat());
    }
    EXPECT_EQ(StationData.NavaidCount, c.thrown ? 1 : 2);
    EXPECT_EQ(StationData.Navaids[0].Ident, "FIRST");
  }
}

TEST(LoadFixDat, ThreeTokenLinesInsideTheWindow) {
  TempWorkDir dir;
  dir.Copy(kFixtures + "fixes.dat", "fix.dat");
  ResetStation("LKPR", 14.5, 50.0);
  // Set up after the reset, this mimics a fix kept from an earlier load.
  StationData.Fixes.resize(1);
  StationData.Fixes[0].Important = true;  // left by an earlier start
  StationData.Fixes[0].ScreenX = 7;
  LoadFixDat();
  const char* idents[] = {"ALPHA", "INSIDE", "TWELVECHAR", "ALPHA"};
  ASSERT_EQ(StationData.FixCount, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(StationData.Fixes[i].Ident, idents[i]);
    // Every fix read gets Important cleared, even in a slot that had it set.
    EXPECT_FALSE(StationData.Fixes[i].Important);
  }
  EXPECT_EQ(StationData.Fixes[0].Lat, 50.1);
  EXPECT_EQ(StationData.Fixes[0].Lon, 14.4);
  // The reader does not write ScreenX, so it keeps 7.
  EXPECT_EQ(StationData.Fixes[0].ScreenX, 7);  // the radar's, not the reader's
  EXPECT_EQ(StationData.Fixes[1].Lat, 51.999);
}

// Only three-token lines grow the array, 20 slots at a time, and this happens before the window
// test. With 20 inside fixes plus one outside, the 21st line finds all 20 slots used and grows the
// array to 40 even though the point is then rejected; 45 inside need 60 slots.
TEST(LoadFixDat, GrowsBy20BeforeTheWindowTest) {
  struct Case {
    int inside, outsideAfter;
    size_t length;
  } cases[] = {{45, 0, 60}, {20, 0, 20}, {20, 1, 40}, {0, 3, 20}, {0, 0, 0}};
  for (const auto& c : cases) {
    std::vector<std::string> lines = {"I", "600 Version"};
    for (int i = 0; i < c.inside; ++i) lines.push_back("50.0 14.5 F" + std::to_string(i));
    for (int i = 0; i < c.outsideAfter; ++i) lines.push_back("10.0 10.0 OUT");
    lines.push_back("99");
    TempWorkDir dir;
    dir.Write("fix.dat", Lines(lines));
    ResetStation("LKPR", 14.5, 50.0);
    LoadFixDat();
    EXPECT_EQ(StationData.FixCount, c.inside);
    EXPECT_EQ(StationData.Fixes.size(), c.length) << c.inside << " " << c.outsideAfter;
  }
}

TEST(LoadFixDat, BadNumbersStopTheReader) {
  struct Case {
    std::string row;
    bool thrown;
  } cases[] = {
      {"5O.0 14.5 BAD", true},  {"50.0 14.5.1 BAD", true}, {"10.0 east FAR", true},
      {"50.0 14.5 A B", false}, {"north east", false},
  };
  for (const auto& c : cases) {
    TempWorkDir dir;
    dir.Write("fix.dat", Lines({"50.0 14.5 FIRST", c.row, "50.0 14.5 LAST"}));
    ResetStation("LKPR", 14.5, 50.0);
    if (c.thrown) {
      EXPECT_THROW(LoadFixDat(), ConversionError) << c.row;
    } else {
      EXPECT_NO_THROW(LoadFixDat()) << c.row;
    }
    EXPECT_EQ(StationData.FixCount, c.thrown ? 1 : 2) << c.row;
    EXPECT_EQ(StationData.Fixes[0].Ident, "FIRST");
  }
}

}  // namespace
