// The composed ATIS and information messages that the abbreviation keywords "atism" and
// "atisi" insert. The message composer writes them; until it has composed one they are empty.
// (The METAR keywords read the decoder's sentences, weather/metardecoder.h.)
#pragma once

#include <string>

extern std::string AtisMessage;  // "atism": the ATIS message
extern std::string InfoMessage;  // "atisi": the airport-information message
