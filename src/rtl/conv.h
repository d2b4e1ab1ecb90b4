// Number conversions and formats with "." as the decimal point, whatever the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Decimal integer with an optional sign; throws ConversionError
// ("\"12a\" is an invalid integer") for anything else or outside 32 bits.
int32_t StrToInt(std::string_view text);

// Decimal floating-point number ("." as the decimal point, optional exponent);
// throws ConversionError ("\"x\" is an invalid float") for anything else,
// including infinities, NaN and values out of range.
double StrToFloat(std::string_view text);

// A port number typed as a decimal integer: converted as StrToInt does (and throwing as it
// does), then only the low 16 bits are kept, so "70000" is 4464 and "-1" is 65535.
uint16_t PortFromText(std::string_view text);

// Decimal digits, a leading "-" for negative values, no separators.
std::string IntToStr(int64_t value);

// Fixed-point format: at least `intDigits` integer digits (zero-padded),
// exactly `decimals` decimals, the nearest value with exact halves going away
// from zero, a leading "-" for negative values. The formats "0", "0.0",
// "0.000000" and "000.00" are (0,1), (1,1), (6,1) and (2,3).
std::string FormatFixed(double value, int decimals, int intDigits = 1);
