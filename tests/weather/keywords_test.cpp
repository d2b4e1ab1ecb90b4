// The four weather keywords of the abbreviation expander read what the decoder and the
// composer produce.
#include <gtest/gtest.h>

#include "messaging/chatshortcuts.h"
#include "weather/atiscompose.h"
#include "weather/metardecoder.h"

namespace {

// The keywords read the globals filled here: metarw gives MetarWindText, metarf the full decoded
// text without commas, atism and atisi the two composed messages. A keyword after other words is
// replaced in place, keeping the words before it.
TEST(WeatherKeywords, ExpandToTheDecodedAndComposedTexts) {
  MetardecoderFinalization();
  DecodeMetar("2010/05/14 12:00\nLKPR 141200Z 24010KT 200V280 9999 FEW030 18/M02 Q1015\n");
  AtisMessage = ComposeAtisMessage('K');
  InfoMessage = ComposeInfoMessage('K', "5000 ft", "24", "none");
  EXPECT_EQ(ExpandShortcut("OK-ABC metarw"), "OK-ABC wind 240 varying 200 to 280 at 10KT");
  EXPECT_EQ(ExpandShortcut("metarf"),
            "wind 240 varying 200 to 280 at 10KT visibility more than 10km temperature 18 "
            "dewpoint -02 altimeter 29.97");
  EXPECT_EQ(ExpandShortcut("atism"), AtisMessage);
  EXPECT_EQ(ExpandShortcut("all stations atisi"),
            "all stations Information Kilo, transition level 5000 ft, runway in use 24, fgcom "
            "none");
  // Clears the shared decoded and composed globals so later tests start from empty.
  MetardecoderFinalization();
  AtiscomposeFinalization();
}

}  // namespace
