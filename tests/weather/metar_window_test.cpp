// The main window's METAR handlers: a changed body taken over, decoded and announced once; a
// failed fetch taking nothing; the weather boxes; the insert items; the refresh switch; and
// fetches over a real connection to a server of the test's own on 127.0.0.1.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/fmain.h"
#include "http_test_support.h"
#include "messaging/chatlogdata.h"
#include "rtl/clock.h"
#include "rtl/guard.h"
#include "station_test_support.h"
#include "weather/atiscompose.h"
#include "weather/fatis.h"
#include "weather/fmain_metar.h"
#include "weather/metardecoder.h"

namespace {

// The two reports differ in time, wind and altimeter, so taking over the later one shows in
// MetarTime and in a second chat line.
const std::string kReport =
    "2010/05/14 12:00\nLKPR 141200Z 24010KT 200V280 9999 FEW030 18/M02 Q1015\n";
const std::string kLaterReport =
    "2010/05/14 12:30\nLKPR 141230Z 25012KT 6000 -RA BKN020 16/M01 Q1012\n";

class MetarWindowTest : public StationWindowTest {
 protected:
  TFmain1& w = *Fmain1;

  // A response body as the client hands it over: piece by piece, then complete. Through the
  // guard, as the client's events come.
  void Receive(const std::vector<std::string>& pieces) {
    // Through GuardedCall, a ConversionError from decoding ends in the error dialog instead of
    // leaving the test.
    GuardedCall([&] {
      for (const std::string& p : pieces) {
        // Each piece must be reported consumed in full: the handler returns the length it was
        // given.
        EXPECT_EQ(w.MetarHttpInput(nullptr, p.data(), static_cast<int>(p.size())),
                  static_cast<int>(p.size()));
      }
      // Only the done event compares the joined body with LastMetar, then decodes and announces it
      // if it changed.
      w.MetarHttpDoneInput(nullptr);
    });
  }

  std::vector<std::string> ChatLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < w.CLBchat.Count(); ++i) {
      // A checked item gets "* " in front so tests can see which lines are marked; each new METAR
      // line comes checked.
      lines.push_back((w.CLBchat.Checked(i) ? "* " : "  ") + w.CLBchat.Item(i));
    }
    return lines;
  }
};

TEST_F(MetarWindowTest, ChangedBodyIsJoinedDecodedAndAnnouncedOnce) {
  // Three pieces cut at 10 and 40 bytes must be joined into the whole report before it is decoded.
  Receive({kReport.substr(0, 10), kReport.substr(10, 30), kReport.substr(40)});
  EXPECT_EQ(LastMetar, kReport);
  EXPECT_EQ(MetarAltimeter, "29.97");
  EXPECT_EQ(ChatLines(), std::vector<std::string>{"* NEW METAR: " + kReport});
  EXPECT_EQ(ChatCount, 1);

  // The same file again: not decoded again, not announced again.
  MetarStation = "seen";
  // Each further body starts from an empty buffer, cleared here by the test.
  MetarBuffer.clear();
  Receive({kReport});
  EXPECT_EQ(MetarStation, "seen");
  EXPECT_EQ(ChatCount, 1);

  MetarBuffer.clear();
  Receive({kLaterReport});
  EXPECT_EQ(MetarStation, "LKPR");
  EXPECT_EQ(MetarTime, "12:30");
  ASSERT_EQ(w.CLBchat.Count(), 2);
  EXPECT_EQ(w.CLBchat.Item(1), "NEW METAR: " + kLaterReport);
  EXPECT_TRUE(w.CLBchat.Checked(1));
}

TEST_F(MetarWindowTest, SameReportTwiceAddsOneLine) {
  MetarBuffer.clear();
  Receive({kReport});
  MetarBuffer.clear();
  Receive({kReport.substr(0, 5), kReport.substr(5)});
  EXPECT_EQ(ChatCount, 1);
}

TEST_F(MetarWindowTest, PieceEndsAtANulByte) {
  // Twenty bytes with a NUL at offset 12: the handler still reports all 20 consumed but buffers
  // only the 12 before the NUL.
  const std::string piece("LKPR 141200Z\0garbage", 20);
  EXPECT_EQ(w.MetarHttpInput(nullptr, piece.data(), static_cast<int>(piece.size())), 20);
  EXPECT_EQ(MetarBuffer, "LKPR 141200Z");
}

TEST_F(MetarWindowTest, EmptyBodyAfterAReportIsAnnouncedAndKeepsTheFields) {
  Receive({kReport});
  MetarBuffer.clear();
  // An empty body differs from the last report, so it is taken over and announced as "NEW METAR:
  // ", while the decoded fields keep the earlier report's values.
  Receive({});
  EXPECT_EQ(LastMetar, "");
  EXPECT_EQ(MetarStation, "LKPR");
  ASSERT_EQ(w.CLBchat.Count(), 2);
  EXPECT_EQ(w.CLBchat.Item(1), "NEW METAR: ");
}

TEST_F(MetarWindowTest, FailedFetchTakesNothingOver) {
  Receive({kReport});
  MetarBuffer.clear();
  w.MetarHttpInput(nullptr, "<html>half", 10);
  // The half HTML piece was already buffered; the error drops it and leaves LastMetar and the chat
  // as they were.
  w.MetarHttpError("The requested URL returned error: 404", nullptr);
  EXPECT_EQ(MetarBuffer, "");
  EXPECT_EQ(LastMetar, kReport);
  EXPECT_EQ(ChatCount, 1);
  EXPECT_TRUE(modal.Opened().empty());  // no box for a failed fetch
}

TEST_F(MetarWindowTest, AltimeterThatDoesNotConvertIsTakenOverButNotAnnounced) {
  // "Q" has no digits, so converting the empty string fails with the text checked below; the body
  // is still stored in LastMetar but no chat line is added.
  const std::string bad = "LKPR 141200Z 24010KT 9999 Q 18/M02\n";
  modal.ExpectError();
  Receive({bad});
  EXPECT_EQ(LastMetar, bad);
  EXPECT_EQ(ChatCount, 0);
  ASSERT_EQ(modal.Opened(ModalRequest::ErrorDialog).size(), 1u);
  EXPECT_EQ(modal.Opened(ModalRequest::ErrorDialog)[0].text, "\"\" is an invalid integer");
  // The same file again is not decoded again: no second dialog.
  MetarBuffer.clear();
  // The same body equals LastMetar, so it is not decoded again and raises no second error.
  Receive({bad});
  EXPECT_EQ(modal.Opened().size(), 1u);
}

TEST_F(MetarWindowTest, BoxesShowTheLastReportAndTheDecodedFields) {
  // Before any report: the labels with empty values.
  modal.ExpectBox().ExpectBox();
  w.MImetarView.Click();
  Receive({kReport});
  w.MImetarView.Click();
  const auto boxes = modal.Opened(ModalRequest::MessageBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Weather information");
  // Lines are broken with "\r"; with nothing decoded, only the labels remain.
  EXPECT_EQ(boxes[0].text,
            "Metar information for airport: \r\rDate/Time:    \r\rWind direction:    speed: \r"
            "Visibility: \rTemperature:    dewpoint: \r\rAltimeter: ");
  EXPECT_EQ(boxes[1].text,
            "Metar information for airport: LKPR\r\rDate/Time: 2010/05/14   12:00\r\r"
            "Wind direction: 240 varying 200 to 280   speed: 10KT\r"
            "Visibility: more than 10km\rTemperature: 18   dewpoint: -02\r\rAltimeter: 29.97");

  modal.ExpectBox();
  w.MImetarMetar.Click();
  const auto last = modal.Opened(ModalRequest::MessageBox);
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[2].caption, "Last metar data");
  EXPECT_EQ(last[2].text, kReport);
}

TEST_F(MetarWindowTest, InsertItemsAppendABlankAndThePhrase) {
  DecodeMetar(kReport);
  AtisMessage = "ATIS information Kilo, wind 240 at 10KT";
  InfoMessage = "Information Kilo, runway in use 24";
  struct Case {
    // A pointer to member lets one table drive all six menu items.
    TMenuItem TFmain1::*item;
    std::string phrase;
  } cases[] = {
      {&TFmain1::MImetarAtis, MetarFullText}, {&TFmain1::MImsgMetarf, MetarFullText},
      {&TFmain1::MImetarWind, MetarWindText}, {&TFmain1::MImsgMetarw, MetarWindText},
      {&TFmain1::MImsgAtism, AtisMessage},    {&TFmain1::MImsgAtisi, InfoMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    // From an empty edit the result is " " plus the phrase: a blank always goes before it.
    w.Echatmsg.SetText("");
    (w.*c.item).Click();
    EXPECT_EQ(w.Echatmsg.Text(), " " + c.phrase);
    w.Echatmsg.SetText("OK-ABC");
    (w.*c.item).Click();
    EXPECT_EQ(w.Echatmsg.Text(), "OK-ABC " + c.phrase);
  }
  // Nothing composed yet: the blank alone.
  AtisMessage.clear();
  // With AtisMessage empty the item still appends the blank, giving "x ".
  w.Echatmsg.SetText("x");
  w.MImsgAtism.Click();
  EXPECT_EQ(w.Echatmsg.Text(), "x ");
  // MetarWindText still holds what the DecodeMetar at the start of the test produced.
  EXPECT_EQ(MetarWindText, "wind 240 varying 200 to 280 at 10KT");
}

TEST_F(MetarWindowTest, ComposeItemShowsTheComposer) {
  // After the click nothing is left pending, so the composer was shown exactly once.
  modal.ExpectForm(Fatis1, mrCancel);
  w.MImsgCompose.Click();
  EXPECT_EQ(modal.Pending(), 0u);
}

TEST_F(MetarWindowTest, OnOffSwitchesTheRefreshTimer) {
  // The timer starts disabled though the item starts ticked; the first click unticks it, the
  // second ticks it and enables the timer, the third disables it again.
  EXPECT_FALSE(w.TmetarRefresh.Enabled());
  EXPECT_TRUE(w.MImetarOnoff.Checked());  // ticked as the window is made
  w.MImetarOnoff.Click();
  EXPECT_FALSE(w.MImetarOnoff.Checked());
  EXPECT_FALSE(w.TmetarRefresh.Enabled());
  w.MImetarOnoff.Click();
  EXPECT_TRUE(w.MImetarOnoff.Checked());
  EXPECT_TRUE(w.TmetarRefresh.Enabled());
  w.MImetarOnoff.Click();
  EXPECT_FALSE(w.TmetarRefresh.Enabled());
}

// A station file server of the test's own: answers every request with the current file.
class FileServer {
 public:
  // The reply lambda runs on the server's thread, so every read of the shared fields takes mutex_,
  // as Set and Heads do on the test thread.
  FileServer()
      : server_([this](int, const std::string& head) {
          std::lock_guard<std::mutex> lock(mutex_);
          heads_.push_back(head);
          Reply reply;
          if (silent_) {
            // A silent reply never answers the request, which the abandon test relies on.
            reply.after = Reply::kSilent;
          } else if (status_ != 200) {
            // Content-Length 9 matches the nine bytes of "not found".
            reply.pieces = {Response("HTTP/1.1 404 Not Found\r\nContent-Length: 9", "not found")};
          } else {
            // Two pieces: the body reaches the station in more than one read.
            const std::string response = Response(
                "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(file_.size()), file_);
            // Split at the middle: a 200-byte response goes out as 100 and 100 bytes, so header
            // and body may cross reads.
            reply.pieces = {response.substr(0, response.size() / 2),
                            response.substr(response.size() / 2)};
          }
          return reply;
        }) {}

  uint16_t Port() const { return server_.Port(); }
  void Set(const std::string& file, int status = 200, bool silent = false) {
    std::lock_guard<std::mutex> lock(mutex_);
    file_ = file;
    status_ = status;
    silent_ = silent;
  }
  std::vector<std::string> Heads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return heads_;
  }
  int Connections() const { return server_.Connections(); }
  bool ClosedByClient(int connection) const { return server_.ClosedByClient(connection); }

 private:
  mutable std::mutex mutex_;
  std::string file_;
  int status_ = 200;
  bool silent_ = false;
  std::vector<std::string> heads_;
  ScriptedServer server_;  // last: its thread stops before the members it reads go
};

class MetarFetchTest : public MetarWindowTest {
 protected:
  FileServer files;

  void SetUp() override {
    // Host and Port aim the client at the local server, while the URI is sent as set in the
    // request line, as the expected head below shows.
    w.MetarHttp.Host = "127.0.0.1";
    w.MetarHttp.Port = files.Port();
    w.MetarHttp.URI = "HTTP://127.0.0.1/pub/data/observations/metar/stations/LKPR.TXT";
    // Counts the failed fetches on their way to the window's own handler.
    auto handler = w.MetarHttp.OnError;
    w.MetarHttp.OnError = [this, handler](const std::string& msg, TLHTTPClientSocket* socket) {
      ++failures;
      handler(msg, socket);
    };
  }

  int failures = 0;

  bool WaitForChatLines(int count) {
    // Real socket traffic through the main loop; 15 s is only an upper bound before giving up.
    return RunMainLoopUntil([&] { return w.CLBchat.Count() >= count; }, 15000);
  }
};

TEST_F(MetarFetchTest, GetNowFetchesDecodesAndAnnounces) {
  files.Set(kReport);
  w.MImetarGet.Click();
  ASSERT_TRUE(WaitForChatLines(1));
  EXPECT_EQ(ChatLines(), std::vector<std::string>{"* NEW METAR: " + kReport});
  EXPECT_EQ(MetarAltimeter, "29.97");
  ASSERT_EQ(files.Heads().size(), 1u);
  EXPECT_EQ(files.Heads()[0],
            "GET HTTP://127.0.0.1/pub/data/observations/metar/stations/LKPR.TXT HTTP/1.1\r\n"
            "Host: 127.0.0.1:" +
                std::to_string(files.Port()) + "\r\n\r\n");
}

TEST_F(MetarFetchTest, RefreshTimerAnnouncesAChangedFileAgainAndTheSameOneNever) {
  files.Set(kReport);
  // A 100 ms interval makes several fetches of the same file within the wait.
  w.TmetarRefresh.SetInterval(100);
  w.TmetarRefresh.SetEnabled(true);
  ASSERT_TRUE(WaitForChatLines(1));
  // Further ticks fetch the same file: no new line.
  ASSERT_TRUE(RunMainLoopUntil([&] { return files.Heads().size() >= 4; }, 15000));
  EXPECT_EQ(w.CLBchat.Count(), 1);
  files.Set(kLaterReport);
  ASSERT_TRUE(WaitForChatLines(2));
  EXPECT_EQ(w.CLBchat.Item(1), "NEW METAR: " + kLaterReport);
  EXPECT_EQ(MetarTime, "12:30");
  // Stops the timer so it does not keep fetching once the test ends.
  w.TmetarRefresh.SetEnabled(false);
}

TEST_F(MetarFetchTest, NotFoundKeepsThePreviousReportAndAnnouncesNothing) {
  files.Set(kReport);
  w.MImetarGet.Click();
  ASSERT_TRUE(WaitForChatLines(1));
  files.Set("", 404);
  w.MImetarGet.Click();
  ASSERT_TRUE(RunMainLoopUntil([&] { return failures == 1; }, 15000));
  EXPECT_EQ(LastMetar, kReport);
  EXPECT_EQ(MetarBuffer, "");
  EXPECT_EQ(w.CLBchat.Count(), 1);
  EXPECT_EQ(MetarStation, "LKPR");
}

TEST_F(MetarFetchTest, ServerThatNeverAnswersIsAbandonedAndTheNextFetchStartsAfresh) {
  // The test clock drives the 30 s limit: moving from 12:00:00 to 12:00:31 puts 31 s past it.
  SetTestClock(12, 0, 0, 0);
  files.Set("", 200, true);
  w.MImetarGet.Click();
  ASSERT_TRUE(RunMainLoopUntil([&] { return files.Heads().size() >= 1; }, 15000));
  // Before the clock moves, the waiting fetch has not failed.
  EXPECT_EQ(failures, 0);
  SetTestClock(12, 0, 31, 0);
  // Abandoned after 30 s of the clock: its connection closed, nothing taken over.
  ASSERT_TRUE(RunMainLoopUntil([&] { return failures == 1 && files.ClosedByClient(0); }, 15000));
  EXPECT_EQ(w.CLBchat.Count(), 0);
  files.Set(kReport);
  w.MImetarGet.Click();
  ASSERT_TRUE(WaitForChatLines(1));
  // A second connection: the abandoned one is not reused for the next fetch.
  EXPECT_EQ(files.Connections(), 2);
  EXPECT_EQ(w.CLBchat.Item(0), "NEW METAR: " + kReport);
}

}  // namespace
