// The readers on the real data of the LKPR region that the repository ships.
#include <gtest/gtest.h>

#include <string>

#include "mplink/mpdata.h"
#include "navdata/navdata.h"
#include "navdata/workdir.h"

namespace {

// Each test gets a fresh working directory holding writable copies of the three samples and a
// reset table naming LKPR as the own airport.
class SampleData : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"apt.dat", "nav.dat", "fix.dat"}) {
      dir_.Copy(std::string(RADAR_SAMPLE_DIR) + "/" + name, name);
    }
    StationData = Rdata_letiste{};
    StationData.Icao = "LKPR";
  }

  // Constructed with the fixture, before SetUp, and entered at once. Its destruction after the
  // test restores the previous working directory and removes the copies.
  TempWorkDir dir_;
};

TEST_F(SampleData, WholeStartUpReading) {
  Rdata_letiste& sd = StationData;
  // The 'B' pass fills the own airport: elevation, reference point, runways and taxiways.
  LoadAptDat('B');
  EXPECT_EQ(sd.Elevation, 1246.0);
  EXPECT_EQ(sd.RefLat, 50.106422);
  EXPECT_EQ(sd.RefLon, 14.265704);
  ASSERT_EQ(sd.RunwayCount, 3);
  EXPECT_EQ(sd.Runways[0].Designator, "06x");
  EXPECT_EQ(sd.Runways[0].Lat, 50.10887942);
  EXPECT_EQ(sd.Runways[0].Lon, 14.24985041);
  EXPECT_EQ(sd.Runways[0].Heading, 64.92);
  EXPECT_EQ(sd.Runways[0].Length, 12156.0);
  EXPECT_EQ(sd.Runways[0].Width, 148.0);
  EXPECT_EQ(sd.Runways[1].Designator, "12x");
  EXPECT_EQ(sd.Runways[2].Designator, "04x");
  EXPECT_EQ(sd.TaxiwayCount, 252);
  for (int i = 0; i < sd.TaxiwayCount; ++i) {
    EXPECT_EQ(sd.Taxiways[i].Designator, "xxx");
    EXPECT_TRUE(InDataWindow(sd.Taxiways[i].Lon, sd.Taxiways[i].Lat));
  }

  // Runs after 'B', in start-up order, and must leave LKPR itself out of the neighbour list.
  LoadAptDat('O');
  // The reference counts come from an independent pass over the files.
  EXPECT_EQ(sd.OtherAirportCount, 174);
  for (int i = 0; i < sd.OtherAirportCount; ++i) {
    const Rdata_ostatniletiste& a = sd.OtherAirports[i];
    EXPECT_NE(a.Ident, "LKPR");
    EXPECT_TRUE(InDataWindow(a.Lon, a.Lat)) << a.Ident;
  }
  EXPECT_EQ(sd.OtherAirports[sd.OtherAirportCount - 1].Ident, "LKZN");

  LoadNavDat();
  EXPECT_EQ(sd.NavaidCount, 184);
  // Sized 14 so that codes 2 to 13 index it. The ASSERT comes before the increment, so an
  // out-of-range code stops the test before writing past the array.
  int perCode[14] = {};
  for (int i = 0; i < sd.NavaidCount; ++i) {
    const Rdata_ndbs& n = sd.Navaids[i];
    EXPECT_TRUE(InDataWindow(n.Lon, n.Lat)) << n.Ident;
    ASSERT_TRUE(n.TypeCode >= 2 && n.TypeCode <= 13) << n.TypeCode;
    ++perCode[n.TypeCode];
    EXPECT_FALSE(n.Ident.empty());
  }
  // These six counts sum to 184, the whole NavaidCount, so no other code occurs in this region.
  EXPECT_EQ(perCode[2], 49);
  EXPECT_EQ(perCode[3], 26);
  EXPECT_EQ(perCode[7], 22);
  EXPECT_EQ(perCode[8], 25);
  EXPECT_EQ(perCode[12], 44);
  EXPECT_EQ(perCode[13], 18);

  LoadFixDat();
  EXPECT_EQ(sd.FixCount, 1038);
  EXPECT_GE(sd.Fixes.size(), static_cast<size_t>(sd.FixCount));
  // The fix vector grows in steps of twenty: 1038 fixes mean a size of at least 1040.
  EXPECT_EQ(sd.Fixes.size() % 20, 0u);
  for (int i = 0; i < sd.FixCount; ++i) {
    const Rdata_ostatniletiste& f = sd.Fixes[i];
    EXPECT_TRUE(InDataWindow(f.Lon, f.Lat)) << f.Ident;
    EXPECT_FALSE(f.Important);
    EXPECT_LE(f.Ident.size(), 10u);
  }
}

}  // namespace
