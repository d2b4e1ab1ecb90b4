#include "navdata/runwayend.h"

#include "rtl/errors.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ReciprocalRunway(const std::string& designator) {
  // Only the two digits themselves: no sign, blank or hexadecimal prefix counts as a number.
  if (designator.size() < 2 || !IsDigit(designator[0]) || !IsDigit(designator[1])) {
    throw ConversionError("\"" + designator.substr(0, 2) + "\" is an invalid integer");
  }
  int n = (designator[0] - '0') * 10 + (designator[1] - '0') + 18;
  if (n > 36) n -= 36;
  std::string result{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  if (designator.size() > 2) {
    const char side = designator[2];
    result += side == 'L' ? 'R' : side == 'R' ? 'L' : side;
    result.append(designator, 3);
  }
  return result;
}
