// The METAR decoder: a METAR file read group by group into the short phrases a controller
// reads out, and the wind and full weather sentences built from them.
#pragma once

#include <string>
#include <string_view>

// Results of the last decodings. A decoding overwrites only the fields whose groups it
// finds; the rest keep what an earlier report gave (empty before the first).
extern std::string MetarStation;
extern std::string MetarDate;
extern std::string MetarTime;
extern std::string MetarWindDir;
extern std::string MetarWindSpeed;
extern std::string MetarVisibility;
extern std::string MetarTemperature;
extern std::string MetarDewpoint;
extern std::string MetarAltimeter;
extern std::string MetarWindText;  // keyword "metarw"
extern std::string MetarFullText;  // keyword "metarf"

// Decodes a METAR file body (at most its first 51 groups) into the result texts and rebuilds
// the two sentences. Never rejects a text; only an altimeter group whose number does not fit
// a 32-bit integer (a lone "A" or "Q", too many digits) throws ConversionError, which stops
// the decoding at that group with the earlier groups' fields set and the sentences not rebuilt.
void DecodeMetar(std::string_view text);

bool IsDigit(char c);   // "0" to "9"
bool IsLetter(char c);  // "A" to "Z", "a" to "z"

// Unit start and end: the result texts are released at the end.
void MetardecoderInitialization();
void MetardecoderFinalization();
