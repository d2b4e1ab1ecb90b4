// The tests' locales: every test main takes the environment's, and the decimal-comma helper
// either switches or fails the test.
#include "test_locale.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

std::string CurrentLocale() { return std::setlocale(LC_ALL, nullptr); }
std::string DecimalPoint() { return std::localeconv()->decimal_point; }

TEST(TestMain, TheLocaleIsTheOneTheEnvironmentNames) {
  const std::string current = CurrentLocale();
  const char* named = std::setlocale(LC_ALL, "");
  if (named == nullptr) {
    std::setlocale(LC_ALL, current.c_str());
    GTEST_SKIP() << "the environment names a locale that is not installed";
  }
  const std::string expected = named;
  std::setlocale(LC_ALL, current.c_str());
  EXPECT_EQ(current, expected);
}

TEST(DecimalCommaLocale, WritesACommaForItsScopeThenPutsTheLocaleBack) {
  const std::string before = CurrentLocale();
  {
    DecimalCommaLocale comma;
    EXPECT_EQ(DecimalPoint(), ",");
  }
  EXPECT_EQ(CurrentLocale(), before);
}

TEST(DecimalCommaLocale, FailsTheTestWhenItCannotSwitch) {
  const std::string before = CurrentLocale();
  EXPECT_NONFATAL_FAILURE({ DecimalCommaLocale none({"xx_XX.not-installed"}); },
                          "no locale with a decimal comma");
  // The "C" locale can be set but writes a full stop.
  EXPECT_NONFATAL_FAILURE({ DecimalCommaLocale point({"C"}); }, "not a decimal comma");
  EXPECT_EQ(CurrentLocale(), before);
}

}  // namespace
