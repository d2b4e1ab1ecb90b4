/*
 * Builds the weather box text from the decoder's shared result strings, turns a received byte
 * piece into text, and joins a phrase onto the chat input. The three functions keep no state of
 * their own; WeatherInfoText reads the decoder fields only when called.
 */
#include "weather/metarreport.h"

#include <cstring>

#include "weather/metardecoder.h"

std::string WeatherInfoText() {
  return "Metar information for airport: " + MetarStation + "\r" + "\r" +
         "Date/Time: " + MetarDate + "   " + MetarTime + "\r" + "\r" +
         "Wind direction: " + MetarWindDir + "   speed: " + MetarWindSpeed + "\r" +
         "Visibility: " + MetarVisibility + "\r" + "Temperature: " + MetarTemperature +
         "   dewpoint: " + MetarDewpoint + "\r" + "\r" + "Altimeter: " + MetarAltimeter;
}

std::string BodyPieceText(const char* data, int size) {
  if (data == nullptr || size <= 0) return std::string();
  // A NUL inside the first size bytes ends the text there, otherwise all size bytes are taken:
  // "ABC\0DE" with size 6 gives "ABC".
  const void* nul = std::memchr(data, '\0', static_cast<size_t>(size));
  const size_t length =
      nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - data) : size;
  return std::string(data, length);
}

std::string AppendPhrase(const std::string& text, const std::string& phrase) {
  return text + " " + phrase;
}
