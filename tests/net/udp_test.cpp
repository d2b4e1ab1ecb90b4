#include "net/udp.h"

#include <arpa/inet.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_resolver.h"
#include "http_test_support.h"
#include "rtl/clock.h"
#include "rtl/errors.h"
#include "rtl/guard.h"

namespace {

// A plain blocking socket of the test, bound to 127.0.0.1; reads give up after 2 s.
class Peer {
 public:
  Peer() {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local = Address(0);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    timeval wait{2, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~Peer() { close(fd_); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  uint16_t Port() const {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
    return ntohs(local.sin_port);
  }

  void SendTo(uint16_t port, const std::string& data) const {
    sockaddr_in to = Address(port);
    ASSERT_EQ(sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(data.size()));
  }

  // The next datagram and the port it came from; "<nothing>" after 2 s.
  std::string Receive(uint16_t* from = nullptr) const {
    char buffer[4096];
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    ssize_t n =
        recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (n < 0) return "<nothing>";
    if (from != nullptr) *from = ntohs(sender.sin_port);
    return std::string(buffer, static_cast<size_t>(n));
  }

  bool Waiting() const {
    char byte;
    return recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) >= 0;
  }

 private:
  static sockaddr_in Address(uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
  }
  int fd_ = -1;
};

// A port of 127.0.0.1 that nobody listens on (just released by a peer).
uint16_t ClosedPort() { return Peer().Port(); }

// A component with recording events: OnReceive reads up to 1024 bytes from the event's socket.
class Udp : public ::testing::Test {
 protected:
  void SetUp() override {
    udp.OnReceive = [this](TLSocket* s) {
      char buffer[1024];
      int n = udp.Get(buffer, sizeof buffer, s);
      received.emplace_back(buffer, static_cast<size_t>(n));
    };
    udp.OnError = [this](const std::string& msg, TLSocket* s) {
      errors.push_back(msg);
      connectedInError = udp.Connected();
      EXPECT_NE(s, nullptr);
      udp.Disconnect();  // as the link's handler does on going off-line; must be harmless
    };
  }
  void TearDown() override { SetGuardReporter(nullptr); }

  // Connects to the peer, sends it one datagram and returns the component's port as seen by it.
  uint16_t ConnectTo(const Peer& peer) {
    udp.Host = "127.0.0.1";
    udp.Port = peer.Port();
    EXPECT_TRUE(udp.Connect());
    EXPECT_EQ(udp.Send("hi", 2), 2);
    uint16_t from = 0;
    EXPECT_EQ(peer.Receive(&from), "hi");
    return from;
  }

  TLUDPComponent udp;
  std::vector<std::string> received;
  std::vector<std::string> errors;
  bool connectedInError = true;
};

TEST_F(Udp, ConnectedComponentTalksBothWaysWithItsPeer) {
  const std::string binary("a\0\xff\n", 4);
  for (const char* host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    received.clear();
    Peer peer;
    udp.Host = host;
    udp.Port = peer.Port();
    ASSERT_TRUE(udp.Connect());
    EXPECT_TRUE(udp.Connected());
    EXPECT_EQ(udp.Send(binary.data(), 4), 4);
    uint16_t from = 0;
    EXPECT_EQ(peer.Receive(&from), binary);
    EXPECT_EQ(from, udp.LocalPort());
    peer.SendTo(from, binary);
    peer.SendTo(from, "second");
    ASSERT_TRUE(RunUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], binary);
    EXPECT_EQ(received[1], "second");
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(Udp, DatagramsFromAnotherSocketDoNotArrive) {
  Peer peer, stranger;
  uint16_t port = ConnectTo(peer);
  stranger.SendTo(port, "stranger");
  peer.SendTo(port, "peer");  // queued after the stranger's, had that one been let in
  ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
  RunFor(50);
  EXPECT_EQ(received, std::vector<std::string>{"peer"});
}

TEST_F(Udp, LongDatagramIsCutAndTheNextReadGetsTheNextOne) {
  Peer peer;
  uint16_t port = ConnectTo(peer);
  std::string longOne(2000, '\0');
  for (size_t i = 0; i < longOne.size(); ++i) longOne[i] = static_cast<char>(i % 251);
  peer.SendTo(port, longOne);
  peer.SendTo(port, "next");
  ASSERT_TRUE(RunUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received[0], longOne.substr(0, 1024));
  EXPECT_EQ(received[1], "next");

  // Nothing waiting: nothing read, and that is no error.
  char buffer[16];
  EXPECT_EQ(udp.Get(buffer, sizeof buffer), 0);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(udp.Connected());
}

TEST_F(Udp, NothingIsSentWithoutSocketOrData) {
  char buffer[16];
  EXPECT_FALSE(udp.Connected());
  EXPECT_EQ(udp.LocalPort(), 0);
  EXPECT_EQ(udp.Send("x", 1), 0);
  EXPECT_EQ(udp.SendTo("x", 1, "127.0.0.1:5000"), 0);
  EXPECT_EQ(udp.Get(buffer, sizeof buffer), 0);

  Peer peer;
  ConnectTo(peer);
  EXPECT_EQ(udp.Send("x", 0), 0);
  EXPECT_EQ(udp.Send("x", -1), 0);
  EXPECT_EQ(udp.Send(nullptr, 4), 0);
  EXPECT_FALSE(peer.Waiting());
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(udp.Connected());
}

// The refusal comes back as ICMP; it shows on the next read of the watch or the next send,
// whichever comes first, and only once since the socket is gone after it.
TEST_F(Udp, SendToAClosedPortGivesOneErrorAndDropsTheSocket) {
  for (int sendsBeforeLoop : {1, 3}) {
    SCOPED_TRACE(sendsBeforeLoop);
    errors.clear();
    udp.Host = "127.0.0.1";
    udp.Port = ClosedPort();
    ASSERT_TRUE(udp.Connect());
    EXPECT_EQ(udp.Send("ping", 4), 4);
    for (int i = 1; i < sendsBeforeLoop; ++i) udp.Send("ping", 4);
    ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(udp.Send("ping", 4), 0);
    RunFor(100);
    EXPECT_EQ(errors, std::vector<std::string>{std::strerror(ECONNREFUSED)});
    EXPECT_FALSE(connectedInError);
    EXPECT_FALSE(udp.Connected());
  }
}

TEST_F(Udp, ListenReceivesFromAnyoneAndSendToReachesTheAddress) {
  int handle = -1;
  udp.OnReceive = [&](TLSocket* s) {
    handle = s->Handle();
    char buffer[1024];
    int n = s->Get(buffer, sizeof buffer);
    received.emplace_back(buffer, static_cast<size_t>(n));
  };
  ASSERT_TRUE(udp.Listen(0));
  uint16_t port = udp.LocalPort();
  ASSERT_NE(port, 0);
  EXPECT_TRUE(udp.Connected());

  Peer one, two;
  one.SendTo(port, "one");
  two.SendTo(port, "two");
  ASSERT_TRUE(RunUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received, (std::vector<std::string>{"one", "two"}));

  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  ASSERT_EQ(getsockname(handle, reinterpret_cast<sockaddr*>(&bound), &length), 0);
  EXPECT_EQ(bound.sin_addr.s_addr, htonl(INADDR_ANY));

  // A dotted address is used at once; a name once its lookup has answered.
  FakeResolver resolver;
  resolver.Answer("voice.test", "127.0.0.1");
  for (std::string host : {"127.0.0.1", "voice.test"}) {
    std::string line = "COM1_FRQ=910.000\n";
    const std::string to = host + ":" + std::to_string(one.Port());
    ASSERT_TRUE(RunUntil([&] {
      return udp.SendTo(line.data(), static_cast<int>(line.size()), to) ==
             static_cast<int>(line.size());
    }));
    uint16_t from = 0;
    EXPECT_EQ(one.Receive(&from), line);
    EXPECT_EQ(from, port);
  }
  EXPECT_EQ(resolver.Lookups("voice.test"), 1);

  // Without a port the datagram goes to the local port: here, back to the component itself.
  EXPECT_EQ(udp.SendTo("self", 4, "127.0.0.1"), 4);
  ASSERT_TRUE(RunUntil([&] { return received.size() == 3; }));
  EXPECT_EQ(received[2], "self");
  EXPECT_TRUE(errors.empty());
}

TEST_F(Udp, ListenOnAPortInUseReportsTheSystemsText) {
  Peer holder;
  EXPECT_FALSE(udp.Listen(holder.Port()));
  EXPECT_EQ(errors, std::vector<std::string>{std::strerror(EADDRINUSE)});
  EXPECT_FALSE(udp.Connected());
}

// A port part that is no port is reported once for the text; a host that does not resolve
// is no error of the socket. Neither sends anything, and the socket stays.
TEST_F(Udp, SendToWithABadAddress) {
  FakeResolver resolver;
  resolver.Fail("nowhere.test");
  Peer peer;
  const std::string port = std::to_string(peer.Port());
  struct Case {
    std::string address;
    bool conversionError;
  } cases[] = {
      {"127.0.0.1:abc", true},    {"127.0.0.1:", true},  {"127.0.0.1:70000", true},
      {"127.0.0.1:-1", true},     {"127.0.0.1:0", true}, {"nowhere.test:" + port, false},
      {"nowhere.test:abc", true}, {":" + port, false},   {"1.2.3:" + port, false},
  };
  ASSERT_TRUE(udp.Listen(0));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    if (c.conversionError) {
      EXPECT_THROW(udp.SendTo("x", 1, c.address), ConversionError);
    }
    for (int tick = 0; tick < 3; ++tick) {
      EXPECT_EQ(udp.SendTo("x", 1, c.address), 0);
      RunFor(10);
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(udp.Connected());
    EXPECT_FALSE(peer.Waiting());
  }
  EXPECT_EQ(resolver.Lookups("nowhere.test"), 1);
  EXPECT_EQ(resolver.Waiting(), 0);
}

// The name is looked up in the background: the first sends go nowhere, later ones to the
// last address it resolved to, also while a new lookup fails or has not answered yet. It is
// looked up again after kLookupRefresh and when the text changes.
TEST_F(Udp, SendToLooksTheNameUpAgainFromTimeToTime) {
  FakeResolver resolver;
  resolver.Answer("voice.test", "127.0.0.1");
  Peer peer, other;
  const std::string to = "voice.test:" + std::to_string(peer.Port());
  SetTestClock(10, 0, 0, 0);
  ASSERT_TRUE(udp.Listen(0));
  EXPECT_EQ(udp.SendTo("early", 5, to), 0);  // answered from the main loop, not here
  ASSERT_TRUE(RunUntil([&] { return udp.SendTo("one", 3, to) == 3; }));
  EXPECT_EQ(peer.Receive(), "one");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(udp.SendTo("same", 4, to), 4);
  EXPECT_EQ(resolver.Lookups("voice.test"), 1);

  // The name server fails: the last address stays in use.
  resolver.Fail("voice.test");
  SetTestClock(10, 0, 0, 0 + static_cast<int>(TLUDPComponent::kLookupRefresh));
  EXPECT_EQ(udp.SendTo("still", 5, to), 5);
  EXPECT_EQ(resolver.Lookups("voice.test"), 2);
  ASSERT_TRUE(RunUntil([&] { return resolver.Waiting() == 0; }));  // the failure has come
  EXPECT_EQ(udp.SendTo("after", 5, to), 5);
  EXPECT_EQ(resolver.Lookups("voice.test"), 2);

  // A new text starts afresh: nothing goes out until its name has answered.
  const std::string next = "voice.test:" + std::to_string(other.Port());
  resolver.Answer("voice.test", "127.0.0.1");
  EXPECT_EQ(udp.SendTo("new", 3, next), 0);
  ASSERT_TRUE(RunUntil([&] { return udp.SendTo("new", 3, next) == 3; }));
  EXPECT_EQ(other.Receive(), "new");
  EXPECT_EQ(resolver.Lookups("voice.test"), 3);
  for (const char* expected : {"same", "same", "same", "same", "same", "still", "after"}) {
    EXPECT_EQ(peer.Receive(), expected);
  }
  EXPECT_FALSE(peer.Waiting());
  EXPECT_TRUE(errors.empty());
  ClearTestClock();
}

// A dead name server: the lookup never answers. Sending goes on without blocking and
// without piling up lookups; a new text or the end of the component cancels the lookup.
TEST_F(Udp, ANameThatNeverAnswersBlocksNothing) {
  FakeResolver resolver;
  SetTestClock(10, 0, 0, 0);
  ASSERT_TRUE(udp.Listen(0));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(udp.SendTo("x", 1, "dead.test:16661"), 0);
  SetTestClock(10, 5, 0, 0);  // well past the refresh: still the one lookup under way
  EXPECT_EQ(udp.SendTo("x", 1, "dead.test:16661"), 0);
  EXPECT_EQ(resolver.Lookups("dead.test"), 1);
  EXPECT_EQ(resolver.Waiting(), 1);

  EXPECT_EQ(udp.SendTo("x", 1, "dead2.test:16661"), 0);
  EXPECT_TRUE(RunUntil([&] { return resolver.Waiting() == 1; }));
  EXPECT_EQ(resolver.Lookups("dead2.test"), 1);
  {
    TLUDPComponent gone;
    ASSERT_TRUE(gone.Listen(0));
    gone.SendTo("x", 1, "dead3.test:16661");
    EXPECT_EQ(resolver.Waiting(), 2);
  }
  EXPECT_EQ(resolver.Waiting(), 1);
  RunFor(20);  // the cancelled answers arrive and find nobody
  EXPECT_TRUE(errors.empty());
  ClearTestClock();
}

TEST_F(Udp, DisconnectAndDestructionStopEvents) {
  Peer peer;
  uint16_t port = ConnectTo(peer);
  peer.SendTo(port, "late");  // waits on the socket when it is closed
  udp.Disconnect();
  EXPECT_FALSE(udp.Connected());
  udp.Disconnect();
  RunFor(100);
  EXPECT_TRUE(received.empty());

  // The destructor closes the socket: its port is free again.
  uint16_t listened;
  {
    TLUDPComponent other;
    ASSERT_TRUE(other.Listen(0));
    listened = other.LocalPort();
  }
  EXPECT_TRUE(udp.Listen(listened));
  EXPECT_TRUE(errors.empty());
}

// A handler may drop, renew or destroy the component; the watch then touches none of it.
TEST_F(Udp, HandlerMayDisconnectReconnectOrDestroyTheComponent) {
  enum Action { kDisconnect, kReconnect, kDestroy };
  for (Action action : {kDisconnect, kReconnect, kDestroy}) {
    SCOPED_TRACE(action);
    Peer peer;
    auto component = std::make_unique<TLUDPComponent>();
    int events = 0, finished = 0;
    component->Host = "127.0.0.1";
    component->Port = peer.Port();
    component->OnReceive = [&](TLSocket* s) {
      ++events;
      char buffer[64];
      EXPECT_GT(s->Get(buffer, sizeof buffer), 0);
      switch (action) {
        case kDisconnect:
          component->Disconnect();
          break;
        case kReconnect:
          component->Connect();
          component->Send("again", 5);
          break;
        case kDestroy:
          component.reset();
          break;
      }
      EXPECT_EQ(s->Handle(), -1);
      EXPECT_EQ(s->Get(buffer, sizeof buffer), 0);
      ++finished;  // the handler's own captures outlive the component
    };
    ASSERT_TRUE(component->Connect());
    component->Send("hi", 2);
    uint16_t from = 0;
    ASSERT_EQ(peer.Receive(&from), "hi");
    peer.SendTo(from, "1");
    peer.SendTo(from, "2");
    ASSERT_TRUE(RunUntil([&] { return events == 1; }));
    RunFor(100);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(finished, 1);
    if (action == kReconnect) {
      ASSERT_EQ(peer.Receive(&from), "again");
      peer.SendTo(from, "3");
      ASSERT_TRUE(RunUntil([&] { return events == 2; }));
    }
  }
}

TEST_F(Udp, EveryEventRunsThroughTheGuard) {
  std::vector<std::string> reported;
  SetGuardReporter([&](const std::string& message) { reported.push_back(message); });
  udp.OnReceive = [&](TLSocket* s) {
    char buffer[16];
    s->Get(buffer, sizeof buffer);
    throw std::runtime_error("receive failed");
  };
  Peer peer;
  uint16_t port = ConnectTo(peer);
  peer.SendTo(port, "1");
  peer.SendTo(port, "2");
  ASSERT_TRUE(RunUntil([&] { return reported.size() == 2; }));
  EXPECT_EQ(reported, (std::vector<std::string>{"receive failed", "receive failed"}));
  EXPECT_TRUE(udp.Connected());

  // The refusal reported by the watch goes through the guard too.
  udp.OnError = [&](const std::string&, TLSocket*) { throw std::runtime_error("error failed"); };
  udp.Port = ClosedPort();
  ASSERT_TRUE(udp.Connect());
  udp.Send("ping", 4);
  ASSERT_TRUE(RunUntil([&] { return reported.size() == 3; }));
  EXPECT_EQ(reported.back(), "error failed");
  EXPECT_FALSE(udp.Connected());
}

TEST_F(Udp, WithoutGuardAnExceptionStopsBeforeTheMainLoop) {
  int events = 0;
  udp.OnReceive = [&](TLSocket* s) {
    ++events;
    char buffer[16];
    s->Get(buffer, sizeof buffer);
    throw std::runtime_error("receive failed");
  };
  Peer peer;
  uint16_t port = ConnectTo(peer);
  peer.SendTo(port, "1");
  peer.SendTo(port, "2");
  ASSERT_TRUE(RunUntil([&] { return events == 2; }));
  EXPECT_TRUE(udp.Connected());
}

// A modal window runs a nested loop on the default context; the socket is served in it.
TEST_F(Udp, NestedMainLoopServesTheSocket) {
  struct Nested {
    Peer* peer;
    uint16_t port;
    GMainLoop* loop;
    guint limit;
    bool done;
  };
  Peer peer;
  Nested nested{&peer, ConnectTo(peer), g_main_loop_new(nullptr, FALSE), 0, false};
  bool receivedInside = false;
  udp.OnReceive = [&](TLSocket* s) {
    char buffer[16];
    s->Get(buffer, sizeof buffer);
    receivedInside = g_main_loop_is_running(nested.loop);
    g_main_loop_quit(nested.loop);
  };
  g_timeout_add(
      1,
      [](gpointer data) -> gboolean {
        auto* n = static_cast<Nested*>(data);
        n->peer->SendTo(n->port, "inside");
        n->limit = g_timeout_add(
            3000,
            [](gpointer data) -> gboolean {
              auto* n = static_cast<Nested*>(data);
              n->limit = 0;
              g_main_loop_quit(n->loop);
              return G_SOURCE_REMOVE;
            },
            n);
        g_main_loop_run(n->loop);
        if (n->limit != 0) g_source_remove(n->limit);
        n->done = true;
        return G_SOURCE_REMOVE;
      },
      &nested);
  ASSERT_TRUE(RunUntil([&] { return nested.done; }, 5000));
  EXPECT_TRUE(receivedInside);
  g_main_loop_unref(nested.loop);
}

TEST_F(Udp, AHandlerWaitingInANestedLoopSeesTheNextDatagram) {
  // As with every other event, a receive handler that opens a modal box is served again
  // inside the box's loop when the next datagram comes.
  Peer peer;
  const uint16_t port = ConnectTo(peer);
  GMainLoop* box = g_main_loop_new(nullptr, FALSE);
  std::vector<std::string> got;
  int depth = 0, deepest = 0;
  udp.OnReceive = [&](TLSocket* s) {
    char buffer[16];
    int n = s->Get(buffer, sizeof buffer);
    got.emplace_back(buffer, n > 0 ? n : 0);
    deepest = std::max(deepest, ++depth);
    if (got.size() == 1) {
      peer.SendTo(port, "second");
      guint limit = g_timeout_add(
          3000,
          [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
          },
          box);
      g_main_loop_run(box);
      g_source_remove(limit);
    } else {
      g_main_loop_quit(box);
    }
    --depth;
  };
  peer.SendTo(port, "first");
  ASSERT_TRUE(RunUntil([&] { return got.size() == 2 && depth == 0; }, 5000));
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(deepest, 2);
  g_main_loop_unref(box);
}

}  // namespace
