/*
 * Tests the text file that stores the five view presets and the important-fix marks as key=value
 * lines. Each test starts from the default presets and a station with four fixes, ARTUP at both
 * index 0 and 2, BAVOX at 1 and VLM at 3. A test writes a file into a temporary directory and then
 * calls LoadViews, or calls SaveViews and reads the text back. The cases cover the exact saved
 * text, a full round trip, how keys and values are parsed, which lines are ignored, which scales
 * are rejected, what an error leaves behind, and random input.
 */
#include "radar/viewfile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "navdata/workdir.h"
#include "radar/views.h"
#include "rtl/errors.h"

namespace {

// The start-up state before the file is read: defaults, no switch set, fixes unmarked.
class ViewFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every view is cleared before the defaults are applied, so a field that SetDefaultViews does
    // not set cannot carry over from an earlier test.
    for (auto& v : Views) v = view{};
    SetDefaultViews();
    StationData = Rdata_letiste{};
    // The duplicate ARTUP shows that a FIX line marks every fix with that name, not only the
    // first.
    for (const char* ident : {"ARTUP", "BAVOX", "ARTUP", "VLM"}) AddFix(ident);
  }
  // Clears the fixes and marks so they do not leak into the next test.
  void TearDown() override { StationData = Rdata_letiste{}; }

  static void AddFix(const std::string& ident) {
    // Resizing to 20 again keeps the entries already added, so the table holds up to 20 fixes.
    // FixCount counts the ones in use.
    StationData.Fixes.resize(20);
    // The post-increment writes to the slot at the old count, then counts it.
    StationData.Fixes[static_cast<size_t>(StationData.FixCount++)].Ident = ident;
  }
  static bool Marked(int i) { return StationData.Fixes[static_cast<size_t>(i)].Important; }

  std::string Load(const std::string& content) {
    dir_.Write("LKPR.txt", content);
    LoadViews(dir_.File("LKPR.txt"));
    return content;
  }

  TempWorkDir dir_{false};
};

// Only preset 3's marker switch and fixes 1 and 2 differ from the start state. Everything else
// shows how the defaults are written.
TEST_F(ViewFile, SavesTheDefaultsInItsFormat) {
  Views[3].ShowMarkers = true;
  StationData.Fixes[1].Important = true;
  StationData.Fixes[2].Important = true;
  SaveViews(dir_.File("LKPR.txt"));
  // Index 0 is empty because the presets are numbered 1 to 5.
  const char* scales[] = {"", "0.200000", "0.080000", "0.030000", "0.005000", "0.002000"};
  std::string expected;
  for (int n = 1; n <= 5; ++n) {
    std::string d = "Disp" + std::to_string(n);
    // Each preset is written as ten lines in a fixed key order. Numbers have six decimals and
    // switches are T or F.
    expected += d + "X=0.000000\n" + d + "Y=0.000000\n" + d + "scX=" + scales[n] + "\n" + d +
                "scY=" + scales[n] + "\n" + d + "dst=F\n" + d + "fix=F\n" + d +
                "mkr=" + (n == 3 ? "T" : "F") + "\n" + d + "nav=F\n" + d + "oa=F\n" + d + "imp=F\n";
  }
  // FIX lines follow the table order of the marked fixes, so BAVOX at index 1 comes before ARTUP
  // at index 2.
  expected += "FIX=BAVOX\nFIX=ARTUP\n";
  EXPECT_EQ(dir_.Read("LKPR.txt"), expected);
}

TEST_F(ViewFile, RoundTripOfAllPresetsAndImportantFixes) {
  for (int n = 1; n <= 5; ++n) {
    view& v = Views[n];
    v.PanX = -12.25 * n;
    // 3.000001 times n has more digits than six decimals can hold, so PanY and the scales are
    // compared within half a unit of the sixth decimal.
    v.PanY = 3.000001 * n;
    v.ScaleX = 0.0125 * n;
    v.ScaleY = 0.5 / n;
    // The bit tests give each preset a different mix of switches, so a swapped key or preset would
    // show.
    v.ShowRings = n & 1;
    v.ShowOtherAirports = n & 2;
    v.ShowNavaids = n & 4;
    v.ShowMarkers = n == 2 || n == 5;
    v.ShowFixes = n >= 3;
    v.OnlyImportantFixes = n == 4;
  }
  StationData.Fixes[0].Important = true;  // one of the two ARTUP
  StationData.Fixes[3].Important = true;
  SaveViews(dir_.File("LKPR.txt"));
  view saved[6];
  for (int n = 1; n <= 5; ++n) saved[n] = Views[n];

  // A restart: defaults, layer switches carried over, the fix reader clears the marks.
  SetDefaultViews();
  // Inverting the marker switch means the test only passes if the file sets it back.
  for (int n = 1; n <= 5; ++n) Views[n].ShowMarkers = !saved[n].ShowMarkers;
  for (auto& f : StationData.Fixes) f.Important = false;
  LoadViews(dir_.File("LKPR.txt"));
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const view& v = Views[n];
    EXPECT_DOUBLE_EQ(v.PanX, saved[n].PanX);
    EXPECT_NEAR(v.PanY, saved[n].PanY, 5e-7);
    EXPECT_NEAR(v.ScaleX, saved[n].ScaleX, 5e-7);
    EXPECT_NEAR(v.ScaleY, saved[n].ScaleY, 5e-7);
    EXPECT_EQ(v.ShowRings, saved[n].ShowRings);
    EXPECT_EQ(v.ShowOtherAirports, saved[n].ShowOtherAirports);
    EXPECT_EQ(v.ShowNavaids, saved[n].ShowNavaids);
    EXPECT_EQ(v.ShowMarkers, saved[n].ShowMarkers);
    EXPECT_EQ(v.ShowFixes, saved[n].ShowFixes);
    EXPECT_EQ(v.OnlyImportantFixes, saved[n].OnlyImportantFixes);
  }
  // "FIX=ARTUP" marks both fixes of that name.
  EXPECT_TRUE(Marked(0));
  EXPECT_FALSE(Marked(1));
  EXPECT_TRUE(Marked(2));
  EXPECT_TRUE(Marked(3));
}

TEST_F(ViewFile, KeysAndValues) {
  struct Case {
    const char* line;
    int preset;
    double view::*number;
    bool view::*flag;
    double numberValue;
    bool flagValue;
  } cases[] = {
      {"Disp7X=1.5", 1, &view::PanX, nullptr, 1.5, false},
      {"Disp0Y=-2", 1, &view::PanY, nullptr, -2.0, false},
      {"Disp3Y=-2.5", 3, &view::PanY, nullptr, -2.5, false},
      {"Disp5scX=0.5", 5, &view::ScaleX, nullptr, 0.5, false},
      {"Disp4scY=1e-2", 4, &view::ScaleY, nullptr, 0.01, false},
      {"Disp2X=\"7.25\"", 2, &view::PanX, nullptr, 7.25, false},
      {"Disp2X= 7.5 ", 2, &view::PanX, nullptr, 7.5, false},
      {"Disp0imp=T", 1, nullptr, &view::OnlyImportantFixes, 0, true},
      {"Disp2dst=T", 2, nullptr, &view::ShowRings, 0, true},
      {"Disp2fix=T=x", 2, nullptr, &view::ShowFixes, 0, true},
      {"Disp4mkr=T", 4, nullptr, &view::ShowMarkers, 0, true},
      {"Disp5nav=T", 5, nullptr, &view::ShowNavaids, 0, true},
      {"Disp3oa=T", 3, nullptr, &view::ShowOtherAirports, 0, true},
      {"Disp9oa=T", 1, nullptr, &view::ShowOtherAirports, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // SetUp runs again for each case, because all the cases share one test body.
    SetUp();
    view expectedViews[6];
    for (int n = 1; n <= 5; ++n) expectedViews[n] = Views[n];
    // A pointer to a member picks the one field the line should change. The full comparison below
    // then proves that nothing else changed.
    if (c.number) expectedViews[c.preset].*c.number = c.numberValue;
    if (c.flag) expectedViews[c.preset].*c.flag = c.flagValue;
    Load(std::string(c.line) + "\n");
    for (int n = 1; n <= 5; ++n) {
      const view& expected = expectedViews[n];
      EXPECT_EQ(Views[n].PanX, expected.PanX) << n;
      EXPECT_EQ(Views[n].PanY, expected.PanY) << n;
      EXPECT_EQ(Views[n].ScaleX, expected.ScaleX) << n;
      EXPECT_EQ(Views[n].ScaleY, expected.ScaleY) << n;
      EXPECT_EQ(Views[n].ShowRings, expected.ShowRings) << n;
      EXPECT_EQ(Views[n].ShowFixes, expected.ShowFixes) << n;
      EXPECT_EQ(Views[n].ShowMarkers, expected.ShowMarkers) << n;
      EXPECT_EQ(Views[n].ShowNavaids, expected.ShowNavaids) << n;
      EXPECT_EQ(Views[n].ShowOtherAirports, expected.ShowOtherAirports) << n;
      EXPECT_EQ(Views[n].OnlyImportantFixes, expected.OnlyImportantFixes) << n;
    }
  }
}

TEST_F(ViewFile, SwitchesAreTrueOnlyForT) {
  for (const char* value : {"t", "True", "", "TT", "1", "F"}) {
    // The switch is set true first, so a value other than exactly "T" (including the empty one) is
    // seen to clear it.
    Views[2].ShowRings = true;
    Load(std::string("Disp2dst=") + value + "\n");
    EXPECT_FALSE(Views[2].ShowRings) << value;
  }
}

TEST_F(ViewFile, IgnoredLines) {
  // None of these lines may change a pan or a scale, or mark a fix. Fix names are case-sensitive
  // and an unknown name is ignored without an error.
  Load(
      "Disp1X =1.5\n"  // a blank before "=" hides the key
      "disp1X=1.5\n"   // keys are case-sensitive
      "Disp1XY=1.5\n"
      "Disp1x=1.5\n"
      "Disp1zoom=2\n"
      "Disp=3\n"
      "Disp\n"
      "Disp1X\n"  // fewer than two tokens
      "X=1.5\n"
      "FIX\n"
      "fix=ARTUP\n"
      " FIX=ARTUP\n"
      "FIX=artup\n"
      "FIX=NOSUCH\n"
      "\n");
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Views[n].PanX, 0.0) << n;
  EXPECT_EQ(Views[1].ScaleX, 0.2);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Marked(i)) << i;
}

TEST_F(ViewFile, OnlyFixLinesMarkAndNeverUnmark) {
  StationData.Fixes[3].Important = true;  // marked by picking before the load
  // CRLF endings and a quoted name are both accepted. Marks already set survive the load, since a
  // FIX line only adds marks.
  Load("FIX=BAVOX\r\nFIX=\"BAVOX\"\r\n");
  EXPECT_FALSE(Marked(0));
  EXPECT_TRUE(Marked(1));
  EXPECT_TRUE(Marked(3));
  // With no Disp lines in the file, every preset keeps its default scale.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Views[n].ScaleX, Views[n].ScaleY);
  EXPECT_EQ(Views[2].ScaleX, 0.08);
  EXPECT_EQ(Views[5].ScaleY, 0.002);
}

// The projection and the pan steps divide by the scale: only a positive one is taken.
TEST_F(ViewFile, ScaleThatIsNotPositiveKeepsThePreviousOne) {
  struct Case {
    const char* text;
    double kept;
  } cases[] = {{"0.000000", 0.08}, {"0", 0.08}, {"-0.5", 0.08}, {"-0", 0.08}, {"0.25", 0.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetDefaultViews();
    Load(std::string("Disp2scX=") + c.text + "\nDisp2scY=" + c.text + "\nDisp2X=-4\n");
    EXPECT_EQ(Views[2].ScaleX, c.kept);
    EXPECT_EQ(Views[2].ScaleY, c.kept);
    EXPECT_EQ(Views[2].PanX, -4.0);  // a negative pan is fine
  }
  // A scale too small for the format is saved as 0.000000 and not taken back.
  Views[4].ScaleX = Views[4].ScaleY = 4e-7;
  SaveViews(dir_.File("LKPR.txt"));
  EXPECT_NE(dir_.Read("LKPR.txt").find("Disp4scX=0.000000\n"), std::string::npos);
  SetDefaultViews();
  LoadViews(dir_.File("LKPR.txt"));
  EXPECT_EQ(Views[4].ScaleX, 0.005);
  EXPECT_EQ(Views[4].ScaleY, 0.005);
}

TEST_F(ViewFile, NumberThatDoesNotConvertStopsTheLoad) {
  // The bad values are a comma decimal, an empty value, inf, an overflow, nan and two numbers in
  // one quoted value.
  for (const char* bad : {"Disp1X=1,5", "Disp1Y=", "Disp1scX=inf", "Disp1scY=1e999", "Disp1scX=nan",
                          "Disp1X=\"1.5 2\""}) {
    SCOPED_TRACE(bad);
    SetUp();
    dir_.Write("LKPR.txt", std::string("Disp2X=3\n") + bad + "\nDisp3X=4\nFIX=VLM\n");
    EXPECT_THROW(LoadViews(dir_.File("LKPR.txt")), ConversionError);
    // Lines before the bad one are applied, and the lines after it (Disp3X and FIX=VLM) are never
    // reached.
    EXPECT_EQ(Views[2].PanX, 3.0);
    EXPECT_EQ(Views[3].PanX, 0.0);
    EXPECT_FALSE(Marked(3));
    EXPECT_GT(Views[1].ScaleX, 0.0);
    EXPECT_GT(Views[1].ScaleY, 0.0);
  }
}

TEST_F(ViewFile, FilesThatCannotBeOpenedOrCreated) {
  // A missing file is not an error and leaves the defaults in place.
  LoadViews(dir_.File("missing.txt"));
  EXPECT_EQ(Views[1].ScaleX, 0.2);
  // A save into a directory that does not exist raises nothing and creates nothing.
  SaveViews(dir_.File("no/such/dir/LKPR.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("no")));
  // A write that fails after the file was created is an I/O error.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_THROW(SaveViews("/dev/full"), IOError);
  }
}

TEST_F(ViewFile, SurvivesRandomAndMutatedLines) {
  const std::string keys[] = {
      "Disp1X=",   "Disp2Y=", "Disp3scX=", "Disp4scY=", "Disp5dst=", "Disp0fix=",
      "Disp9mkr=", "FIX=",    "Disp",      "FIX",       "="};
  const std::string values[] = {"1.5",     "-0.25", "0",        "T",    "F",      "ARTUP",
                                "\"VLM\"", "",      "0.000000", "1e-3", "-1e308", "x"};
  const char bytes[] = "=\" \tDispFIX0123456789.-eT";
  int stopped = 0;
  // Fixed seeds make each of the 300 files the same on every run.
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    std::string content;
    for (int i = pick(30); i > 0; --i) {
      std::string line = keys[pick(11)] + values[pick(12)];
      // About one line in four gets up to three extra bytes, each inserted at any position,
      // including the end.
      for (int m = pick(4) == 0 ? pick(4) : 0; m > 0; --m) {
        line.insert(static_cast<size_t>(pick(static_cast<int>(line.size()) + 1)), 1,
                    bytes[pick(sizeof bytes - 1)]);
      }
      content += line + (pick(5) == 0 ? "\r\n" : "\n");
    }
    SetUp();
    dir_.Write("LKPR.txt", content);
    try {
      LoadViews(dir_.File("LKPR.txt"));
    } catch (const ConversionError&) {
      ++stopped;
    } catch (...) {
      ADD_FAILURE() << "unexpected error for seed " << seed;
    }
    for (int n = 1; n <= 5; ++n) {
      ASSERT_GT(Views[n].ScaleX, 0.0) << seed;
      ASSERT_GT(Views[n].ScaleY, 0.0) << seed;
    }
  }
  // Requiring some runs to stop and some to finish proves that the inputs reach both paths.
  EXPECT_GT(stopped, 0);
  EXPECT_LT(stopped, 300);
}

}  // namespace
