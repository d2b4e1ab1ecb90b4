// A clean traffic table, the probed byte order and a fixed clock for each decoding test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "mplink/byteorder.h"
#include "mplink/traffic.h"
#include "rtl/clock.h"
#include "wire_writer.h"

class TrafficTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitByteOrder();
    ClearTable();
    SetTestClock(13, 45, 30, 25);
  }
  void TearDown() override {
    ClearTestClock();
    ClearTable();
  }

  static void ClearTable() {
    for (aircraft& a : AircraftTable) a = aircraft{};
    AircraftCount = 0;
  }

  // Parses the first `length` bytes from a heap copy of exactly that size; returns the id.
  static uint32_t Parse(const std::vector<uint8_t>& bytes, std::size_t length) {
    auto copy = wire::ExactCopy(bytes.data(), length);
    uint32_t msgId = 0xDEADBEEF;
    ParsePacket(copy.get(), static_cast<int32_t>(length), msgId);
    return msgId;
  }
  static uint32_t Parse(const wire::Datagram& d) { return Parse(d.bytes, d.bytes.size()); }

  static const aircraft* Find(const std::string& callsign) {
    for (int32_t i = 0; i < AircraftCount; ++i) {
      if (AircraftTable[i].Callsign == callsign) return &AircraftTable[i];
    }
    return nullptr;
  }
};
