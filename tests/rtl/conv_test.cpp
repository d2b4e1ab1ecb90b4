/*
 * Checks the text conversions. StrToInt takes only whole 32-bit decimals with one optional sign,
 * and throws ConversionError naming the text otherwise. PortFromText keeps the low 16 bits of such
 * an integer. StrToFloat reads point decimals while a DecimalCommaLocale object is alive, and
 * FormatFixed pads the integer part with zeros and rounds halves away from zero.
 */
#include "rtl/conv.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rtl/errors.h"
#include "test_locale.h"

namespace {

TEST(StrToInt, AcceptsDecimalWithOptionalSign) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"0", 0},
               {"5000", 5000},
               {"-12", -12},
               {"+7", 7},
               {"007", 7},
               {"2147483647", 2147483647},
               {"-2147483648", INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

// Blanks at either end, a second sign, hex and values one past the 32-bit range are all refused,
// and the message quotes the text exactly as given.
TEST(StrToInt, RejectsOtherTextNamingIt) {
  for (const char* text : {"", "12a", "abc", " 5", "5 ", "1.5", "+-1", "--1", "-", "+",
                           "2147483648", "0x10", "99999999999999999999"}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("\"") + text + "\" is an invalid integer");
    }
  }
}

// The text is read as a 32-bit integer and cut to 16 bits: 70000 is 65536 + 4464, -1 wraps to
// 65535, and 2147483647 keeps its low bits 0xFFFF.
TEST(PortFromText, KeepsTheLowSixteenBitsOfTheInteger) {
  struct Case {
    const char* text;
    uint16_t port;
  } cases[] = {{"5000", 5000},        {"0", 0},          {"65535", 65535}, {"65536", 0},
               {"70000", 4464},       {"-1", 65535},     {"+80", 80},      {"-65536", 0},
               {"2147483647", 65535}, {"-2147483648", 0}};
  for (const auto& c : cases) EXPECT_EQ(PortFromText(c.text), c.port) << c.text;
  // Text that StrToInt refuses still throws here, 2147483648 included, and is not wrapped.
  for (const char* text : {"", "50x0", "80 ", "2147483648"}) {
    EXPECT_THROW(PortFromText(text), ConversionError) << text;
  }
}

TEST(StrToFloat, AcceptsPointDecimalsUnderAnyLocale) {
  DecimalCommaLocale comma;
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"50.106422", 50.106422}, {"-0.5", -0.5},     {"+1.25", 1.25},
               {"1246", 1246.0},         {".5", 0.5},        {"5.", 5.0},
               {"1e3", 1000.0},          {"0000.0000", 0.0}, {"-0", -0.0}};
  for (const auto& c : cases) EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
}

TEST(StrToFloat, RejectsOtherText) {
  DecimalCommaLocale comma;
  // An exponent that overflows a double, as in 1e999, is refused like inf, nan and hex floats.
  for (const char* text : {"", "1,5", "abc", "06x", "inf", "nan", "1e", ".", "-", "1e999", "+-5",
                           "0x1p3", " 1", "1 "}) {
    EXPECT_THROW(StrToFloat(text), ConversionError) << text;
  }
  try {
    StrToFloat("x1");
  } catch (const ConversionError& e) {
    EXPECT_STREQ(e.what(), "\"x1\" is an invalid float");
  }
}

// The third field is the least number of integer digits, so 50.1 with three becomes 050.10. The
// sign stays in front of the zeros, and a value that rounds to zero loses its minus. 999.999,
// rounding up to 1000.00, grows past the width.
TEST(FormatFixed, PatternsRoundHalvesAwayFromZero) {
  DecimalCommaLocale comma;
  struct Case {
    double value;
    int decimals, intDigits;
    const char* text;
  } cases[] = {
      {812.4, 0, 1, "812"},
      {812.5, 0, 1, "813"},
      {-812.5, 0, 1, "-813"},
      {2.5, 0, 1, "3"},
      {0.5, 0, 1, "1"},
      {-0.4, 0, 1, "0"},
      {359.96, 1, 1, "360.0"},
      {0.25, 1, 1, "0.3"},
      {-0.25, 1, 1, "-0.3"},
      {0.35, 1, 1, "0.3"},  // 0.35 is stored just below the half
      {-0.5, 6, 1, "-0.500000"},
      {50.1, 6, 1, "50.100000"},
      {0.2, 6, 1, "0.200000"},
      {4e-7, 6, 1, "0.000000"},
      {5e-7, 6, 1, "0.000000"},
      {6e-7, 6, 1, "0.000001"},
      {-4e-7, 6, 1, "0.000000"},
      {118.6, 2, 3, "118.60"},
      {50.1, 2, 3, "050.10"},
      {-14.5, 2, 3, "-014.50"},
      {0.0, 2, 3, "000.00"},
      {999.999, 2, 3, "1000.00"},
      {0.125, 2, 3, "000.13"},
      {123456789.0, 0, 1, "123456789"},
      {9.9999999, 6, 1, "10.000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals, c.intDigits), c.text)
        << c.value << " with " << c.decimals << " decimals";
  }
}

TEST(IntToStr, PlainDigits) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(2147483647), "2147483647");
}

}  // namespace
