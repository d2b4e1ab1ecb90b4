// The designator of a runway's opposite end, for the runway dialog and the airport message.
#pragma once

#include <string>

// "06x" gives "24x", "24L" gives "06R", "19R" gives "01L": the number plus 18, wrapped into
// 01 to 36, then the side letter swapped (L and R) or kept (C, x and any other). A designator
// that does not begin with two decimal digits throws ConversionError. A designator of two
// characters gives two digits and no suffix; characters after the third are kept as they are.
std::string ReciprocalRunway(const std::string& designator);
