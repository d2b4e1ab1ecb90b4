// What the weather menu shows and takes in: the weather box's text from the decoded fields, a
// received piece of a METAR body as text, and a phrase appended to the chat input.
#pragma once

#include <string>

// The nine lines of the "Weather information" box, separated by single carriage returns.
std::string WeatherInfoText();

// A piece of body as text: its bytes up to size, ending early at a NUL byte.
std::string BodyPieceText(const char* data, int size);

// The chat input's text with one blank and the phrase after it (the blank even when either
// is empty).
std::string AppendPhrase(const std::string& text, const std::string& phrase);
