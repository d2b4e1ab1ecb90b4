// UDP component of the networking layer: IPv4 datagram sockets served by the GLib main loop.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sourceid.h"

class TLUDPComponent;
struct UdpLookup;

// One socket of a component, as handed to its events. It stays a valid object for the whole
// event even when the handler disconnects; once closed it reads nothing.
class TLSocket {
 public:
  // The descriptor, -1 once the socket is closed.
  int Handle() const { return fd_; }
  // Same as the owning component's Get on this socket.
  int Get(void* buffer, int size);

 private:
  friend class TLUDPComponent;
  friend struct UdpWatch;
  int fd_ = -1;
  TLUDPComponent* owner_ = nullptr;  // null once the socket is closed
};

class TLUDPComponent {
 public:
  // The peer that Connect addresses: a host name or dotted address, and a port.
  std::string Host;
  uint16_t Port = 0;

  // Raised from the main loop while a datagram waits on the socket.
  std::function<void(TLSocket*)> OnReceive;
  // Raised with the system's error text when the socket reports an error (from the main loop)
  // or an operation fails (from inside Connect, Listen, Send, SendTo or Get). The component has
  // already dropped its socket when this is raised.
  std::function<void(const std::string& msg, TLSocket*)> OnError;

  TLUDPComponent() = default;
  ~TLUDPComponent();
  TLUDPComponent(const TLUDPComponent&) = delete;
  TLUDPComponent& operator=(const TLUDPComponent&) = delete;

  // Resolves Host (blocking), then opens a non-blocking datagram socket connected to Host:Port,
  // so that only the peer's datagrams arrive; the system chooses the local port. An open socket
  // is dropped first.
  bool Connect();
  // Opens a datagram socket bound to the port on the interface ("0.0.0.0": all of them); port 0
  // lets the system choose. An open socket is dropped first.
  bool Listen(uint16_t port, const std::string& address = "0.0.0.0");
  // True while the component holds a socket: from Connect or Listen until Disconnect or an error.
  bool Connected() const { return socket_ != nullptr; }
  // The local port of the socket, 0 without one.
  uint16_t LocalPort() const;

  // Sends one datagram to the peer; returns the bytes sent, 0 without a socket, for an empty
  // datagram, when the system has no room for it just now, or after an error (OnError first).
  int Send(const void* data, int length);
  // Sends one datagram to "host:port"; without a colon the whole text is the host and the port
  // is the local one. Returns as Send. A dotted address is used at once. A host name is looked
  // up in the background, so that a slow or dead name server never holds up the main loop, and
  // the datagram goes to the last address the text resolved to: nothing is sent (and no error
  // raised) until the first lookup of the text has answered, nor while it does not resolve.
  // The name is looked up again when the text changes and kLookupRefresh after each answer.
  // A port part that is not a number from 1 to 65535 throws ConversionError the first time
  // the text is given; later calls with the same text send nothing.
  int SendTo(const void* data, int length, const std::string& hostPort);
  // Hundredths of a second (on the settable clock) after which a resolved name is looked up
  // again, or a name that did not resolve is tried again.
  static constexpr uint32_t kLookupRefresh = 1000;
  // Reads one waiting datagram, at most size bytes (the rest of a longer one is lost), from the
  // given socket or, without one, the component's own; returns its length, 0 when nothing could
  // be read.
  int Get(void* buffer, int size, TLSocket* socket = nullptr);
  // Closes and drops the socket; no further event comes from it. Safe inside an event. The
  // address SendTo last resolved is kept.
  void Disconnect();

 private:
  friend struct UdpWatch;
  friend struct UdpLookup;
  // Where SendTo sends: what its text says and the last address its host resolved to.
  struct Target {
    std::string text;
    std::string host;
    uint16_t port = 0;      // 0: the local port
    bool rejected = false;  // the port part is no port: nothing goes to this text
    bool numeric = false;   // a dotted address, never looked up
    bool resolved = false;  // address holds the last answer that found one
    bool answered = false;  // a lookup of this text has answered
    uint32_t answeredAt = 0;
    sockaddr_in address{};
  };
  void SetTarget(const std::string& hostPort);
  void StartLookup();
  void CancelLookup();
  void LookupAnswered(const sockaddr_in* address);
  // Resolves the address, opens a socket and connects it there (Connect) or binds it (Listen).
  bool Open(const std::string& host, uint16_t port, int (*attach)(int, const sockaddr*, socklen_t));
  void Attach(int fd);
  void Fail(const std::string& msg);
  void RaiseError(const std::string& msg, TLSocket* socket);
  void Receive(TLSocket* socket);
  int FinishSend(long sent);

  std::shared_ptr<TLSocket> socket_;
  SourceId watch_;  // the main loop's watch of the socket
  Target target_;
  UdpLookup* lookup_ = nullptr;  // the lookup under way; it frees itself once answered
};
