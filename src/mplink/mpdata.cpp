#include "mplink/mpdata.h"

Rdata_letiste StationData;
