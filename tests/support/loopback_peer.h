// A datagram socket of the test's own on 127.0.0.1, read without blocking: the relay or the
// voice client the station talks to. `Buffer` is the datagram's type (std::string or a byte
// vector).
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "station_test_support.h"

inline sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

template <class Buffer>
class BasicLoopbackPeer {
 public:
  // Port 0 takes any free port, which must always work; a given port may be held by another
  // program, which Bound() tells.
  explicit BasicLoopbackPeer(uint16_t port = 0) {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback(port);
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (port == 0 && !bound_) ADD_FAILURE() << "cannot bind a test socket";
  }
  ~BasicLoopbackPeer() {
    if (fd_ >= 0) close(fd_);
  }
  BasicLoopbackPeer(const BasicLoopbackPeer&) = delete;
  BasicLoopbackPeer& operator=(const BasicLoopbackPeer&) = delete;

  bool Bound() const { return bound_; }
  uint16_t Port() const {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(Port()); }

  // One waiting datagram, if any; its sender is remembered.
  std::optional<Buffer> Poll() {
    char buffer[2048];
    socklen_t n = sizeof from_;
    ssize_t got = recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from_), &n);
    if (got < 0) return std::nullopt;
    return Buffer(buffer, buffer + got);
  }
  // Serves the main loop until a datagram arrives, at most `ms` milliseconds.
  std::optional<Buffer> Wait(int ms = 3000) {
    std::optional<Buffer> got;
    RunMainLoopUntil([&] { return (got = Poll()).has_value(); }, ms);
    return got;
  }
  // Every datagram already waiting.
  std::vector<Buffer> Drain() {
    std::vector<Buffer> all;
    while (auto d = Poll()) all.push_back(*d);
    return all;
  }

  void SendTo(const sockaddr_in& to, const Buffer& data) {
    ASSERT_EQ(
        sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to),
        static_cast<ssize_t>(data.size()));
  }
  void SendTo(uint16_t port, const Buffer& data) { SendTo(Loopback(port), data); }

  // Where the last datagram came from: the station's socket.
  const sockaddr_in& From() const { return from_; }
  uint16_t FromPort() const { return ntohs(from_.sin_port); }

 private:
  int fd_ = -1;
  bool bound_ = false;
  sockaddr_in from_{};
};

using LoopbackPeer = BasicLoopbackPeer<std::string>;
