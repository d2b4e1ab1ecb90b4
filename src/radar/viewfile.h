// The per-airport file that keeps the five view presets and the fixes marked important.
#pragma once

#include <string>

// Writes Views[1..5] and one "FIX=" line per important fix. A file that cannot be created
// is skipped silently; a failed write throws IOError.
void SaveViews(const std::string& fileName);

// Reads what SaveViews wrote into Views and marks the named fixes important. A missing
// file changes nothing; a pan or scale that does not convert throws ConversionError.
// A scale that is not positive keeps the preset's previous scale.
void LoadViews(const std::string& fileName);
