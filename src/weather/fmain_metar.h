// State of the main window's METAR download: the last report taken over and the body being
// received. Part of the main-window unit, released with it.
#pragma once

#include <string>

// The body of the last METAR file taken over; every completed body is compared with it.
extern std::string LastMetar;
// The body of the response being received; emptied before every request.
extern std::string MetarBuffer;

// Releases both at the main-window unit's end.
void ReleaseMetarTexts();
