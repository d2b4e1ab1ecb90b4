// The METAR decoder on whole reports: the group rules in their order, the phrases, the
// sentences, the fields that keep an earlier report's values, and the altimeter's error.
#include "weather/metardecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/errors.h"

namespace {

// MetardecoderFinalization runs before and after each case because the decoder keeps its fields in
// shared state that survives between reports. Without the reset, a case's result would depend on
// which cases ran before it.
class MetarDecoderTest : public ::testing::Test {
 protected:
  // Every case starts from a decoder that has seen no report.
  void SetUp() override { MetardecoderFinalization(); }
  void TearDown() override { MetardecoderFinalization(); }
};

// A date-and-time line followed by one report line. The tests expect 24010KT and 200V280 to
// combine into the wind direction, 9999 to read as more than 10km, M02 to read as -02, and Q1015
// to give 29.97.
constexpr const char* kExample =
    "2010/05/14 12:00\n"
    "LKPR 141200Z 24010KT 200V280 9999 FEW030 18/M02 Q1015\n";

// FEW030 appears in no field here, because the visibility group 9999 has already been taken by the
// time the cloud group is reached.
TEST_F(MetarDecoderTest, WorkedExampleGivesEveryFieldAndBothSentences) {
  DecodeMetar(kExample);
  EXPECT_EQ(MetarDate, "2010/05/14");
  EXPECT_EQ(MetarTime, "12:00");
  EXPECT_EQ(MetarStation, "LKPR");
  EXPECT_EQ(MetarWindDir, "240 varying 200 to 280");
  EXPECT_EQ(MetarWindSpeed, "10KT");
  EXPECT_EQ(MetarVisibility, "more than 10km");
  EXPECT_EQ(MetarTemperature, "18");
  EXPECT_EQ(MetarDewpoint, "-02");
  EXPECT_EQ(MetarAltimeter, "29.97");
  EXPECT_EQ(MetarWindText, "wind 240 varying 200 to 280 at 10KT");
  EXPECT_EQ(MetarFullText,
            "wind 240 varying 200 to 280 at 10KT visibility more than 10km temperature 18 "
            "dewpoint -02 altimeter 29.97");
}

// All eleven fields are collected after each decode and compared as one vector, so a difference in
// any single field fails the test.
TEST_F(MetarDecoderTest, CarriageReturnLineFeedDecodesLikeLineFeed) {
  DecodeMetar(
      "2010/05/14 12:00\r\n"
      "LKPR 141200Z 24010KT 200V280 9999 FEW030 18/M02 Q1015\r\n");
  const std::vector<std::string> crlf = {MetarDate,        MetarTime,      MetarStation,
                                         MetarWindDir,     MetarWindSpeed, MetarVisibility,
                                         MetarTemperature, MetarDewpoint,  MetarAltimeter,
                                         MetarWindText,    MetarFullText};
  // Resetting between the two decodes matters: a field the LF report failed to set would otherwise
  // keep its value from the CRLF report and hide the difference.
  MetardecoderFinalization();
  DecodeMetar(kExample);
  const std::vector<std::string> lf = {MetarDate,        MetarTime,      MetarStation,
                                       MetarWindDir,     MetarWindSpeed, MetarVisibility,
                                       MetarTemperature, MetarDewpoint,  MetarAltimeter,
                                       MetarWindText,    MetarFullText};
  EXPECT_EQ(crlf, lf);
}

// One field of one report decoded from nothing.
struct FieldCase {
  const char* name;
  const char* text;
  // Address of one of the decoder's shared strings, read after the text has been decoded.
  std::string* field;
  const char* expected;
};

// Reports built on the example's first groups, so that the state machine reaches the group
// under test in the state it would be in.
#define HEAD "2010/05/14 12:00\nLKPR 141200Z "

// Every case is decoded from a reset decoder. Visibility above 5000 metres is given in whole
// kilometres (5001 gives 5km), while 5000 and below stay in metres with leading zeros dropped
// (0800 gives 800 m). Hectopascals turn into inches with two decimals, for example Q1013 gives
// 29.91 and Q0999 gives 29.50. A2147483647 is the largest inches group that still converts, and
// one more throws in the test further down. Cases without HEAD check groups the decoder accepts
// whatever state it is in.
const FieldCase kFieldCases[] = {
    // Wind.
    {"AutoIsPassedOver", HEAD "AUTO 24010KT 9999", &MetarWindDir, "240"},
    {"AutoIsNotTheWindSpeed", HEAD "AUTO 24010KT 9999", &MetarWindSpeed, "10KT"},
    {"VariableDirection", HEAD "VRB03KT 9999", &MetarWindDir, "variable"},
    {"VariableSpeed", HEAD "VRB03KT 9999", &MetarWindSpeed, "03KT"},
    {"GustsStayInTheSpeed", HEAD "24010G25KT 9999", &MetarWindSpeed, "10G25KT"},
    {"GustDirection", HEAD "24010G25KT 9999", &MetarWindDir, "240"},
    {"VariableWindNotRightAfterWindIgnored", HEAD "24010KT R24/P2000 200V280", &MetarWindDir,
     "240"},
    {"OnlyOneVariableWindGroup", HEAD "24010KT 200V280 210V270", &MetarWindDir,
     "240 varying 200 to 280"},
    {"ShortVariableWindReadsOnlyItself", HEAD "24010KT 1V 9999", &MetarWindDir,
     "240 varying 1V to 1V"},
    {"FiveCharactersAreNoWind", HEAD "2401K 9999", &MetarWindDir, ""},
    // Visibility.
    {"NinesAreMoreThanTenKm", HEAD "24010KT 9999", &MetarVisibility, "more than 10km"},
    {"Cavok", HEAD "24010KT CAVOK", &MetarVisibility, "more than 10km"},
    {"SixThousandMetres", HEAD "24010KT 6000", &MetarVisibility, "6km"},
    {"NineThousandMetres", HEAD "24010KT 9000", &MetarVisibility, "9km"},
    {"JustAboveFiveThousand", HEAD "24010KT 5001", &MetarVisibility, "5km"},
    {"FiveThousandInMetres", HEAD "24010KT 5000", &MetarVisibility, "5000 m"},
    {"LeadingZeroDropped", HEAD "24010KT 0800", &MetarVisibility, "800 m"},
    {"DigitsThenDirection", HEAD "24010KT 1200SW", &MetarVisibility, "1200 m"},
    {"TenStatuteMiles", HEAD "24010KT 10SM", &MetarVisibility, "more than 10SM"},
    {"FractionOfAMileAsWritten", HEAD "24010KT 1/2SM", &MetarVisibility, "1/2SM"},
    {"LessThanAQuarterMile", HEAD "24010KT M1/4SM", &MetarVisibility, "M1/4SM"},
    {"MilesAsWritten", HEAD "24010KT 5SM", &MetarVisibility, "5SM"},
    {"CloudGroupWhenNoVisibility", HEAD "24010KT FEW030 18/08", &MetarVisibility, "FEW030"},
    {"EmptyGroupAfterWindIsTheVisibility", HEAD "24010KT  9999", &MetarVisibility, ""},
    {"VariableWindIsNoVisibility", HEAD "24010KT 200V280 9999", &MetarVisibility, "more than 10km"},
    // Temperature and dewpoint.
    {"PlainTemperature", HEAD "24010KT 9999 18/08", &MetarTemperature, "18"},
    {"PlainDewpoint", HEAD "24010KT 9999 18/08", &MetarDewpoint, "08"},
    {"MinusDewpoint", HEAD "24010KT 9999 05/M02", &MetarDewpoint, "-02"},
    {"MinusTemperature", HEAD "24010KT 9999 M05/M10", &MetarTemperature, "-05"},
    {"MinusBoth", HEAD "24010KT 9999 M05/M10", &MetarDewpoint, "-10"},
    {"NoDewpointLastTwo", HEAD "24010KT 9999 10/", &MetarDewpoint, "0/"},
    {"NoDewpointTemperature", HEAD "24010KT 9999 10/", &MetarTemperature, "10"},
    {"TemperatureRightAfterWind", HEAD "24010KT 18/08", &MetarTemperature, "18"},
    {"NoTemperatureBeforeWind", HEAD "18/08 24010KT", &MetarTemperature, ""},
    {"OnlyTheFirstTemperature", HEAD "24010KT 9999 18/08 M01/M02", &MetarTemperature, "18"},
    // A lone slash: nothing from the neighbouring groups.
    {"LoneSlashTemperature", HEAD "24010KT 9999 / Q1015", &MetarTemperature, "/"},
    {"LoneSlashDewpoint", HEAD "24010KT 9999 / Q1015", &MetarDewpoint, "/"},
    {"MinusSlashTemperature", HEAD "24010KT 9999 M/ Q1015", &MetarTemperature, "-/"},
    {"MinusSlashDewpoint", HEAD "24010KT 9999 M/ Q1015", &MetarDewpoint, "M/"},
    // Altimeter.
    {"InchesAsWritten", HEAD "24010KT 10SM A2992", &MetarAltimeter, "29.92"},
    {"Hectopascals1013", HEAD "24010KT 9999 Q1013", &MetarAltimeter, "29.91"},
    {"Hectopascals1015", HEAD "24010KT 9999 Q1015", &MetarAltimeter, "29.97"},
    {"Hectopascals0999", HEAD "24010KT 9999 Q0999", &MetarAltimeter, "29.50"},
    {"AltimeterInAnyState", "Q1015 LKPR", &MetarAltimeter, "29.97"},
    {"OnlyTheFirstAltimeter", HEAD "24010KT 9999 Q1015 A2992", &MetarAltimeter, "29.97"},
    {"LargestInches", "A2147483647", &MetarAltimeter, "21474836.47"},
    {"AltimeterWithLetterIsNoAltimeter", HEAD "24010KT 9999 Q1O15", &MetarAltimeter, ""},
    // Date, time, station.
    {"ShortDateIsNoDate", "2010/05/1 12:00\nLKPR 141200Z", &MetarDate, ""},
    {"NoTimeWithoutDate", "12:00\nLKPR 141200Z", &MetarTime, ""},
    {"StationWithoutFileLine", "LKPR 141200Z 24010KT", &MetarWindDir, "240"},
    {"FirstFourLetterGroupIsTheStation", "2010/05/14 12:00\nLKPR EDDF 141200Z", &MetarStation,
     "LKPR"},
    {"StationIsLettersOnly", "2010/05/14 12:00\nLKP1 141200Z", &MetarStation, ""},
};

// The fixture's reset in SetUp and TearDown also applies to every parameterised case.
class MetarFieldTest : public MetarDecoderTest, public ::testing::WithParamInterface<FieldCase> {};

// The report text is streamed into the failure message, so a failing case shows its input as well
// as its name.
TEST_P(MetarFieldTest, Decodes) {
  DecodeMetar(GetParam().text);
  EXPECT_EQ(*GetParam().field, GetParam().expected) << GetParam().text;
}

// gtest takes each instance's name from the case's name field.
INSTANTIATE_TEST_SUITE_P(Reports, MetarFieldTest, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The second report has no temperature group and no variable-wind group. Temperature and dewpoint
// therefore keep 18 and -02, while the wind direction is replaced as a whole. Q1013 replaces the
// altimeter, and the full sentence is rebuilt from the mixed old and new fields.
TEST_F(MetarDecoderTest, FieldsMissingFromAReportKeepTheEarlierValues) {
  DecodeMetar(kExample);
  DecodeMetar("2010/05/14 12:30\nLKPR 141230Z 25012KT 6000 Q1013\n");
  EXPECT_EQ(MetarTime, "12:30");
  EXPECT_EQ(MetarWindDir, "250");  // the variable part of the earlier report is gone
  EXPECT_EQ(MetarVisibility, "6km");
  EXPECT_EQ(MetarTemperature, "18");
  EXPECT_EQ(MetarDewpoint, "-02");
  EXPECT_EQ(MetarAltimeter, "29.91");
  EXPECT_EQ(MetarFullText,
            "wind 250 at 12KT visibility 6km temperature 18 dewpoint -02 altimeter 29.91");
}

// Empty text sets no field but still rebuilds both sentences from the current fields. On a fresh
// decoder they hold only the fixed words and spaces. Writing MetarWindSpeed directly and decoding
// empty text puts 99KT into the wind sentence, which shows the sentences come from the fields and
// not from the parsed groups.
TEST_F(MetarDecoderTest, EmptyTextRebuildsTheSentencesFromTheFields) {
  DecodeMetar("");
  EXPECT_EQ(MetarWindText, "wind  at ");
  EXPECT_EQ(MetarFullText, "wind  at  visibility  temperature  dewpoint  altimeter ");
  DecodeMetar(kExample);
  MetarWindSpeed = "99KT";
  DecodeMetar("");
  EXPECT_EQ(MetarStation, "LKPR");
  EXPECT_EQ(MetarWindText, "wind 240 varying 200 to 280 at 99KT");
}

// Groups 0 to 49 pass over, group 50 is read and anything after it is not.
TEST_F(MetarDecoderTest, OnlyTheFirst51GroupsAreRead) {
  // Fifty "X " groups fill positions 0 to 49. The first decode puts Q1015 at position 50, so it is
  // read. The second adds one more X, which pushes Q1015 to position 51, where it is not read. The
  // reset between the two runs clears the 29.97 left by the first run.
  std::string filler;
  for (int i = 0; i < 50; ++i) filler += "X ";
  DecodeMetar(filler + "Q1015 A2992");
  EXPECT_EQ(MetarAltimeter, "29.97");
  MetardecoderFinalization();
  DecodeMetar(filler + "X Q1015");
  EXPECT_EQ(MetarAltimeter, "");
}

// The empty groups of line ends in CR LF count toward the 51.
TEST_F(MetarDecoderTest, EmptyGroupsCountTowardThe51) {
  // Each "X\r\n" contributes two groups, so Q1015 lands at position 50. An extra "\r\n" before it
  // adds an empty group and pushes it past the limit.
  std::string lines;
  for (int i = 0; i < 25; ++i) lines += "X\r\n";  // 50 groups, every second one empty
  DecodeMetar(lines + "Q1015");
  EXPECT_EQ(MetarAltimeter, "29.97");
  MetardecoderFinalization();
  DecodeMetar(lines + "\r\nQ1015");
  EXPECT_EQ(MetarAltimeter, "");
}

// Each group either lacks digits or is too large to convert, so decoding throws ConversionError at
// that group. The earlier report 18005KT 8000 Q1020 sets the altimeter to 30.12 and the wind
// sentence. Groups before the failing one overwrite their fields, groups after it are never
// reached, and the sentences are not rebuilt.
TEST_F(MetarDecoderTest, AltimeterThatDoesNotConvertStopsAtItsGroup) {
  struct Case {
    const char* group;
  } cases[] = {{"A"}, {"Q"}, {"A2147483648"}, {"Q99999999999"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    // Each pass starts from a decoder that has seen no report, so the temperature of "" comes only
    // from what this pass decoded.
    MetardecoderFinalization();
    DecodeMetar("LKPR 141200Z 18005KT 8000 Q1020");
    // HEAD is a string literal, so it joins the literal after it before being wrapped in
    // std::string.
    EXPECT_THROW(DecodeMetar(std::string(HEAD "24010KT 9999 ") + c.group + " 18/M02 Q1015"),
                 ConversionError);
    // The groups before it took effect, the ones after it did not, and the sentences are
    // those of the earlier report.
    EXPECT_EQ(MetarWindDir, "240");
    EXPECT_EQ(MetarVisibility, "more than 10km");
    EXPECT_EQ(MetarTemperature, "");
    EXPECT_EQ(MetarAltimeter, "30.12");
    EXPECT_EQ(MetarWindText, "wind 180 at 05KT");
  }
}

}  // namespace
