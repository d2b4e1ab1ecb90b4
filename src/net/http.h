// HTTP client component of the networking layer: one GET at a time over libcurl, served by the
// GLib main loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class HttpEngine;

// The connection of a request, as handed to its events.
class TLHTTPClientSocket {
 public:
  // The status code of the response, 0 before (or without) a status line.
  int Status() const { return status_; }

 private:
  friend class HttpEngine;
  int status_ = 0;
};

// Every SendRequest ends in exactly one of:
//  - OnDoneInput: a response with a 2xx status whose body arrived whole and within
//    kMaxBodyBytes; each piece of that body went to OnInput before, in order;
//  - OnError, with a text saying why: the name lookup or the connection failed, the status is
//    not 2xx (no piece of such a body reaches OnInput), the body is longer than kMaxBodyBytes,
//    the response is not complete after FetchTimeoutMs, the server broke the framing or closed
//    early, OnInput consumed less than a whole piece, or the request cannot be sent as given;
//    pieces of a body that fails after it began may have reached OnInput already;
//  - nothing more at all, when a later SendRequest or the component's end abandons it.
// A fetch that fails or is abandoned before its response is complete has its connection closed,
// so the next request starts on a fresh one; a complete response leaves the connection open for
// the next request when the server keeps it alive.
// Every event comes from the main loop, never from inside SendRequest; a handler may call
// SendRequest or destroy the component.
class TLHTTPClientComponent {
 public:
  // Longest body taken: a broken or hostile server must not exhaust memory.
  static constexpr std::size_t kMaxBodyBytes = 64 * 1024;

  // Where the request goes: a host name or dotted address, and its port.
  std::string Host;
  uint16_t Port = 80;
  // The request target, sent as it stands in the request line (an absolute form such as
  // "HTTP://host/path" included).
  std::string URI;
  // A fetch not complete after this many milliseconds of the settable clock is abandoned; 0
  // never abandons one.
  uint32_t FetchTimeoutMs = 30000;
  // For tests: "address:port" the connection goes to in place of Host:Port, while the request
  // still names Host and Port. Empty in the program.
  std::string ConnectTo;

  // Raised for each piece of the response body, in order, with any transfer coding removed.
  // The handler returns how many bytes it consumed: all of them, or the fetch fails.
  std::function<int(TLHTTPClientSocket*, const char* data, int size)> OnInput;
  // Raised once when the body is complete.
  std::function<void(TLHTTPClientSocket*)> OnDoneInput;
  // Raised once when the fetch fails (see above).
  std::function<void(const std::string& msg, TLHTTPClientSocket*)> OnError;

  TLHTTPClientComponent();
  ~TLHTTPClientComponent();
  TLHTTPClientComponent(const TLHTTPClientComponent&) = delete;
  TLHTTPClientComponent& operator=(const TLHTTPClientComponent&) = delete;

  // Returns at once. Sends exactly the request line "GET <URI> HTTP/1.1", the line
  // "Host: <Host>" (with ":" and the port when Port is not 80) and an empty line, on the open
  // connection to Host:Port or on a new one. A fetch still running is abandoned first, without
  // any further event from it: every event after this call belongs to the new request. Returns
  // false when the request cannot be sent as given (no host, a host that is more than a name or
  // dotted address, a target that is empty or holds a blank or control byte); OnError then
  // follows from the main loop.
  bool SendRequest();

 private:
  std::shared_ptr<HttpEngine> engine_;
};
