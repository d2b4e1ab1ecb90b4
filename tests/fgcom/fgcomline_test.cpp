// The FGCom status line, byte for byte.
#include "fgcom/fgcomline.h"

#include <gtest/gtest.h>

#include "test_locale.h"

TEST(FgcomStatusLine, IsTheVoiceClientsFormat) {
  const std::string example = FgcomStatusLine("910.000", false, 50.1008, 14.26, 150);
  EXPECT_EQ(example, "COM1_FRQ=910.000,COM1_SRV=1,PTT=0,LAT=050.10,LON=014.26,ALT=150.00\n");
  EXPECT_EQ(example.size(), 67u);  // 66 characters and the line feed

  struct Case {
    const char* frequency;
    bool ptt;
    double lat, lon, alt;
    const char* line;
  } cases[] = {
      {"910.000", false, 5.25, -122.3, 150,
       "COM1_FRQ=910.000,COM1_SRV=1,PTT=0,LAT=005.25,LON=-122.30,ALT=150.00\n"},
      {"", false, 50.1008, 14.26, 150,
       "COM1_FRQ=,COM1_SRV=1,PTT=0,LAT=050.10,LON=014.26,ALT=150.00\n"},
      {"120.500", true, 50.1008, 14.26, 150,
       "COM1_FRQ=120.500,COM1_SRV=1,PTT=1,LAT=050.10,LON=014.26,ALT=150.00\n"},
      // The minus stands before the zeros; a value that rounds to zero has none.
      {"x y", false, -5.256, -0.4, -0.004,
       "COM1_FRQ=x y,COM1_SRV=1,PTT=0,LAT=-005.26,LON=-000.40,ALT=000.00\n"},
      // As many integer digits as the value needs.
      {"118.1", true, 0, 179.999, 12345.678,
       "COM1_FRQ=118.1,COM1_SRV=1,PTT=1,LAT=000.00,LON=180.00,ALT=12345.68\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FgcomStatusLine(c.frequency, c.ptt, c.lat, c.lon, c.alt), c.line);
  }
}

TEST(FgcomStatusLine, WritesAFullStopUnderAnyLocale) {
  DecimalCommaLocale comma;
  EXPECT_EQ(FgcomStatusLine("910.000", false, 50.1008, 14.26, 150),
            "COM1_FRQ=910.000,COM1_SRV=1,PTT=0,LAT=050.10,LON=014.26,ALT=150.00\n");
}
