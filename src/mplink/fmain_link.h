// The main window's relay link: the packet builder its send tick uses.
#pragma once

#include <cstdint>

#include "mplink/mpdata.h"

// The send tick builds the station's datagram through this; BuildPositionPacket unless a test
// puts a failing builder in its place.
extern void (*PositionPacketBuilder)(uint8_t (&buffer)[kPacketSize], int32_t& length);
