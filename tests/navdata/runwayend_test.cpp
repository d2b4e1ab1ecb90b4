/*
 * Checks ReciprocalRunway against a table: the leading two digits plus eighteen, wrapped past 36,
 * with L and R swapped and any other character copied. A designator whose first two characters are
 * not digits must throw a ConversionError that quotes those characters.
 */
#include "navdata/runwayend.h"

#include <gtest/gtest.h>

#include <string>

#include "rtl/errors.h"

namespace {

TEST(ReciprocalRunway, NumberPlusEighteenWrappedAndSideSwapped) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Worked examples: 19 + 18 = 37, past 36, giving 01. 18 + 18 = 36 stays unwrapped. 99 gives 117
  // − 36 = 81, so only one subtraction is made.
  const Case cases[] = {
      {"06x", "24x"},
      {"24L", "06R"},
      {"19R", "01L"},
      {"18C", "36C"},
      {"36x", "18x"},
      {"01L", "19R"},
      {"18L", "36R"},
      {"19x", "01x"},
      {"00x", "18x"},
      {"99x", "81x"},
      // A suffix other than L and R is copied, whatever it is.
      {"09S", "27S"},
      {"27l", "09l"},
      // Shorter and longer than three characters: nothing outside the designator is read.
      {"06", "24"},
      {"24LX", "06RX"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReciprocalRunway(c.in), c.out) << c.in;
}

TEST(ReciprocalRunway, ADesignatorNotBeginningWithTwoDigitsIsAConversionError) {
  struct Case {
    const char* in;
    const char* message;
  };
  // Signs and blanks among the first two characters fail like letters do, and shorter input is
  // quoted whole.
  const Case cases[] = {
      {"H1x", "\"H1\" is an invalid integer"}, {"xxx", "\"xx\" is an invalid integer"},
      {"6", "\"6\" is an invalid integer"},    {"", "\"\" is an invalid integer"},
      {"+6x", "\"+6\" is an invalid integer"}, {" 6x", "\" 6\" is an invalid integer"},
      {"-6x", "\"-6\" is an invalid integer"}, {"0 x", "\"0 \" is an invalid integer"},
  };
  for (const Case& c : cases) {
    try {
      ReciprocalRunway(c.in);
      // Reached only when nothing was thrown. A throw of another type escapes the loop and fails
      // the test.
      ADD_FAILURE() << "no error for \"" << c.in << "\"";
    } catch (const ConversionError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.in;
    }
  }
}

}  // namespace
