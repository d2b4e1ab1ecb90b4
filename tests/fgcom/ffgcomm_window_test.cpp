// The FGCom dialog and its link to the voice client, on the real windows, against a listener
// of the test's own on 127.0.0.1.
#include <arpa/inet.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/fairport.h"
#include "app/fmain.h"
#include "fake_resolver.h"
#include "fgcom/ffgcomm.h"
#include "loopback_peer.h"
#include "mplink/mpdata.h"
#include "rtl/guard.h"
#include "station_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// The voice client.
using Listener = LoopbackPeer;

// A local port nobody holds just now.
uint16_t FreePort() { return Listener().Port(); }

const char* const kLkprLine =
    "COM1_FRQ=910.000,COM1_SRV=1,PTT=0,LAT=050.10,LON=014.26,ALT=150.00\n";

class Fgcom : public StationWindowTest {
 protected:
  TFfgcom& d = *Ffgcom;
  TFairportsel& start = *Fairportsel;
  Listener client;

  void SetUp() override {
    defaultPortOut_ = start.Efgcomportout.Text();
    defaultVoiceClient_ = start.Efgcomport.Text();
    StationData.RefLat = 50.1008;
    StationData.RefLon = 14.26;
    StationData.Elevation = 150;
    start.Efgcomportout.SetText(std::to_string(FreePort()));
    start.Efgcomport.SetText(client.Address());
  }

  // The start dialog's two fields as the program makes them, in place of the test's ports.
  void DefaultPorts() {
    start.Efgcomportout.SetText(defaultPortOut_);
    start.Efgcomport.SetText(defaultVoiceClient_);
  }

  void LinkOn() {
    d.CBfgcom.SetChecked(true);
    ASSERT_TRUE(d.UDPfgcom.Connected());
  }

  // Counts the timer's ticks, each still running the real handler.
  void CountTicks() {
    ticks_ = 0;
    d.Tfgcom.OnTimer = [this](TObject* sender) {
      ++ticks_;
      d.TfgcomTimer(sender);
    };
  }
  int ticks_ = 0;

 private:
  std::string defaultPortOut_, defaultVoiceClient_;
};

TEST_F(Fgcom, DialogAsTheProgramMakesIt) {
  EXPECT_EQ(d.Caption(), "FGcom settings");
  EXPECT_EQ(d.ClientWidth(), 283);
  EXPECT_EQ(d.ClientHeight(), 225);
  EXPECT_EQ(d.Label1.Caption(), "Active com frequency:");
  EXPECT_EQ(d.Label2.Caption(), "Stand-by:");
  EXPECT_EQ(d.Ecoma.Text(), "910.000");
  EXPECT_TRUE(d.Ecoma.ReadOnly());
  EXPECT_FALSE(d.Ecoma.Enabled());
  EXPECT_EQ(d.CBfgcom.Caption(), "Open connection to fgcom");
  EXPECT_FALSE(d.CBfgcom.Checked());
  EXPECT_EQ(d.CBfgcomunmute.Caption(), "Talk");
  EXPECT_FALSE(d.CBfgcomunmute.Enabled());
  EXPECT_EQ(d.Tfgcom.Interval(), 100u);
  for (TButton* b : {&d.Bcom1, &d.Bcom2, &d.Bcom3, &d.Bcom4, &d.Bcom5}) {
    EXPECT_EQ(b->Caption(), "<-");
  }
}

TEST_F(Fgcom, EachArrowCopiesItsRowIntoTheActiveFrequency) {
  d.Ecom2.SetText("118.100");
  d.Ecom3.SetText("119.250");
  d.Ecom4.SetText("121.800");
  struct Case {
    TButton* button;
    const char* active;
  } cases[] = {{&d.Bcom3, "119.250"},
               {&d.Bcom1, "120.500"},
               {&d.Bcom4, "121.800"},
               {&d.Bcom2, "118.100"},
               {&d.Bcom5, "910.000"}};
  for (const Case& c : cases) {
    c.button->Click();
    EXPECT_EQ(d.Ecoma.Text(), c.active);
  }
}

// The voice client gets the line ten times a second, from the local port, while the link is on.
TEST_F(Fgcom, ListenerReceivesTheStatusLineEvery100Ms) {
  const uint16_t local = static_cast<uint16_t>(std::stoi(start.Efgcomportout.Text()));
  LinkOn();
  EXPECT_EQ(d.UDPfgcom.LocalPort(), local);
  EXPECT_TRUE(d.Tfgcom.Enabled());
  EXPECT_TRUE(d.CBfgcomunmute.Enabled());

  std::vector<Clock::time_point> at;
  for (int i = 0; i < 10; ++i) {
    auto line = client.Wait();
    ASSERT_TRUE(line) << "line " << i;
    at.push_back(Clock::now());
    EXPECT_EQ(*line, kLkprLine);
    EXPECT_EQ(client.FromPort(), local);
  }
  // A loaded machine stretches the ticks; none comes early.
  EXPECT_GE(at.back() - at.front(), std::chrono::milliseconds(9 * 100 - 50));
}

TEST_F(Fgcom, TheLineFollowsTalkTheFrequencyAndThePosition) {
  LinkOn();
  ASSERT_EQ(client.Wait(), kLkprLine);
  d.CBfgcomunmute.SetChecked(true);
  client.Drain();
  EXPECT_EQ(client.Wait(), "COM1_FRQ=910.000,COM1_SRV=1,PTT=1,LAT=050.10,LON=014.26,ALT=150.00\n");
  EXPECT_EQ(client.Wait(), "COM1_FRQ=910.000,COM1_SRV=1,PTT=1,LAT=050.10,LON=014.26,ALT=150.00\n");
  d.CBfgcomunmute.SetChecked(false);
  d.Bcom2.Click();  // the empty row
  StationData.RefLat = 5.25;
  StationData.RefLon = -122.3;
  client.Drain();
  EXPECT_EQ(client.Wait(), "COM1_FRQ=,COM1_SRV=1,PTT=0,LAT=005.25,LON=-122.30,ALT=150.00\n");
}

TEST_F(Fgcom, NothingIsSentWhileTheLinkIsOff) {
  CountTicks();
  for (int i = 0; i < 20; ++i) d.TfgcomTimer(nullptr);  // never switched on: no socket
  EXPECT_FALSE(client.Poll());

  LinkOn();
  d.CBfgcomunmute.SetChecked(true);
  ASSERT_TRUE(client.Wait());
  d.CBfgcom.SetChecked(false);
  EXPECT_FALSE(d.UDPfgcom.Connected());
  EXPECT_FALSE(d.CBfgcomunmute.Enabled());
  EXPECT_TRUE(d.CBfgcomunmute.Checked());  // keeps its tick
  EXPECT_TRUE(d.Tfgcom.Enabled());         // ticks on, sending nothing
  client.Drain();
  const int before = ticks_;
  ASSERT_TRUE(RunMainLoopUntil([&] { return ticks_ >= before + 5; }, 5000));
  EXPECT_FALSE(client.Poll());

  d.CBfgcom.SetChecked(true);  // and on again
  EXPECT_TRUE(client.Wait());
}

// Without a colon the line goes to that host at the local port: here the dialog's own
// socket, which reads the line and drops it.
TEST_F(Fgcom, ATargetWithoutAColonIsTheLocalPort) {
  start.Efgcomport.SetText("127.0.0.1");
  std::vector<std::string> arrived;
  d.UDPfgcom.OnReceive = [&](TLSocket* socket) {
    char buffer[256];
    ssize_t n = recv(socket->Handle(), buffer, sizeof buffer, MSG_PEEK);
    arrived.emplace_back(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    d.UDPfgcomReceive(socket);
  };
  LinkOn();
  ASSERT_TRUE(RunMainLoopUntil([&] { return arrived.size() >= 3; }, 3000));
  // Each one was read: an unread datagram would be seen again and again.
  EXPECT_LE(arrived.size(), 4u);
  EXPECT_EQ(arrived[0], kLkprLine);

  // From anyone else too, and a datagram longer than the buffer: read, dropped, the link on.
  client.SendTo(d.UDPfgcom.LocalPort(), std::string(3000, 'x'));
  client.SendTo(d.UDPfgcom.LocalPort(), "PTT=1\n");
  ASSERT_TRUE(RunMainLoopUntil([&] { return arrived.size() >= 8; }, 3000));
  EXPECT_TRUE(d.UDPfgcom.Connected());
  EXPECT_TRUE(d.CBfgcom.Checked());
  EXPECT_FALSE(d.CBfgcomunmute.Checked());
}

TEST_F(Fgcom, TheDefaultsListenOn16660AndSendToLocalhost16661) {
  Listener voice(16661);
  if (!voice.Bound() || !Listener(16660).Bound()) {
    GTEST_SKIP() << "port 16660 or 16661 is taken on this machine";
  }
  DefaultPorts();
  LinkOn();
  EXPECT_EQ(d.UDPfgcom.LocalPort(), 16660);
  EXPECT_EQ(voice.Wait(), kLkprLine);
  EXPECT_EQ(voice.FromPort(), 16660);
}

// A port that another socket holds: one box with the system's text, and the link goes off.
TEST_F(Fgcom, ATakenLocalPortGivesOneBoxAndTheLinkOff) {
  Listener holder;
  start.Efgcomportout.SetText(std::to_string(holder.Port()));
  CountTicks();
  modal.ExpectBox();
  d.CBfgcom.SetChecked(true);
  auto boxes = modal.Opened(ModalRequest::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, std::strerror(EADDRINUSE));
  EXPECT_EQ(boxes[0].caption, "Chyba UDP port");
  EXPECT_FALSE(d.CBfgcom.Checked());
  EXPECT_FALSE(d.UDPfgcom.Connected());
  EXPECT_FALSE(d.CBfgcomunmute.Enabled());
  EXPECT_FALSE(d.Tfgcom.Enabled());
  d.Tfgcom.SetEnabled(true);  // as after an earlier link: its ticks send nothing
  ASSERT_TRUE(RunMainLoopUntil([&] { return ticks_ >= 3; }, 5000));
  EXPECT_FALSE(client.Poll());
  EXPECT_EQ(modal.Opened().size(), 1u);
}

// A later error of the socket: the box, then the link off.
TEST_F(Fgcom, ASocketErrorTurnsTheLinkOff) {
  LinkOn();
  bool checkedInBox = false;
  modal.ExpectBox([&](const ModalRequest&) { checkedInBox = d.CBfgcom.Checked(); });
  d.UDPfgcom.OnError("Network is unreachable", nullptr);
  ASSERT_EQ(modal.Opened().size(), 1u);
  EXPECT_EQ(modal.Opened()[0].text, "Network is unreachable");
  EXPECT_EQ(modal.Opened()[0].caption, "Chyba UDP port");
  EXPECT_TRUE(checkedInBox);
  EXPECT_FALSE(d.CBfgcom.Checked());
  EXPECT_FALSE(d.UDPfgcom.Connected());
  EXPECT_FALSE(d.CBfgcomunmute.Enabled());
}

TEST_F(Fgcom, ALocalPortOutsideOneTo65535IsRefusedBeforeListening) {
  for (const char* port : {"0", "65536", "-1", "70000", "-2147483648"}) {
    SCOPED_TRACE(port);
    ModalScript script;
    script.ExpectBox();
    start.Efgcomportout.SetText(port);
    d.CBfgcom.SetChecked(true);
    ASSERT_EQ(script.Opened().size(), 1u);
    EXPECT_EQ(script.Opened()[0].text, "FGCom server port must be a number from 1 to 65535");
    EXPECT_EQ(script.Opened()[0].caption, "Chyba UDP port");
    EXPECT_FALSE(d.CBfgcom.Checked());
    EXPECT_FALSE(d.UDPfgcom.Connected());
    EXPECT_FALSE(d.Tfgcom.Enabled());
  }
}

// A local port that is no number: the standard error dialog, the box stays ticked without a
// socket; switching off and on again retries.
TEST_F(Fgcom, ALocalPortThatIsNoNumberEndsTheHandler) {
  const std::string good = start.Efgcomportout.Text();
  start.Efgcomportout.SetText("16660a");
  modal.ExpectError();
  GuardedCall([&] { d.CBfgcom.SetChecked(true); });  // as the controller's click arrives
  ASSERT_EQ(modal.Opened().size(), 1u);
  EXPECT_EQ(modal.Opened()[0].text, "\"16660a\" is an invalid integer");
  EXPECT_TRUE(d.CBfgcom.Checked());
  EXPECT_FALSE(d.UDPfgcom.Connected());
  start.Efgcomportout.SetText(good);
  d.CBfgcom.SetChecked(false);
  d.CBfgcom.SetChecked(true);
  EXPECT_TRUE(d.UDPfgcom.Connected());
  EXPECT_EQ(client.Wait(), kLkprLine);
}

// A target port that is no port: one error dialog, not one per tick; nothing is sent.
TEST_F(Fgcom, ATargetPortThatIsNoPortIsReportedOnce) {
  start.Efgcomport.SetText("127.0.0.1:16661x");
  CountTicks();
  modal.ExpectError();
  LinkOn();
  ASSERT_TRUE(RunMainLoopUntil([&] { return ticks_ >= 5; }, 5000));
  ASSERT_EQ(modal.Opened().size(), 1u);
  EXPECT_EQ(modal.Opened()[0].text, "\"16661x\" is an invalid integer");
  EXPECT_TRUE(d.UDPfgcom.Connected());
  start.Efgcomport.SetText(client.Address());  // mended at a restart
  EXPECT_EQ(client.Wait(), kLkprLine);
}

// A name server that never answers must not stall the station: the main loop keeps
// answering between ticks, nothing is sent and no box opens.
TEST_F(Fgcom, ATargetThatNeverResolvesLeavesTheMainLoopAnswering) {
  FakeResolver resolver;
  start.Efgcomport.SetText("dead.test:16661");
  CountTicks();
  struct Beat {
    Clock::time_point last = Clock::now();
    Clock::duration longest{};
  } beat;
  const guint source = g_timeout_add(
      10,
      [](gpointer data) -> gboolean {
        auto* b = static_cast<Beat*>(data);
        const auto now = Clock::now();
        b->longest = std::max(b->longest, now - b->last);
        b->last = now;
        return G_SOURCE_CONTINUE;
      },
      &beat);
  LinkOn();
  beat.last = Clock::now();
  const bool ticked = RunMainLoopUntil([&] { return ticks_ >= 10; }, 5000);
  g_source_remove(source);
  ASSERT_TRUE(ticked);
  // The loop answers every 10 ms; a blocking look-up would hold it for the fake's 2 s.
  // The bound leaves room for a loaded machine without letting such a stall pass.
  EXPECT_LT(beat.longest, std::chrono::milliseconds(500));
  EXPECT_EQ(resolver.Lookups("dead.test"), 1);
  EXPECT_TRUE(modal.Opened().empty());
  EXPECT_TRUE(d.UDPfgcom.Connected());

  // A name that does not resolve: nothing, no box, the link stays on.
  resolver.Fail("nowhere.test");
  start.Efgcomport.SetText("nowhere.test:" + std::to_string(client.Port()));
  const int before = ticks_;
  ASSERT_TRUE(RunMainLoopUntil([&] { return ticks_ >= before + 5; }, 5000));
  EXPECT_FALSE(client.Poll());
  EXPECT_TRUE(modal.Opened().empty());
  EXPECT_TRUE(d.CBfgcom.Checked());

  // A name that resolves is used from its answer on.
  resolver.Answer("voice.test", "127.0.0.1");
  start.Efgcomport.SetText("voice.test:" + std::to_string(client.Port()));
  EXPECT_EQ(client.Wait(), kLkprLine);
}

// "Com" and the menu item show the dialog; the main window's box takes the active frequency
// when it closes, while the line carries it from the click on.
TEST_F(Fgcom, ComAndFreqSettingsShowTheDialogAndTheCaptionFollowsOnClose) {
  TFmain1& w = *Fmain1;
  LinkOn();
  w.CBunmute.SetCaption("910.000");
  struct Case {
    std::function<void()> open;
    TButton* row;
    const char* frequency;
    const char* captionBefore;
  } cases[] = {
      {[&] { w.Bfgcomset.Click(); }, &d.Bcom1, "120.500", "910.000"},
      {[&] { w.MIfgcomSettings.Click(); }, &d.Bcom2, "", "120.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    std::string captionInDialog, lineInDialog;
    modal.ExpectForm(&d, mrNone, [&](const ModalRequest&) {
      c.row->Click();
      client.Drain();
      lineInDialog = client.Wait().value_or("<nothing>");  // the ticks go on in the dialog
      captionInDialog = w.CBunmute.Caption();
      d.Close();  // its close box: the dialog has no other way out
    });
    c.open();
    EXPECT_EQ(modal.Pending(), 0u);
    EXPECT_EQ(lineInDialog.rfind(std::string("COM1_FRQ=") + c.frequency + ",COM1_SRV=1,", 0), 0u)
        << lineInDialog;
    EXPECT_EQ(captionInDialog, c.captionBefore);
    EXPECT_EQ(w.CBunmute.Caption(), c.frequency);
    EXPECT_FALSE(d.Visible());
    EXPECT_TRUE(d.UDPfgcom.Connected());  // closing the dialog leaves the link alone
  }
}

}  // namespace
