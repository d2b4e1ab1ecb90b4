#include "rtl/conv.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "rtl/errors.h"

ListIndexError::ListIndexError(long index)
    : AppError("List index (" + std::to_string(index) + ") out of bounds") {}

int32_t StrToInt(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // from_chars takes a "-" itself but never a "+", and both only once.
  int64_t magnitude = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (digits.empty() || digits.front() == '-' || ec != std::errc() ||
      end != digits.data() + digits.size()) {
    throw ConversionError("\"" + std::string(text) + "\" is an invalid integer");
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) {
    throw ConversionError("\"" + std::string(text) + "\" is an invalid integer");
  }
  return static_cast<int32_t>(value);
}

uint16_t PortFromText(std::string_view text) {
  return static_cast<uint16_t>(static_cast<uint32_t>(StrToInt(text)) & 0xFFFFu);
}

double StrToFloat(std::string_view text) {
  std::string_view number = text;
  const bool plus = !number.empty() && number.front() == '+';
  if (plus) number.remove_prefix(1);
  double value = 0.0;
  const char* first = number.data();
  const char* last = first + number.size();
  // One sign at most: from_chars would take a "-" after the "+" taken off above.
  bool ok = !number.empty() && number.front() != '+' && !(plus && number.front() == '-');
  if (ok) {
    // Only digits, signs, a point and an exponent: from_chars would also take
    // "inf", "nan" and hexadecimal forms, which no file of ours writes.
    for (char c : number) {
      bool allowed =
          (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
      if (!allowed) ok = false;
    }
  }
  if (ok) {
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    ok = ec == std::errc() && end == last && std::isfinite(value);
  }
  if (!ok) throw ConversionError("\"" + std::string(text) + "\" is an invalid float");
  return value;
}

std::string IntToStr(int64_t value) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  return std::string(buf, end);
}

std::string FormatFixed(double value, int decimals, int intDigits) {
  if (std::isnan(value)) return "Nan";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  // The exact binary value printed with many spare digits, then rounded here:
  // to_chars alone would send exact halves to the even neighbour.
  const int spare = 25;
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed,
                                 decimals + spare);
  if (ec != std::errc()) return IntToStr(static_cast<int64_t>(value));
  std::string digits(buf, end);
  size_t point = digits.find('.');
  std::string intPart = digits.substr(0, point);
  std::string frac = digits.substr(point + 1);
  std::string kept = intPart + frac.substr(0, decimals);
  if (frac[decimals] >= '5') {
    // Round the kept digits up by one unit in the last place.
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i < 0) {
      kept.insert(kept.begin(), '1');
      intPart.insert(intPart.begin(), '0');
    } else {
      ++kept[i];
    }
  }
  std::string whole = kept.substr(0, intPart.size());
  std::string fraction = kept.substr(intPart.size());
  size_t nonZero = whole.find_first_not_of('0');
  whole = nonZero == std::string::npos ? std::string() : whole.substr(nonZero);
  if (static_cast<int>(whole.size()) < intDigits) {
    whole.insert(0, intDigits - whole.size(), '0');
  }
  bool isZero = kept.find_first_not_of('0') == std::string::npos;
  std::string out = (value < 0 && !isZero) ? "-" : "";
  out += whole;
  if (decimals > 0) out += "." + fraction;
  return out;
}
