/*
 * Gives the HTTP client tests a deadline-bounded way to pump the GLib main loop, a loopback server
 * whose replies come from a script, and a recorder of the client's callbacks. The server's single
 * thread polls the listener and each open connection. It cuts each connection's bytes into request
 * heads at the blank line and passes every head to the script. Answer then sends the reply's
 * pieces, waiting for Open between them when gated. The test thread reads connection state under
 * the same mutex that the server thread takes for its changes.
 */
#include "http_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

bool RunUntil(const std::function<bool()>& done, int ms) {
  // g_get_monotonic_time counts microseconds, so the default 15000 ms becomes a deadline
  // 15,000,000 µs ahead.
  gint64 end = g_get_monotonic_time() + gint64{ms} * 1000;
  while (!done()) {
    if (g_get_monotonic_time() >= end) return false;
    // The iteration does not block, so the deadline is checked each round. The 1 ms sleep when
    // nothing was dispatched keeps the loop from spinning.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

void RunFor(int ms) {
  RunUntil([] { return false; }, ms);
}

ScriptedServer::ScriptedServer(Script script) : script_(std::move(script)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  // The port is left at 0, so the kernel picks a free one; getsockname reads it back into local.
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof local;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    throw std::runtime_error("test listener cannot start");
  }
  port_ = ntohs(local.sin_port);
  // The thread starts only after the listener and port_ are ready.
  thread_ = std::thread([this] { Serve(); });
}

ScriptedServer::~ScriptedServer() {
  // The notify wakes a WaitGate in progress so join need not sit out its 15 s; Serve sees stop_
  // within one 20 ms poll.
  stop_ = true;
  gateChanged_.notify_all();
  thread_.join();
  for (Connection& c : connections_) {
    if (c.fd >= 0) close(c.fd);
  }
  close(listener_);
}

void ScriptedServer::Open() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++gate_;
  gateChanged_.notify_all();
}

int ScriptedServer::Connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(connections_.size());
}

std::string ScriptedServer::Received(int connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < static_cast<int>(connections_.size()) ? connections_[connection].received
                                                            : "<no connection>";
}

bool ScriptedServer::ClosedByClient(int connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < static_cast<int>(connections_.size()) &&
         connections_[connection].clientClosed;
}

// One thread serves every connection, so that a silent one does not hold up the next. Every
// wait is bounded; the thread ends with the server.
void ScriptedServer::Serve() {
  while (!stop_) {
    // The poll set is rebuilt every round; numbers maps fds[k] back to connections_[numbers[k-1]].
    std::vector<pollfd> fds{{listener_, POLLIN, 0}};
    std::vector<int> numbers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (int i = 0; i < static_cast<int>(connections_.size()); ++i) {
        if (connections_[i].fd >= 0) {
          fds.push_back({connections_[i].fd, POLLIN, 0});
          numbers.push_back(i);
        }
      }
    }
    // The 20 ms timeout bounds how late stop_ is noticed; a poll error is treated like a timeout.
    if (poll(fds.data(), fds.size(), 20) <= 0) continue;
    if (fds[0].revents & POLLIN) {
      int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        timeval wait{5, 0};
        // A 5 s send timeout keeps a client that stops reading from holding the thread.
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        std::lock_guard<std::mutex> lock(mutex_);
        // A connection's number is its index here; it is first polled in the next round.
        connections_.push_back(Connection{fd, {}, {}, false, false});
      }
    }
    for (size_t k = 1; k < fds.size(); ++k) {
      if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      int number = numbers[k - 1];
      char buffer[4096];
      ssize_t got = recv(fds[k].fd, buffer, sizeof buffer, 0);
      std::unique_lock<std::mutex> lock(mutex_);
      Connection& c = connections_[number];
      // End of stream and recv errors both count as the client closing.
      if (got <= 0) {
        c.clientClosed = true;
        close(c.fd);
        c.fd = -1;
        continue;
      }
      c.received.append(buffer, static_cast<size_t>(got));
      // A silent connection keeps recording what arrives but gets no further answers.
      if (c.silent) continue;
      c.pending.append(buffer, static_cast<size_t>(got));
      size_t end;
      // Pipelined requests each get an answer: two heads in one read give two Answer calls. The fd
      // check stops the loop once Answer has closed the connection.
      while (c.fd >= 0 && !c.silent && (end = c.pending.find("\r\n\r\n")) != std::string::npos) {
        std::string head = c.pending.substr(0, end + 4);
        c.pending.erase(0, end + 4);
        // The lock is dropped so WaitGate can take it and Open can run while a reply waits.
        lock.unlock();
        Answer(connections_[number], number, head);
        lock.lock();
      }
    }
  }
}

// Runs without the lock but on a connection that only this thread changes; the lock guards
// what the test reads.
void ScriptedServer::Answer(Connection& connection, int number, const std::string& head) {
  Reply reply = script_(number, head);
  int fd = connection.fd;
  for (size_t i = 0; i < reply.pieces.size(); ++i) {
    // Each gated piece after the first uses up one Open: with two Open calls already made, pieces
    // 1 and 2 go at once.
    if (i > 0 && reply.gated && !WaitGate(static_cast<int>(i))) return;
    if (!SendAll(fd, reply.pieces[i])) return;
  }
  bool gone = false;
  if (reply.after == Reply::kEndless) {
    std::string filler(16384, 'A');
    // At most 512 sends of 16384 bytes, which is the 8 MiB limit.
    for (int sent = 0; sent < 512 && !stop_ && !gone; ++sent) {
      gone = send(fd, filler.data(), filler.size(), MSG_NOSIGNAL) <= 0;
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the client's end stops an endless body.
  if (gone) connection.clientClosed = true;
  if (reply.after == Reply::kSilent) connection.silent = true;
  if (reply.after == Reply::kClose || reply.after == Reply::kEndless) {
    close(fd);
    connection.fd = -1;
  }
}

bool ScriptedServer::SendAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t sent = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    // A return of 0 or an error ends the reply; Answer then leaves the connection's state
    // unchanged.
    if (sent <= 0) return false;
    done += static_cast<size_t>(sent);
  }
  return true;
}

bool ScriptedServer::WaitGate(int /*piece*/) {
  std::unique_lock<std::mutex> lock(mutex_);
  bool open = gateChanged_.wait_for(lock, std::chrono::seconds(15),
                                    [this] { return stop_ || gate_ > gatesUsed_; });
  if (!open || stop_) return false;
  ++gatesUsed_;
  return true;
}

void Recorder::Wire(TLHTTPClientComponent& http) {
  http.OnInput = [this](TLHTTPClientSocket* socket, const char* data, int size) {
    lastStatus = socket->Status();
    pieces.emplace_back(data, static_cast<size_t>(size));
    return size;
  };
  http.OnDoneInput = [this](TLHTTPClientSocket* socket) {
    lastStatus = socket->Status();
    ++done;
  };
  http.OnError = [this](const std::string& msg, TLHTTPClientSocket* socket) {
    lastStatus = socket->Status();
    errors.push_back(msg);
  };
}

std::string Recorder::Body() const {
  std::string body;
  for (const std::string& piece : pieces) body += piece;
  return body;
}

std::string Response(const std::string& head, const std::string& body) {
  // head carries no trailing blank line; this adds it before the body.
  return head + "\r\n\r\n" + body;
}
