/*
 * Decodes a METAR report into shared text fields by walking up to 51 of its separator-delimited
 * groups, while a state value tracks how far the report has got. Each group is classified once and
 * then tested against a fixed series of rules. A rule that records its group index in an optional
 * fires at most once per report. Fields whose group is absent keep the text of an earlier decode,
 * and the wind and full lines are rebuilt at the end from whatever the fields hold.
 */
#include "weather/metardecoder.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "rtl/conv.h"

std::string MetarStation;
std::string MetarDate;
std::string MetarTime;
std::string MetarWindDir;
std::string MetarWindSpeed;
std::string MetarVisibility;
std::string MetarTemperature;
std::string MetarDewpoint;
std::string MetarAltimeter;
std::string MetarWindText;
std::string MetarFullText;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

namespace {

constexpr int kMaxGroups = 51;
// Hectopascals per hundredth of an inch of mercury, as the station has always converted.
constexpr double kHpaPerInchHundredth = 0.3386531;

enum class State {
  Start,
  Date,
  Time,
  Station,
  Observation,
  Wind,
  Visibility,
  Temperature,
  Altimeter
};

bool IsSeparator(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// The characters at 1-based positions first .. first + count - 1 that lie inside the group:
// a short group yields fewer characters, never any from beyond its ends.
std::string Chars(std::string_view group, int first, int count) {
  // Chars("15/M02", 5, 2) is "02", and Chars("5", 0, 3) clamps to "5".
  const int size = static_cast<int>(group.size());
  const int from = std::max(first, 1);
  const int to = std::min(first + count - 1, size);
  if (from > to) return std::string();
  return std::string(
      group.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1)));
}

// Two digits of a temperature group, after "-" when an "M" stood before them. Built by
// appending: "-" + a temporary string trips GCC 12's false -Wrestrict warning at -O3.
std::string Signed(bool minus, std::string digits) {
  if (!minus) return digits;
  std::string text = "-";
  text += digits;
  return text;
}

// The character at a 1-based position, or NUL outside the group (NUL matches no rule).
char CharAt(std::string_view group, int position) {
  if (position < 1 || position > static_cast<int>(group.size())) return '\0';
  return group[static_cast<size_t>(position - 1)];
}

struct Classes {
  bool lettersOnly = true;
  bool hasSlash = false;
  bool variableWind = false;
  bool temperature = true;
  bool altimeter = false;
};

// One pass sets every flag: "250V310" is a variable wind, "M05/M10" a temperature and "Q1013" an
// altimeter.
Classes Classify(std::string_view group) {
  Classes k;
  bool digitsAndV = true;
  bool hasV = false;
  for (char c : group) {
    if (!IsLetter(c)) k.lettersOnly = false;
    if (c == '/') k.hasSlash = true;
    if (c == 'V') hasV = true;
    if (!IsDigit(c) && c != 'V') digitsAndV = false;
    if (!IsDigit(c) && c != '/' && c != 'M') k.temperature = false;
  }
  k.variableWind = digitsAndV && hasV;
  k.altimeter = !group.empty() && (group[0] == 'A' || group[0] == 'Q') &&
                std::all_of(group.begin() + 1, group.end(), IsDigit);
  return k;
}

std::string Altimeter(std::string_view group) {
  // The digits after the letter are hundredths of an inch for "A" and hectopascals for "Q".
  // "A2992" gives "29.92", and "Q1013" gives 1013 / 0.3386531 / 100, which is "29.91".
  double n = StrToInt(group.substr(1));
  if (group[0] == 'Q') n = n / kHpaPerInchHundredth;
  return FormatFixed(n / 100, 2);
}

std::string Visibility(std::string_view group) {
  // "0800" gives "800 m", "8000" gives "8km" and "9999" gives "more than 10km". "3SM" has no four
  // leading digits and is returned as it stands.
  if (group == "CAVOK") return "more than 10km";
  if (group.size() >= 4 && std::all_of(group.begin(), group.begin() + 4, IsDigit)) {
    const int v = StrToInt(group.substr(0, 4));
    if (v >= 9999) return "more than 10km";
    if (v > 5000) return IntToStr(v / 1000) + "km";
    return IntToStr(v) + " m";
  }
  if (group == "10SM") return "more than 10SM";
  return std::string(group);
}

}  // namespace

void DecodeMetar(std::string_view text) {
  State state = State::Start;
  std::optional<int> date, time, station, observation, wind, variableWind, temperature, altimeter;
  std::string_view rest = text;
  // Each pass takes one group and one separator off rest, so two separators in a row give an empty
  // group that still counts toward the limit.
  for (int index = 0; index < kMaxGroups && !rest.empty(); ++index) {
    const size_t end = std::find_if(rest.begin(), rest.end(), IsSeparator) - rest.begin();
    const std::string_view group = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));

    const Classes k = Classify(group);
    const int length = static_cast<int>(group.size());

    // Rules run from the latest state to the earliest, so a group that moves the state on is not
    // also taken by the next state's rule in the same pass. The altimeter rule ignores the state
    // altogether.
    if (!altimeter && k.altimeter) {
      MetarAltimeter = Altimeter(group);
      altimeter = index;
      state = State::Altimeter;
    }
    // This rule needs the wind first. "M05/M10" gives "-05" and "-10", and "15/08" gives "15" and
    // "08".
    if (wind && !temperature && k.hasSlash && k.temperature) {
      const bool belowZero = CharAt(group, 1) == 'M';
      MetarTemperature = Signed(belowZero, Chars(group, belowZero ? 2 : 1, 2));
      const bool dewBelowZero = CharAt(group, length - 2) == 'M';
      MetarDewpoint = Signed(dewBelowZero, Chars(group, length - 1, 2));
      temperature = index;
      state = State::Temperature;
    }
    // This takes the group after the wind, and a slash group counts only when it ends in "M". A
    // range keeps the state at Wind, so the group after the range is taken instead.
    if (state == State::Wind && !k.variableWind && (!k.hasSlash || CharAt(group, length) == 'M')) {
      MetarVisibility = Visibility(group);
      state = State::Visibility;
    }
    // This fires only right after the wind group: "250V310" appends " varying 250 to 310".
    if (state == State::Wind && k.variableWind && wind && index == *wind + 1 && !variableWind) {
      MetarWindDir += " varying " + Chars(group, 1, 3) + " to " + Chars(group, length - 2, 3);
      variableWind = index;
    }
    // While the state is Observation, the first group longer than five characters is the wind.
    // "27010KT" gives "270" and "10KT", and "VRB03KT" gives "variable".
    if (state == State::Observation && length > 5 && !wind) {
      const std::string direction = Chars(group, 1, 3);
      MetarWindDir = direction == "VRB" ? "variable" : direction;
      MetarWindSpeed = std::string(group.substr(3));
      wind = index;
      state = State::Wind;
    }
    if (state == State::Station && length > 3 && !observation) {
      observation = index;
      state = State::Observation;
    }
    // The first four-letter group is the station, in any state.
    if (length == 4 && k.lettersOnly && !station) {
      MetarStation = std::string(group);
      station = index;
      state = State::Station;
    }
    if (state == State::Date && length > 3 && !time) {
      MetarTime = std::string(group);
      time = index;
      state = State::Time;
    }
    // The first group of ten or more characters is the date, but only while no other rule has
    // moved the state from Start.
    if (state == State::Start && length > 9 && !date) {
      MetarDate = std::string(group);
      date = index;
      state = State::Date;
    }
  }
  MetarWindText = "wind " + MetarWindDir + " at " + MetarWindSpeed;
  MetarFullText = MetarWindText + " visibility " + MetarVisibility + " temperature " +
                  MetarTemperature + " dewpoint " + MetarDewpoint + " altimeter " + MetarAltimeter;
}

void MetardecoderInitialization() {}

void MetardecoderFinalization() {
  for (std::string* field :
       {&MetarStation, &MetarDate, &MetarTime, &MetarWindDir, &MetarWindSpeed, &MetarVisibility,
        &MetarTemperature, &MetarDewpoint, &MetarAltimeter, &MetarWindText, &MetarFullText}) {
    field->clear();
    field->shrink_to_fit();
  }
}
