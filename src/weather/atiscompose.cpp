/*
 * Holds the composer's shared state, the code letter and the two composed messages, and builds
 * their texts. The ATIS text comes from the decoded METAR fields as they stand. The information
 * text comes from the arrival flags of StationData's runways and the values the caller passes.
 */
#include "weather/atiscompose.h"

#include "mplink/mpdata.h"
#include "navdata/runwayend.h"
#include "rtl/clock.h"
#include "weather/metardecoder.h"

char AtisLetter = 'A';
std::string AtisMessage;
std::string InfoMessage;

const std::array<const char*, 26> PhoneticAlphabet = {
    "Alpha",  "Bravo", "Charlie", "Delta",  "Echo",     "Foxtrot", "Golf",   "Hotel",  "India",
    "Juliet", "Kilo",  "Lima",    "Mike",   "November", "Oscar",   "Papa",   "Quebec", "Romeo",
    "Sierra", "Tango", "Uniform", "Victor", "Whiskey",  "Xray",    "Yankee", "Zulu"};

std::string PhoneticWord(char letter) {
  // The offset from 'A' indexes the table, so 'C' gives index 2 and "Charlie"; the letter must lie
  // in 'A' to 'Z'.
  return PhoneticAlphabet[static_cast<size_t>(letter - 'A')];
}

char NextAtisLetter(char letter) { return letter == 'Z' ? 'A' : static_cast<char>(letter + 1); }

std::string ComposeAtisMessage(char letter) {
  return "ATIS information " + PhoneticWord(letter) + ", wind " + MetarWindDir + " at " +
         MetarWindSpeed + ", visibility " + MetarVisibility + ", temperature " + MetarTemperature +
         ", dewpoint " + MetarDewpoint + ", altimeter " + MetarAltimeter;
}

namespace {

// An end without a side letter is written without its "x" placeholder.
std::string Written(const std::string& end) {
  // "09x" is written "09", while "09L" and the two-character "9L" stay as they are.
  return end.size() >= 3 && end[2] == 'x' ? end.substr(0, 2) : end;
}

}  // namespace

std::string ArrivalRunwayList() {
  std::string list;
  auto append = [&list](const std::string& end) {
    if (!list.empty()) list += " and ";
    list += Written(end);
  };
  for (int32_t i = 0; i < StationData.RunwayCount; ++i) {
    const Rdata_draha& runway = StationData.Runways[static_cast<size_t>(i)];
    if (runway.ArrivalEnd1) append(runway.Designator);
    if (runway.ArrivalEnd2) append(ReciprocalRunway(runway.Designator));
  }
  return list;
}

std::string ComposeInfoMessage(char letter, const std::string& transitionLevel,
                               const std::string& runways, const std::string& frequency) {
  return "Information " + PhoneticWord(letter) + ", transition level " + transitionLevel +
         ", runway in use " + runways + ", fgcom " + frequency;
}

// The starting letter is 'A' plus the drawn offset, not a fixed "Alpha".
void AtiscomposeInitialization() { AtisLetter = static_cast<char>('A' + RandomInt(26)); }

void AtiscomposeFinalization() {
  AtisMessage.clear();
  // shrink_to_fit after clear asks for the storage back rather than only emptying the text.
  AtisMessage.shrink_to_fit();
  InfoMessage.clear();
  InfoMessage.shrink_to_fit();
}
