/*
 * Builds the comma-separated status line that the FGCom timer sends to the voice client on each
 * tick.
 */
#include "fgcom/fgcomline.h"

#include "rtl/conv.h"

namespace {

// Two decimals, with three integer digits as in "000.00".
std::string ThreeDotTwo(double value) { return FormatFixed(value, 2, 3); }

}  // namespace

std::string FgcomStatusLine(const std::string& frequency, bool pushToTalk, double lat, double lon,
                            double altitudeFeet) {
  return "COM1_FRQ=" + frequency + ",COM1_SRV=1," + "PTT=" + (pushToTalk ? "1" : "0") + "," +
         "LAT=" + ThreeDotTwo(lat) + "," + "LON=" + ThreeDotTwo(lon) + "," +
         "ALT=" + ThreeDotTwo(altitudeFeet) + "\n";
}
