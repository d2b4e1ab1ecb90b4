// The pilots list's mouse state: which line a press found selected, kept across its events.
#pragma once

#include <cstdint>

// The line selected when the last press came, and the one before it.
extern int32_t PilotSelIndex;
extern int32_t PilotPrevSelIndex;
// A check box of a line changed since the last press: the release puts the selection back.
extern bool PilotCheckClicked;
