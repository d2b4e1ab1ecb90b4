// What the HTTP client tests share: a scripted HTTP server on 127.0.0.1, running in a thread of
// its own, and a recorder of the client's events.
#pragma once

#include <glib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/http.h"

// Iterates the default main context until done() holds or the time is up.
bool RunUntil(const std::function<bool()>& done, int ms = 15000);
// Serves the main loop for a while: for checking that something does not happen.
void RunFor(int ms);

// What the server does with one request it has read whole.
struct Reply {
  enum After { kKeep, kClose, kSilent, kEndless };
  // Sent in order; with gated, each piece after the first waits for Server::Open.
  std::vector<std::string> pieces;
  // Then: keep the connection for the next request, close it, read on and never answer
  // again, or send 'A's until the client goes away (at most 8 MiB).
  After after = kKeep;
  bool gated = false;
};

class ScriptedServer {
 public:
  // Told the number of the connection (from 0) and the request's head, up to its empty line.
  using Script = std::function<Reply(int connection, const std::string& head)>;

  explicit ScriptedServer(Script script);
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  uint16_t Port() const { return port_; }
  // The component's ConnectTo for this server.
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

  // Lets the next gated piece go.
  void Open();
  int Connections() const;
  // Every byte the client sent on the connection so far.
  std::string Received(int connection) const;
  // The client has closed the connection (the server saw its end).
  bool ClosedByClient(int connection) const;

 private:
  struct Connection {
    int fd = -1;
    std::string received;
    std::string pending;  // bytes of a request not yet whole
    bool silent = false;
    bool clientClosed = false;
  };

  void Serve();
  void Answer(Connection& connection, int number, const std::string& head);
  bool SendAll(int fd, const std::string& data);
  bool WaitGate(int piece);

  Script script_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::condition_variable gateChanged_;
  int gate_ = 0;       // Open calls so far
  int gatesUsed_ = 0;  // pieces that have passed a gate
  std::vector<Connection> connections_;
  std::thread thread_;
};

// Collects what the client reports.
struct Recorder {
  std::vector<std::string> pieces;
  int done = 0;
  std::vector<std::string> errors;
  int lastStatus = -1;

  void Wire(TLHTTPClientComponent& http);
  std::string Body() const;
  int Finished() const { return done + static_cast<int>(errors.size()); }
  void Clear() { *this = Recorder{}; }
};

std::string Response(const std::string& head, const std::string& body);
