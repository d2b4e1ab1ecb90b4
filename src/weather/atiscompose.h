// The texts of the message composer: the ATIS code letter with its phonetic words, and the
// ATIS and airport-information messages the controller inserts into chat.
#pragma once

#include <array>
#include <string>

// The current ATIS code letter, "A" to "Z".
extern char AtisLetter;
// The composed messages (keywords "atism" and "atisi"); empty until first composed.
extern std::string AtisMessage;
extern std::string InfoMessage;

// The ICAO code words "A" to "Z", in the spelling the station reads out.
extern const std::array<const char*, 26> PhoneticAlphabet;
// The word of a letter "A" to "Z".
std::string PhoneticWord(char letter);

// The letter after this one, "Z" wrapping to "A".
char NextAtisLetter(char letter);

// "ATIS information <word>, wind ..." from the decoded METAR fields as they stand.
std::string ComposeAtisMessage(char letter);

// The runway ends flagged for arrivals in StationData, in table order, each runway's own
// end before its opposite end, a trailing "x" dropped, joined by " and ". Throws
// ConversionError for a runway whose designator has no number (no opposite end).
std::string ArrivalRunwayList();

// "Information <word>, transition level ..., runway in use ..., fgcom <frequency>".
std::string ComposeInfoMessage(char letter, const std::string& transitionLevel,
                               const std::string& runways, const std::string& frequency);

// Unit start: the first letter drawn from the run-time generator. End: the texts released.
void AtiscomposeInitialization();
void AtiscomposeFinalization();
