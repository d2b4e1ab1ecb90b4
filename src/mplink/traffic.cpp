#include "mplink/traffic.h"

aircraft AircraftTable[kAircraftSlots];
int32_t AircraftCount = 0;

view Views[6];
int32_t CurrentView = 1;
