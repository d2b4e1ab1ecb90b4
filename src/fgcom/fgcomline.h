// The status line that tells the FGCom voice client the radio, push-to-talk and position.
#pragma once

#include <string>

// "COM1_FRQ=<frequency>,COM1_SRV=1,PTT=<0|1>,LAT=<lat>,LON=<lon>,ALT=<altitude>" and a line
// feed; the numbers in the "000.00" format. The frequency goes as it stands, unchecked.
std::string FgcomStatusLine(const std::string& frequency, bool pushToTalk, double lat, double lon,
                            double altitudeFeet);
