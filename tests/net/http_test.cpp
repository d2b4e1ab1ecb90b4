// The HTTP client against a listener of the test's own: the bytes on the wire and what a real
// server would not do.
#include "net/http.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "http_test_support.h"
#include "rtl/clock.h"
#include "rtl/guard.h"

namespace {

const char kHost[] = "metar.example";
const char kTarget[] = "HTTP://metar.example/pub/data/observations/metar/stations/LKPR.TXT";
const char kMetar[] = "2024/05/01 12:00\nLKPR 011200Z 24012KT 9999 FEW030 18/09 Q1015 NOSIG\n";

// The exact bytes expected on the wire: the request line with the absolute target, one Host line
// and the empty line, with no other header.
std::string Request(const std::string& hostLine) {
  return std::string("GET ") + kTarget + " HTTP/1.1\r\n" + hostLine + "\r\n\r\n";
}

// One reply sent in a single piece, with the connection left open afterwards.
Reply Keep(std::string response) { return Reply{{std::move(response)}, Reply::kKeep, false}; }

// A 200 response framed by a Content-Length equal to the body's size.
std::string Ok(const std::string& body) {
  return Response("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()), body);
}

// A client aimed at the server, named as the station names its METAR server.
class HttpTest : public ::testing::Test {
 protected:
  // Host and Port shape only the request text, as the port-81 case shows. ConnectTo is where the
  // socket actually connects.
  void Aim(const ScriptedServer& server, uint16_t port = 80) {
    http.Host = kHost;
    http.Port = port;
    http.URI = kTarget;
    http.ConnectTo = server.Address();
    events.Wire(http);
  }
  // Gives the clock back after the tests that set it, so later tests run on real time.
  void TearDown() override { ClearTestClock(); }

  bool Fetch() {
    events.Clear();
    http.SendRequest();
    return RunUntil([&] { return events.Finished() > 0; });
  }

  TLHTTPClientComponent http;
  Recorder events;
};

TEST_F(HttpTest, SendsExactlyTheThreeLinesWithThePortOnlyInTheText) {
  struct Case {
    uint16_t port;
    std::string hostLine;
  };
  // Port 80 is left out of the Host line, and any other port is appended after a colon.
  for (const Case& c : {Case{80, "Host: metar.example"}, Case{81, "Host: metar.example:81"}}) {
    SCOPED_TRACE(c.port);
    ScriptedServer server([](int, const std::string&) { return Keep(Ok(kMetar)); });
    {
      TLHTTPClientComponent client;
      Recorder seen;
      seen.Wire(client);
      client.Host = kHost;
      client.Port = c.port;
      client.URI = kTarget;
      client.ConnectTo = server.Address();
      client.SendRequest();
      ASSERT_TRUE(RunUntil([&] { return seen.Finished() > 0; }));
      EXPECT_EQ(seen.done, 1);
      EXPECT_EQ(seen.Body(), kMetar);
    }
    // The client is gone and its connection with it: the connection carried nothing else.
    ASSERT_TRUE(RunUntil([&] { return server.ClosedByClient(0); }));
    // The whole of connection 0 equals one request, so nothing else was sent.
    EXPECT_EQ(server.Received(0), Request(c.hostLine));
  }
}

TEST_F(HttpTest, TakesTheBodyAsTheServerFramesIt) {
  struct Case {
    const char* name;
    std::string response;
    Reply::After after;
    std::string body;
  };
  // The chunked case carries a chunk extension and a trailer that must not reach the body. The
  // interim 100 response must be skipped, and 204 yields an empty body.
  const std::vector<Case> cases = {
      {"content length", Ok("hello, world"), Reply::kKeep, "hello, world"},
      {"chunked",
       Response("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked",
                "5\r\nhello\r\n7;note=x\r\n, world\r\n0\r\nTrailer: t\r\n\r\n"),
       Reply::kKeep, "hello, world"},
      {"connection close", Response("HTTP/1.1 200 OK\r\nConnection: close", "hello, world"),
       Reply::kClose, "hello, world"},
      {"HTTP/1.0 to the end", Response("HTTP/1.0 200 OK", "hello, world"), Reply::kClose,
       "hello, world"},
      {"interim response first", "HTTP/1.1 100 Continue\r\n\r\n" + Ok("hello, world"), Reply::kKeep,
       "hello, world"},
      {"no content", Response("HTTP/1.1 204 No Content", ""), Reply::kKeep, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server([&](int, const std::string&) {
      return Reply{{c.response}, c.after, false};
    });
    Aim(server);
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(events.done, 1);
    EXPECT_EQ(events.errors, std::vector<std::string>{});
    EXPECT_EQ(events.Body(), c.body);
    EXPECT_EQ(events.lastStatus / 100, 2);
    // Framed by length or chunks, the body ends before the connection does.
    if (c.after == Reply::kKeep) {
      EXPECT_FALSE(server.ClosedByClient(0));
    }
  }
}

TEST_F(HttpTest, HandsOnEachPieceInOrderAsItArrives) {
  for (bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "chunked" : "content length");
    // The first piece holds the headers and the start of the body. The three body parts are 6 + 7
    // + 5 = 18 bytes, the stated length. In the chunked form the last piece splits "Q1015" into
    // chunks of 4 and 1 bytes.
    std::vector<std::string> pieces =
        chunked ? std::vector<std::string>{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                           "6\r\nLKPR 0\r\n",
                                           "7\r\n11200Z \r\n", "4\r\nQ101\r\n1\r\n5\r\n0\r\n\r\n"}
                : std::vector<std::string>{"HTTP/1.1 200 OK\r\nContent-Length: 18\r\n\r\nLKPR 0",
                                           "11200Z ", "Q1015"};
    ScriptedServer server([&](int, const std::string&) {
      return Reply{pieces, Reply::kKeep, true};
    });
    Aim(server);
    events.Clear();
    http.SendRequest();
    // The server holds back the remaining pieces until Open, so each piece must be handed on
    // before the response is complete.
    ASSERT_TRUE(RunUntil([&] { return events.pieces.size() == 1; }));
    EXPECT_EQ(events.pieces[0], "LKPR 0");
    server.Open();
    ASSERT_TRUE(RunUntil([&] { return events.pieces.size() == 2; }));
    EXPECT_EQ(events.pieces[1], "11200Z ");
    EXPECT_EQ(events.done, 0);
    server.Open();
    ASSERT_TRUE(RunUntil([&] { return events.Finished() > 0; }));
    EXPECT_EQ(events.done, 1);
    EXPECT_EQ(events.Body(), "LKPR 011200Z Q1015");
  }
}

TEST_F(HttpTest, ReusesAKeptConnectionAndOpensANewOneAfterAClose) {
  struct Case {
    const char* name;
    Reply::After after;
    int connections;
  };
  // A kept connection carries all three fetches. A server that closes after each reply forces
  // three connections.
  for (const Case& c : {Case{"kept alive", Reply::kKeep, 1}, Case{"closed", Reply::kClose, 3}}) {
    SCOPED_TRACE(c.name);
    int answered = 0;
    ScriptedServer server([&](int, const std::string&) {
      return Reply{{Ok("report " + std::to_string(++answered))}, c.after, false};
    });
    Aim(server, 81);
    for (int i = 1; i <= 3; ++i) {
      ASSERT_TRUE(Fetch());
      EXPECT_EQ(events.Body(), "report " + std::to_string(i));
    }
    EXPECT_EQ(server.Connections(), c.connections);
    if (c.connections == 1) {
      std::string request = Request("Host: metar.example:81");
      // All three identical requests travelled back to back on connection 0.
      EXPECT_EQ(server.Received(0), request + request + request);
    }
  }
}

TEST_F(HttpTest, AFailedFetchIsReportedAndNoBodyOfAnErrorStatusIsHandedOn) {
  struct Case {
    std::string response;
    int status;
  };
  // Error bodies framed each way, and a redirect that must come back as a failure.
  const std::vector<Case> cases = {
      {Response("HTTP/1.1 404 Not Found\r\nContent-Length: 9", "not found"), 404},
      {Response("HTTP/1.1 404 Not Found\r\nContent-Length: 0", ""), 404},
      {Response("HTTP/1.1 500 Internal Server Error\r\nTransfer-Encoding: chunked",
                "5\r\noops!\r\n0\r\n\r\n"),
       500},
      // Not followed: the station asks one server for one file.
      {Response("HTTP/1.1 301 Moved\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 5",
                "moved"),
       301},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    ScriptedServer server([&](int, const std::string&) { return Keep(c.response); });
    Aim(server);
    ASSERT_TRUE(Fetch());
    ASSERT_EQ(events.errors.size(), 1u);
    EXPECT_EQ(events.errors[0], "HTTP status " + std::to_string(c.status));
    EXPECT_EQ(events.lastStatus, c.status);
    EXPECT_EQ(events.done, 0);
    EXPECT_TRUE(events.pieces.empty());
    // Waits to show that no second event follows the error.
    RunFor(100);
    EXPECT_EQ(events.Finished(), 1);
    // One connection only: the Location of the 301 was not visited.
    EXPECT_EQ(server.Connections(), 1);
  }
}

TEST_F(HttpTest, BoundsTheBody) {
  const size_t max = TLHTTPClientComponent::kMaxBodyBytes;
  struct Case {
    const char* name;
    std::string response;
    Reply::After after;
    bool taken;
  };
  // Splits the body into 1000-byte chunks with hex sizes. For example, 2500 bytes become chunks of
  // 3e8, 3e8 and 1f4.
  auto chunked = [](size_t size) {
    std::string body;
    for (size_t left = size; left > 0; left -= std::min<size_t>(left, 1000)) {
      size_t n = std::min<size_t>(left, 1000);
      char length[16];
      std::snprintf(length, sizeof length, "%zx\r\n", n);
      body += length + std::string(n, 'c') + "\r\n";
    }
    return Response("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked", body + "0\r\n\r\n");
  };
  const std::vector<Case> cases = {
      {"length at the bound", Ok(std::string(max, 'x')), Reply::kKeep, true},
      {"length past the bound", Ok(std::string(max + 1, 'x')), Reply::kKeep, false},
      {"chunked at the bound", chunked(max), Reply::kKeep, true},
      {"chunked past the bound", chunked(max + 1), Reply::kKeep, false},
      {"endless", Response("HTTP/1.1 200 OK", ""), Reply::kEndless, false},
      {"endless error page", Response("HTTP/1.1 503 Busy", ""), Reply::kEndless, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server([&](int, const std::string&) {
      return Reply{{c.response}, c.after, false};
    });
    Aim(server);
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(events.done, c.taken ? 1 : 0);
    // No case hands on more than the bound, including the partial body of a refused one.
    EXPECT_LE(events.Body().size(), max);
    if (c.taken) {
      EXPECT_EQ(events.Body().size(), max);
    } else {
      ASSERT_EQ(events.errors.size(), 1u);
      // The rest of a body refused is not read: the client closes its end.
      EXPECT_TRUE(RunUntil([&] { return server.ClosedByClient(0); }));
    }
  }
}

TEST_F(HttpTest, ReportsAConnectionThatCannotBeMadeAndTriesAgainNextTime) {
  // A server made and destroyed at once frees its port, so nothing listens there any more.
  uint16_t deadPort;
  {
    ScriptedServer gone([](int, const std::string&) { return Reply{}; });
    deadPort = gone.Port();
  }
  ScriptedServer server([](int, const std::string&) { return Keep(Ok(kMetar)); });
  Aim(server);
  http.ConnectTo = "127.0.0.1:" + std::to_string(deadPort);
  ASSERT_TRUE(Fetch());
  ASSERT_EQ(events.errors.size(), 1u);
  EXPECT_FALSE(events.errors[0].empty());
  EXPECT_EQ(events.done, 0);
  // Status 0: no response line ever arrived.
  EXPECT_EQ(events.lastStatus, 0);

  // The same component succeeds once it is aimed at a live server.
  http.ConnectTo = server.Address();
  ASSERT_TRUE(Fetch());
  EXPECT_EQ(events.done, 1);
  EXPECT_EQ(events.Body(), kMetar);
}

// Across midnight, on the settable clock.
TEST_F(HttpTest, AbandonsAFetchNotCompleteInTimeAndStartsAfresh) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"never answers", {}},
      {"stops half-way", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nLKPR 01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first connection stays silent after its pieces, and the retry on a fresh connection gets
    // a full reply.
    ScriptedServer server([&](int connection, const std::string&) {
      return connection == 0 ? Reply{c.pieces, Reply::kSilent, false} : Keep(Ok(kMetar));
    });
    Aim(server);
    SetTestClock(23, 59, 45, 0);
    events.Clear();
    http.SendRequest();
    ASSERT_TRUE(RunUntil([&] { return server.Received(0).size() > 0; }));
    // From 23:59:45 to 00:00:14.99 is 29.99 s, which is still under the 30000 ms limit, so the
    // elapsed time must wrap past midnight correctly.
    SetTestClock(0, 0, 14, 99);  // 29.99 s on
    // Gives the loop time to act, so a timeout that fired too early would show.
    RunFor(600);
    EXPECT_EQ(events.Finished(), 0);
    // Exactly 30 s after the request was sent.
    SetTestClock(0, 0, 15, 0);
    ASSERT_TRUE(RunUntil([&] { return events.Finished() > 0; }));
    ASSERT_EQ(events.errors.size(), 1u);
    EXPECT_EQ(events.errors[0], "HTTP response not complete after 30000 ms");
    // The abandoned connection is closed, not left for reuse.
    EXPECT_TRUE(RunUntil([&] { return server.ClosedByClient(0); }));

    ASSERT_TRUE(Fetch());
    EXPECT_EQ(events.done, 1);
    EXPECT_EQ(events.Body(), kMetar);
    // The fresh fetch opened a second connection and sent the plain request again.
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_EQ(server.Received(1), Request("Host: metar.example"));
  }
}

TEST_F(HttpTest, ASettableTimeOutAndNoTimeOutAtAll) {
  ScriptedServer server([](int, const std::string&) { return Reply{{}, Reply::kSilent, false}; });
  Aim(server);
  SetTestClock(10, 0, 0, 0);
  http.FetchTimeoutMs = 2000;
  http.SendRequest();
  ASSERT_TRUE(RunUntil([&] { return server.Received(0).size() > 0; }));
  // Exactly the 2000 ms set, which ends the fetch.
  SetTestClock(10, 0, 2, 0);
  ASSERT_TRUE(RunUntil([&] { return events.Finished() > 0; }));
  EXPECT_EQ(events.errors.at(0), "HTTP response not complete after 2000 ms");

  events.Clear();
  // Zero turns the limit off, so ten hours later the fetch is still open.
  http.FetchTimeoutMs = 0;
  http.SendRequest();
  // Waits for the second connection before moving the clock, so the request is truly in flight.
  ASSERT_TRUE(RunUntil([&] { return server.Connections() == 2; }));
  SetTestClock(20, 0, 0, 0);
  RunFor(600);
  EXPECT_EQ(events.Finished(), 0);
}

TEST_F(HttpTest, ANewRequestAbandonsTheRunningOne) {
  ScriptedServer server([](int connection, const std::string&) {
    if (connection == 0) {
      // The reply promises 20 bytes but sends only 7 of them until Open releases the rest.
      return Reply{{"HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nLKPR 01", "1200Z 9999 Q1015"},
                   Reply::kKeep,
                   true};
    }
    return Keep(Ok("EDDF 011200Z"));
  });
  Aim(server);
  http.SendRequest();
  ASSERT_TRUE(RunUntil([&] { return events.pieces.size() == 1; }));
  // The caller empties its buffer and asks again, as the refresh does.
  events.Clear();
  http.SendRequest();
  // The rest of the first reply now arrives on the old connection, and none of it may reach the
  // events.
  server.Open();
  ASSERT_TRUE(RunUntil([&] { return events.Finished() > 0; }));
  RunFor(100);
  // The abandoned fetch gives neither a done nor an error event, only the new one finishes.
  EXPECT_EQ(events.done, 1);
  EXPECT_TRUE(events.errors.empty());
  EXPECT_EQ(events.Body(), "EDDF 011200Z");
  EXPECT_TRUE(RunUntil([&] { return server.ClosedByClient(0); }));
}

TEST_F(HttpTest, RefusesARequestItCannotSendAsGiven) {
  struct Case {
    std::string host;
    std::string target;
  };
  // Empty host or target, a blank, CR LF, a NUL, user information or a space in either part. The
  // NUL case is built by string concatenation so the character stays inside the target.
  const std::vector<Case> cases = {
      {"", kTarget},
      {kHost, ""},
      {kHost, "HTTP://metar.example/a b.TXT"},
      {kHost, "HTTP://metar.example/LKPR.TXT\r\nX-Extra: 1"},
      {kHost, std::string("HTTP://metar.example/") + '\0' + ".TXT"},
      {"metar.example\r\nX-Extra: 1", kTarget},
      {"user:secret@metar.example", kTarget},
      {"metar example", kTarget},
  };
  ScriptedServer server([](int, const std::string&) { return Keep(Ok(kMetar)); });
  Aim(server);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host + " " + c.target);
    events.Clear();
    http.Host = c.host;
    http.URI = c.target;
    // Refused at once with false. The error event still comes later, from the main loop, never
    // from inside the call.
    EXPECT_FALSE(http.SendRequest());
    EXPECT_EQ(events.Finished(), 0) << "events come from the main loop";
    ASSERT_TRUE(RunUntil([&] { return events.Finished() > 0; }));
    EXPECT_EQ(events.errors.size(), 1u);
  }
  RunFor(100);
  // None of the refused requests ever reached the server.
  EXPECT_EQ(server.Connections(), 0);
}

TEST_F(HttpTest, HandlersMayAskAgainThrowOrEndTheComponent) {
  ScriptedServer server([](int, const std::string&) {
    return Keep(Response("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked",
                         "4\r\nLKPR\r\n5\r\n 0112\r\n0\r\n\r\n"));
  });
  Aim(server);

  // The next request from inside the done event.
  int asked = 0;
  // Replaces the Recorder's done handler, so done is counted here. The second and third requests
  // start from inside this event.
  http.OnDoneInput = [&](TLHTTPClientSocket*) {
    ++events.done;
    if (++asked < 3) http.SendRequest();
  };
  http.SendRequest();
  ASSERT_TRUE(RunUntil([&] { return events.done == 3; }));
  // The events are not cleared between these fetches, so the three 4 + 5 byte bodies accumulate.
  EXPECT_EQ(events.Body(), "LKPR 0112LKPR 0112LKPR 0112");

  // A handler's error goes to the reporter; the fetch goes on.
  std::vector<std::string> reported;
  // Returns the reporter in place, which is put back after this step.
  GuardReporter previous =
      SetGuardReporter([&](const std::string& message) { reported.push_back(message); });
  events.Clear();
  // Rewiring restores the Recorder's handlers, including its done handler, before OnInput is
  // replaced with one that throws.
  events.Wire(http);
  http.OnInput = [&](TLHTTPClientSocket*, const char* data, int size) -> int {
    events.pieces.emplace_back(data, size);
    throw std::runtime_error("piece refused");
  };
  http.SendRequest();
  ASSERT_TRUE(RunUntil([&] { return events.Finished() > 0; }));
  SetGuardReporter(previous);
  EXPECT_FALSE(events.pieces.empty());
  // One report per piece, each thrown by the handler.
  EXPECT_EQ(reported, std::vector<std::string>(events.pieces.size(), "piece refused"));
  EXPECT_EQ(events.done, 1);

  // A handler that consumes less than the piece fails the fetch.
  events.Clear();
  // Reports one byte fewer than it was given, which ends the fetch with an error instead of done.
  http.OnInput = [&](TLHTTPClientSocket*, const char*, int size) { return size - 1; };
  http.SendRequest();
  ASSERT_TRUE(RunUntil([&] { return events.Finished() > 0; }));
  EXPECT_EQ(events.errors, std::vector<std::string>{"HTTP response body not consumed"});
  RunFor(100);
  EXPECT_EQ(events.done, 0);

  // A component ended inside its own event hears nothing more.
  auto owned = std::make_unique<TLHTTPClientComponent>();
  owned->Host = kHost;
  owned->URI = kTarget;
  owned->ConnectTo = server.Address();
  int pieces = 0;
  owned->OnInput = [&](TLHTTPClientSocket*, const char*, int size) {
    ++pieces;
    // The component is destroyed from inside its own input event, and no event may follow.
    owned.reset();
    return size;
  };
  owned->OnDoneInput = [&](TLHTTPClientSocket*) { ADD_FAILURE() << "done after its end"; };
  owned->SendRequest();
  // Waits until the handler has run and destroyed the component.
  ASSERT_TRUE(RunUntil([&] { return owned == nullptr; }));
  RunFor(200);
  EXPECT_EQ(pieces, 1);
}

// The lookup of Host runs beside the main loop (libcurl's threaded resolver), so a slow name
// server cannot freeze the window.
TEST_F(HttpTest, LooksNamesUpWithoutBlocking) {
  // The libcurl build must have asynchronous name lookup.
  EXPECT_TRUE(curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS);
  ScriptedServer server([](int, const std::string&) { return Keep(Ok(kMetar)); });
  Aim(server);
  http.Host = "localhost";
  http.Port = server.Port();
  // Cleared so that the socket follows the looked-up name and port.
  http.ConnectTo.clear();
  ASSERT_TRUE(Fetch());
  EXPECT_EQ(events.done, 1);
  EXPECT_EQ(server.Received(0), std::string("GET ") + kTarget + " HTTP/1.1\r\nHost: localhost:" +
                                    std::to_string(server.Port()) + "\r\n\r\n");
}

// Random and mutated responses, each ended by the server closing: every request ends in
// exactly one event, no body passes the bound, and only a 2xx response is ever taken.
TEST_F(HttpTest, SurvivesRandomAndMutatedResponses) {
  // One base sits 10 bytes under the bound, so that inserted bytes can push it past.
  const std::vector<std::string> bases = {
      Ok(kMetar),
      Response("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked",
               "a\r\nLKPR 01120\r\n3\r\n0Z \r\n0\r\n\r\n"),
      Response("HTTP/1.1 200 OK\r\nConnection: close", kMetar),
      Response("HTTP/1.0 200 OK", kMetar),
      Response("HTTP/1.1 404 Not Found\r\nContent-Length: 3", "no!"),
      "HTTP/1.1 100 Continue\r\n\r\n" + Ok(kMetar),
      Ok(std::string(TLHTTPClientComponent::kMaxBodyBytes - 10, 'm')),
  };
  // A fixed seed, so the 300 responses are the same on every run.
  std::mt19937 random(1107);
  struct Sent {
    std::string response;
    bool mutated;
  };
  const int kCases = 300;
  std::vector<Sent> sent;
  for (int i = 0; i < kCases; ++i) {
    std::string r = bases[random() % bases.size()];
    // Kind 0, about one case in six, leaves the base unmutated.
    int kind = static_cast<int>(random() % 6);
    if (kind == 1) {  // flipped bytes
      for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) {
        // Every base is non-empty, so the modulo is defined for each mutation applied to a base.
        r[random() % r.size()] = static_cast<char>(random());
      }
    } else if (kind == 2) {  // cut short
      r.resize(random() % r.size());
    } else if (kind == 3) {  // bytes inserted
      // Inserts a run of one to eight copies of a single byte.
      r.insert(random() % r.size(), std::string(1 + random() % 8, static_cast<char>(random())));
    } else if (kind == 4) {  // a range removed
      size_t at = random() % r.size();
      r.erase(at, random() % 40);
    } else if (kind == 5) {  // noise
      r.resize(random() % 300);
      for (char& ch : r) ch = static_cast<char>(random());
    }
    sent.push_back({r, kind != 0});
  }

  ScriptedServer server([&](int, const std::string& head) {
    // The case number travels in the target, so that a retried request gets its own reply.
    size_t at = head.find("/case/");
    // A target without "/case/" maps to case 0.
    int n = at == std::string::npos ? 0 : std::atoi(head.c_str() + at + 6);
    const std::string& r = sent[n % kCases].response;
    // Each response goes out in two halves and the server then closes. An empty response gives two
    // empty pieces.
    size_t cut = r.empty() ? 0 : r.size() / 2;
    return Reply{{r.substr(0, cut), r.substr(cut)}, Reply::kClose, false};
  });
  Aim(server);
  int taken = 0;
  for (int i = 0; i < kCases; ++i) {
    SCOPED_TRACE(i);
    http.URI = "HTTP://metar.example/case/" + std::to_string(i);
    ASSERT_TRUE(Fetch());
    // A short wait, so that a second event for the same request would be counted.
    RunFor(5);
    ASSERT_EQ(events.Finished(), 1);
    EXPECT_LE(events.Body().size(), TLHTTPClientComponent::kMaxBodyBytes);
    if (events.done == 1) {
      ++taken;
      EXPECT_EQ(events.lastStatus / 100, 2);
    } else {
      EXPECT_FALSE(events.errors[0].empty());
    }
    // An unmutated base must give its known outcome: the 404 fails and every other base is taken.
    if (!sent[i].mutated) {
      bool ok = sent[i].response.find(" 404 ") == std::string::npos;
      EXPECT_EQ(events.done, ok ? 1 : 0) << (events.errors.empty() ? "" : events.errors[0]);
    }
  }
  EXPECT_GT(taken, 0);
}

}  // namespace
