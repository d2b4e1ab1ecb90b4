#include "net/udp.h"

#include <arpa/inet.h>
#include <gio/gio.h>
#include <glib-unix.h>
#include <glib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "rtl/clock.h"
#include "rtl/conv.h"
#include "rtl/errors.h"
#include "rtl/freewith.h"
#include "rtl/guard.h"

namespace {

std::string ErrorText(int err) { return std::strerror(err); }

// IPv4 only: the relay and the voice client are reached over IPv4, and a socket bound to
// "0.0.0.0" can send to no other family.
bool Resolve(const std::string& host, uint16_t port, sockaddr_in& address, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (rc != 0) {
    error = rc == EAI_SYSTEM ? ErrorText(errno) : gai_strerror(rc);
    return false;
  }
  std::memcpy(&address, found->ai_addr, sizeof address);
  freeaddrinfo(found);
  address.sin_port = htons(port);
  return true;
}

int OpenDatagramSocket() { return socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

bool WouldBlock(int err) { return err == EAGAIN || err == EWOULDBLOCK; }

using ObjectUnref = FreeWith<g_object_unref>;

}  // namespace

// One background lookup of SendTo's host. The component forgets it (owner null) when it no
// longer wants the answer; it then frees itself when the resolver answers, as a cancelled
// lookup soon does.
struct UdpLookup {
  TLUDPComponent* owner;
  std::unique_ptr<GCancellable, ObjectUnref> cancel{g_cancellable_new()};

  static void Answered(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<UdpLookup> self(static_cast<UdpLookup*>(data));
    GError* rawError = nullptr;
    std::unique_ptr<GList, FreeWith<g_resolver_free_addresses>> found(
        g_resolver_lookup_by_name_with_flags_finish(G_RESOLVER(source), result, &rawError));
    std::unique_ptr<GError, FreeWith<g_error_free>> error(rawError);
    TLUDPComponent* owner = self->owner;
    if (owner == nullptr) return;
    sockaddr_in address{};
    bool ok = false;
    for (GList* item = found.get(); item != nullptr && !ok; item = item->next) {
      auto* inet = G_INET_ADDRESS(item->data);
      if (g_inet_address_get_family(inet) != G_SOCKET_FAMILY_IPV4) continue;
      address.sin_family = AF_INET;
      std::memcpy(&address.sin_addr, g_inet_address_to_bytes(inet), sizeof address.sin_addr);
      ok = true;
    }
    GuardedCall([owner, ok, &address] { owner->LookupAnswered(ok ? &address : nullptr); });
  }
};

// The main loop's side of a socket. The watch holds its own reference to the socket, so a
// handler may disconnect, reconnect or even destroy the component while the watch dispatches.
struct UdpWatch {
  static gboolean Ready(gint /*fd*/, GIOCondition condition, gpointer data) {
    std::shared_ptr<TLSocket> socket = *static_cast<std::shared_ptr<TLSocket>*>(data);
    TLUDPComponent* owner = socket->owner_;
    if (owner == nullptr) return G_SOURCE_REMOVE;
    if (condition & (G_IO_ERR | G_IO_HUP | G_IO_NVAL)) {
      // A connected datagram socket learns of an unreachable peer (ICMP) as a pending error.
      int err = 0;
      socklen_t length = sizeof err;
      if (getsockopt(socket->fd_, SOL_SOCKET, SO_ERROR, &err, &length) != 0) err = errno;
      if (err == 0 && !(condition & G_IO_IN)) err = (condition & G_IO_NVAL) ? EBADF : EIO;
      if (err != 0) {
        GuardedCall([owner, err] { owner->Fail(ErrorText(err)); });
        return G_SOURCE_REMOVE;
      }
    }
    if (condition & G_IO_IN) {
      TLSocket* raw = socket.get();
      GuardedCall([owner, raw] { owner->Receive(raw); });
    }
    // Only our own reference tells whether the component still wants this socket.
    return socket->owner_ != nullptr ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }

  static void Release(gpointer data) { delete static_cast<std::shared_ptr<TLSocket>*>(data); }
};

int TLSocket::Get(void* buffer, int size) {
  return owner_ != nullptr ? owner_->Get(buffer, size, this) : 0;
}

TLUDPComponent::~TLUDPComponent() {
  Disconnect();
  CancelLookup();
}

bool TLUDPComponent::Connect() { return Open(Host, Port, &connect); }

bool TLUDPComponent::Listen(uint16_t port, const std::string& address) {
  return Open(address, port, &bind);
}

bool TLUDPComponent::Open(const std::string& host, uint16_t port,
                          int (*attach)(int, const sockaddr*, socklen_t)) {
  Disconnect();
  sockaddr_in address{};
  std::string error;
  if (!Resolve(host, port, address, error)) {
    RaiseError(error, nullptr);
    return false;
  }
  int fd = OpenDatagramSocket();
  if (fd < 0) {
    RaiseError(ErrorText(errno), nullptr);
    return false;
  }
  if (attach(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    int err = errno;
    close(fd);
    RaiseError(ErrorText(err), nullptr);
    return false;
  }
  Attach(fd);
  return true;
}

uint16_t TLUDPComponent::LocalPort() const {
  if (!socket_) return 0;
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (getsockname(socket_->fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return ntohs(local.sin_port);
}

int TLUDPComponent::Send(const void* data, int length) {
  if (!socket_ || data == nullptr || length <= 0) return 0;
  ssize_t sent;
  do {
    sent = send(socket_->fd_, data, static_cast<size_t>(length), MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return FinishSend(sent);
}

int TLUDPComponent::SendTo(const void* data, int length, const std::string& hostPort) {
  if (!socket_ || data == nullptr || length <= 0) return 0;
  if (hostPort != target_.text) SetTarget(hostPort);
  if (target_.rejected) return 0;
  if (!target_.numeric && lookup_ == nullptr &&
      (!target_.answered ||
       StampAge(TimeOfDayHundredths(), target_.answeredAt) >= kLookupRefresh)) {
    StartLookup();
  }
  if (!target_.resolved) return 0;
  sockaddr_in to = target_.address;
  to.sin_port = htons(target_.port != 0 ? target_.port : LocalPort());
  ssize_t sent;
  do {
    sent = sendto(socket_->fd_, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                  reinterpret_cast<const sockaddr*>(&to), sizeof to);
  } while (sent < 0 && errno == EINTR);
  return FinishSend(sent);
}

void TLUDPComponent::SetTarget(const std::string& hostPort) {
  CancelLookup();
  target_ = Target{};
  target_.text = hostPort;
  target_.host = hostPort;
  if (auto colon = hostPort.rfind(':'); colon != std::string::npos) {
    target_.host = hostPort.substr(0, colon);
    const std::string portText = hostPort.substr(colon + 1);
    // Rejected before the conversion can throw: a tick that sends every 100 ms reports a bad
    // port once, not ten times a second.
    target_.rejected = true;
    const int32_t number = StrToInt(portText);
    // A wrapped number would send to some other port without a word; port 0 reaches nobody.
    if (number < 1 || number > 65535) {
      throw ConversionError("\"" + portText + "\" is an invalid port");
    }
    target_.rejected = false;
    target_.port = static_cast<uint16_t>(number);
  }
  if (inet_pton(AF_INET, target_.host.c_str(), &target_.address.sin_addr) == 1) {
    target_.address.sin_family = AF_INET;
    target_.numeric = true;
    target_.resolved = true;
  }
}

void TLUDPComponent::StartLookup() {
  auto* lookup = new UdpLookup{this};
  lookup_ = lookup;
  std::unique_ptr<GResolver, ObjectUnref> resolver(g_resolver_get_default());
  // IPv4 only, as everywhere in the component.
  g_resolver_lookup_by_name_with_flags_async(resolver.get(), target_.host.c_str(),
                                             G_RESOLVER_NAME_LOOKUP_FLAGS_IPV4_ONLY,
                                             lookup->cancel.get(), &UdpLookup::Answered, lookup);
}

void TLUDPComponent::CancelLookup() {
  if (lookup_ == nullptr) return;
  UdpLookup* lookup = lookup_;
  lookup_ = nullptr;
  lookup->owner = nullptr;
  g_cancellable_cancel(lookup->cancel.get());
}

void TLUDPComponent::LookupAnswered(const sockaddr_in* address) {
  lookup_ = nullptr;
  target_.answered = true;
  target_.answeredAt = TimeOfDayHundredths();
  // A name server that fails for a while leaves the last address in use.
  if (address != nullptr) {
    target_.address = *address;
    target_.resolved = true;
  }
}

int TLUDPComponent::FinishSend(long sent) {
  if (sent >= 0) return static_cast<int>(sent);
  int err = errno;
  // A full send buffer refuses this datagram only; the socket itself is sound.
  if (!WouldBlock(err)) Fail(ErrorText(err));
  return 0;
}

int TLUDPComponent::Get(void* buffer, int size, TLSocket* socket) {
  TLSocket* from = socket != nullptr ? socket : socket_.get();
  if (from == nullptr || from->owner_ != this || buffer == nullptr || size <= 0) return 0;
  ssize_t got;
  do {
    got = recv(from->fd_, buffer, static_cast<size_t>(size), 0);
  } while (got < 0 && errno == EINTR);
  if (got >= 0) return static_cast<int>(got);
  int err = errno;
  if (!WouldBlock(err)) Fail(ErrorText(err));
  return 0;
}

void TLUDPComponent::Disconnect() {
  if (!socket_) return;
  watch_.Remove();
  close(socket_->fd_);
  socket_->fd_ = -1;
  socket_->owner_ = nullptr;
  socket_.reset();
}

void TLUDPComponent::Attach(int fd) {
  socket_ = std::make_shared<TLSocket>();
  socket_->fd_ = fd;
  socket_->owner_ = this;
  watch_ = SourceId(g_unix_fd_add_full(
      G_PRIORITY_DEFAULT, fd, static_cast<GIOCondition>(G_IO_IN | G_IO_ERR | G_IO_HUP),
      &UdpWatch::Ready, new std::shared_ptr<TLSocket>(socket_), &UdpWatch::Release));
  // A handler that opens a message box may see the socket's next datagram inside the box's
  // loop, as every other event; it also spares GLib unblocking the socket after each one.
  g_source_set_can_recurse(g_main_context_find_source_by_id(nullptr, watch_.Id()), TRUE);
}

void TLUDPComponent::Fail(const std::string& msg) {
  std::shared_ptr<TLSocket> failed = socket_;  // the handler gets it, closed
  Disconnect();
  RaiseError(msg, failed.get());
}

void TLUDPComponent::RaiseError(const std::string& msg, TLSocket* socket) {
  TLSocket none;
  // A copy: the handler may replace the event or destroy the component while it runs.
  auto handler = OnError;
  if (handler) handler(msg, socket != nullptr ? socket : &none);
}

void TLUDPComponent::Receive(TLSocket* socket) {
  auto handler = OnReceive;
  if (handler) {
    handler(socket);
  } else {
    // Nobody reads: drop the datagram, or the watch would fire for it forever.
    char scrap;
    Get(&scrap, 1, socket);
  }
}
