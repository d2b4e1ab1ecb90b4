// Sending chat from the real main window (the send gate in the edit's colour, the blank, "My",
// the immediate send and the hold), the per-pilot chat controls, the abbreviation reload and
// the Home key, and pilots' texts of any bytes.
#include <gtk/gtk.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "chat_window_fixture.h"
#include "loopback_peer.h"

namespace {

constexpr TColor kTooLong = 0x80D2FF;
constexpr TColor kHold = 0xC2C2FF;

class ChatSend : public ChatWindowTest {
 protected:
  // A ">>>" click as the controller makes it.
  void Send(const std::string& text) {
    w.Echatmsg.SetText(text);
    w.Bchatsend.Click();
  }
  std::string LastLine() const {
    return w.CLBchat.Count() ? w.CLBchat.Item(w.CLBchat.Count() - 1) : "";
  }
};

TEST_F(ChatSend, TextsLongerThan126CharactersAreRefusedUntilShortened) {
  w.Echatmsg.SetText(std::string(126, 'a'));
  EXPECT_EQ(w.Echatmsg.Color(), clWindow);
  w.Echatmsg.SetText(std::string(127, 'a'));
  EXPECT_EQ(w.Echatmsg.Color(), kTooLong);
  w.Bchatsend.Click();  // refused in silence
  EXPECT_EQ(w.Echatmsg.Text(), std::string(127, 'a'));
  EXPECT_EQ(StationData.OutgoingChat, "Hello");
  EXPECT_FALSE(w.Tchatrozestup.Enabled());
  EXPECT_EQ(w.CLBchat.Count(), 0);
  EXPECT_TRUE(modal.Opened().empty());

  w.Echatmsg.SetText(std::string(126, 'a'));
  EXPECT_EQ(w.Echatmsg.Color(), clWindow);
  w.Bchatsend.Click();
  EXPECT_EQ(StationData.OutgoingChat, std::string(126, 'a'));
  EXPECT_EQ(w.Echatmsg.Text(), "");
  EXPECT_EQ(w.Echatmsg.Color(), kHold);
  EXPECT_TRUE(w.Tchatrozestup.Enabled());
}

TEST_F(ChatSend, ATextEqualToTheOutgoingOneGoesWithABlank) {
  struct Case {
    const char* what;
    std::string outgoing, typed, sent;
  };
  const Case cases[] = {
      {"Hello first", "Hello", "Hello", "Hello "},
      {"empty edit, empty outgoing text", "", "", " "},
      {"126 characters", std::string(126, 'b'), std::string(126, 'b'), std::string(126, 'b') + " "},
      {"another text", "Hello", "QNH 1013", "QNH 1013"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.Tchatrozestup.SetEnabled(false);
    w.Echatmsg.SetColor(clWindow);
    StationData.OutgoingChat = c.outgoing;
    Send(c.typed);
    EXPECT_EQ(StationData.OutgoingChat, c.sent);
    EXPECT_EQ(LastLine(), "LKPR_TW: " + c.sent);
    EXPECT_FALSE(w.CLBchat.Checked(w.CLBchat.Count() - 1));
    EXPECT_EQ(w.Echatmsg.Text(), "");
    EXPECT_EQ(w.Echatmsg.Color(), kHold);
  }
  // Without "My" the list gains nothing; the text goes all the same.
  w.Tchatrozestup.SetEnabled(false);
  w.Echatmsg.SetColor(clWindow);
  w.CBzobrazovatmojezpravy.SetChecked(false);
  const int lines = w.CLBchat.Count();
  Send("wind calm");
  EXPECT_EQ(w.CLBchat.Count(), lines);
  EXPECT_EQ(StationData.OutgoingChat, "wind calm");
}

TEST_F(ChatSend, OffLineASendChangesEverythingButSendsNothing) {
  const std::string sentBefore = w.EpacketTX.Text();
  Send("cleared to land runway 24");
  EXPECT_EQ(StationData.OutgoingChat, "cleared to land runway 24");
  EXPECT_EQ(LastLine(), "LKPR_TW: cleared to land runway 24");
  EXPECT_TRUE(w.Tchatrozestup.Enabled());
  EXPECT_EQ(w.EpacketTX.Text(), sentBefore);
  EXPECT_FALSE(w.UDPclient.Connected());
  // The hold ends without the text ever having gone out.
  w.TchatrozestupTimer(&w.Tchatrozestup);
  EXPECT_EQ(StationData.OutgoingChat, "");
  EXPECT_EQ(w.EpacketTX.Text(), sentBefore);
}

TEST_F(ChatSend, DuringTheHoldOnlyALengthChangeClearsTheGateAndTheFirstTickEndsIt) {
  Send("taxi to holding point runway 24");
  // Enter or ">>>" does nothing; the typed text stays.
  w.Echatmsg.SetText("line up and wait");
  w.Bchatsend.Click();
  EXPECT_EQ(w.Echatmsg.Text(), "line up and wait");
  EXPECT_EQ(StationData.OutgoingChat, "taxi to holding point runway 24");
  EXPECT_EQ(w.Echatmsg.Color(), kHold);

  // Past 126 and back: normal again while the hold still runs.
  w.Echatmsg.SetText(std::string(127, 'x'));
  EXPECT_EQ(w.Echatmsg.Color(), kTooLong);
  w.Echatmsg.SetText(std::string(126, 'x'));
  EXPECT_EQ(w.Echatmsg.Color(), clWindow);
  EXPECT_TRUE(w.Tchatrozestup.Enabled());
  w.Bchatsend.Click();
  EXPECT_EQ(StationData.OutgoingChat, std::string(126, 'x'));
  EXPECT_TRUE(w.Tchatrozestup.Enabled());

  // The first hold's tick ends the second send's hold early.
  w.TchatrozestupTimer(&w.Tchatrozestup);
  EXPECT_EQ(StationData.OutgoingChat, "");
  EXPECT_EQ(w.Echatmsg.Color(), clWindow);
  EXPECT_FALSE(w.Tchatrozestup.Enabled());

  // A text too long at the end of a hold leaves the edit too long.
  Send("report final");
  w.Echatmsg.SetText(std::string(130, 'y'));
  w.TchatrozestupTimer(&w.Tchatrozestup);
  EXPECT_EQ(w.Echatmsg.Color(), kTooLong);
}

TEST_F(ChatSend, TheHoldTimerIsNotRestartedByASecondSend) {
  using Clock = std::chrono::steady_clock;
  Send("first");
  RunMainLoopFor(2000);
  ASSERT_EQ(StationData.OutgoingChat, "first");
  w.Echatmsg.SetText(std::string(127, 's'));
  w.Echatmsg.SetText("second");
  ASSERT_EQ(w.Echatmsg.Color(), clWindow);
  w.Bchatsend.Click();
  const Clock::time_point second = Clock::now();
  ASSERT_EQ(StationData.OutgoingChat, "second");
  ASSERT_TRUE(RunMainLoopUntil([] { return StationData.OutgoingChat.empty(); }, 10000));
  // The first send's tick, about 2 s after the second send; a restarted hold would take 4 s.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - second).count(),
            3700);
  EXPECT_FALSE(w.Tchatrozestup.Enabled());
  EXPECT_EQ(w.Echatmsg.Color(), clWindow);
}

// The station's chat text in one of its datagrams.
std::optional<std::string> ChatOf(const std::vector<uint8_t>& d) {
  auto word = [&](size_t at) {
    return static_cast<uint32_t>(d[at]) << 24 | static_cast<uint32_t>(d[at + 1]) << 16 |
           static_cast<uint32_t>(d[at + 2]) << 8 | d[at + 3];
  };
  if (d.size() < 240 || word(232) != 10002) return std::nullopt;
  const uint32_t n = word(236);
  if (d.size() < 240 + 4 * static_cast<size_t>(n)) return std::nullopt;
  std::string text;
  for (uint32_t i = 0; i < n; ++i) text += static_cast<char>(word(240 + 4 * i) & 0xFF);
  return text;
}

TEST_F(ChatSend, OnLineTheTextLeavesAtOnceInTheNextDatagram) {
  BasicLoopbackPeer<std::vector<uint8_t>> relay;
  ASSERT_TRUE(relay.Bound());
  w.UDPclient.Host = "127.0.0.1";
  w.UDPclient.Port = relay.Port();
  w.Tposdata.SetInterval(100000);  // no periodic datagram during the test
  w.CBonline.SetChecked(true);
  const int sentBefore = Count(w.EpacketTX);

  Send("cleared for take-off runway 24");
  const std::optional<std::vector<uint8_t>> datagram = relay.Wait(5000);
  ASSERT_TRUE(datagram && !datagram->empty());
  EXPECT_EQ(ChatOf(*datagram), "cleared for take-off runway 24");
  EXPECT_EQ(Count(w.EpacketTX), sentBefore + 1);
  EXPECT_EQ(w.Echatmsg.Color(), kHold);
  w.CBonline.SetChecked(false);
}

// ---- Per-pilot chat controls ----

using PilotChat = ChatSend;

TEST_F(PilotChat, RepeatShowsThePilotsLastMessageAgain) {
  Hear("OK-NEW", std::nullopt);
  Hear("OK-MT", "");
  Tick();
  EXPECT_EQ(ChatLines(), "OK-NEW: <no message found> | OK-MT: ");
  for (const char* pilot : {"OK-NEW", "OK-MT"}) {
    w.CLBpilots.SetItemIndex(w.CLBpilots.IndexOf(pilot));
    w.MPpilotMIrepeat.Click();
  }
  Tick();
  EXPECT_EQ(ChatLines(),
            "OK-NEW: <no message found> | OK-MT:  | OK-NEW: <no message found> | OK-MT: ");
}

TEST_F(PilotChat, ADisabledPilotsLastMessageWaitsUntilHisChatIsEnabled) {
  Hear("OK-ABC", std::nullopt);
  Tick();
  w.CLBpilots.SetItemIndex(0);
  w.MPpilotMIdisable.Click();
  EXPECT_FALSE(FindAircraft("OK-ABC")->ChatEnabled);
  Hear("OK-ABC", "one");
  Hear("OK-ABC", "two");
  Tick();
  w.MPpilotMIrepeat.Click();  // repeated while disabled: still nothing
  Tick();
  EXPECT_EQ(ChatLines(), "OK-ABC: <no message found>");
  w.MPpilotMIenable.Click();
  Tick();
  Tick();
  EXPECT_EQ(ChatLines(), "OK-ABC: <no message found> | OK-ABC: two");
}

TEST_F(PilotChat, ThePopUpItemsActOnTheLineTheRightButtonChoseAndOnNoneWithoutOne) {
  Hear("A1", std::nullopt);
  Hear("B1", std::nullopt);
  Tick();
  w.Show();
  w.CLBpilots.UserClickLine(1, mbRight);  // selects B1, whose menu it opens
  w.MPpilotMIdisable.Click();
  EXPECT_TRUE(FindAircraft("A1")->ChatEnabled);
  EXPECT_FALSE(FindAircraft("B1")->ChatEnabled);
  w.Bpilot_zadny.Click();
  w.MPpilotMIenable.Click();
  w.MPpilotMIrepeat.Click();
  EXPECT_FALSE(FindAircraft("B1")->ChatEnabled);
  EXPECT_FALSE(FindAircraft("A1")->MessagePending);
  // A selected callsign that has left the table changes nothing.
  w.CLBpilots.SetItemIndex(0);
  ClearTable();
  w.MPpilotMIrepeat.Click();
  EXPECT_EQ(AircraftCount, 0);
}

TEST_F(PilotChat, RepeatAllGivesEveryPilotsLastMessageInTableOrder) {
  w.Bmsgrescan.Click();  // an empty table: nothing
  Tick();
  EXPECT_EQ(ChatLines(), "");
  Hear("C1", "three");
  Hear("A1", "one");
  Hear("B1", "two");
  Tick();
  ClearChatLog();
  w.MImsgRepeatAll.Click();
  Tick();
  EXPECT_EQ(ChatLines(), "C1: three | A1: one | B1: two");
  w.Bmsgrescan.Click();
  Tick();
  EXPECT_EQ(w.CLBchat.Count(), 6);
}

// ---- Abbreviations ----

using Abbreviations = ChatSend;

TEST_F(Abbreviations, ReloadReadsTheFileAgainAndAMissingFileEmptiesTheTable) {
  FixtureDir dir;
  dir.Write("atcshortcuts.txt", "ctl=\"cleared to land runway ~\"\n");
  w.Batcrefresh.Click();
  EXPECT_EQ(ExpandShortcut("OK-ABC ctl"), "OK-ABC cleared to land runway ~");
  dir.Write("atcshortcuts.txt", "lup=\"line up and wait\"\nsq=squawk\n");
  w.MImsgReloadShortcuts.Click();
  EXPECT_EQ(ShortcutCount, 2);
  EXPECT_EQ(ExpandShortcut("ctl"), "ctl");
  EXPECT_EQ(ExpandShortcut("lup"), "line up and wait");
  dir.Remove("atcshortcuts.txt");
  w.Batcrefresh.Click();
  EXPECT_EQ(ShortcutCount, 0);
  EXPECT_TRUE(ShortcutTable.empty());
}

TEST_F(Abbreviations, HomeInTheChatEditJumpsToTheFirstCaretMarkAndSelectsNothing) {
  w.Show();
  RunMainLoopUntil([&] { return w.Active(); }, 2000);
  w.Echatmsg.SetFocus();
  struct Case {
    std::string before;
    TShiftState shift;
    std::string after;
    int caret;
  };
  const Case cases[] = {
      {"cleared to land runway ~, wind ~", 0, "cleared to land runway , wind ~", 23},
      {"cleared to land runway , wind ~", ssShift, "cleared to land runway , wind ", 30},
      {"squawk 4711", 0, "squawk 4711", 0},
      {"squawk 4711", ssShift, "squawk 4711", 0},
      {"squawk 4711", ssCtrl, "squawk 4711", 0},
      {"~taxi", 0, "taxi", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + " shift " + std::to_string(c.shift));
    w.Echatmsg.SetText(c.before);
    w.Echatmsg.SetSelStart(-1);
    SendKey(w.Echatmsg, VK_HOME, c.shift);
    EXPECT_EQ(w.Echatmsg.Text(), c.after);
    EXPECT_EQ(w.Echatmsg.SelStart(), c.caret);
    EXPECT_EQ(w.Echatmsg.SelLength(), 0);
  }
  // Other keys are the edit's own.
  Word key = VK_END;
  w.EchatmsgKeyDown(&w.Echatmsg, key, 0);
  EXPECT_EQ(key, VK_END);
}

// ---- Pilots' texts of any bytes ----

// How many lines Pango lays the text out in, in the widget's font and with no width limit.
int LaidOutLines(GtkWidget* widget, const char* text) {
  PangoLayout* layout = gtk_widget_create_pango_layout(widget, text);
  const int lines = pango_layout_get_line_count(layout);
  g_object_unref(layout);
  return lines;
}

TEST_F(ChatSend, TextsOfAnyBytesGiveOneReadableLineEachAndKeepTheirBytesInTheLog) {
  std::mt19937 rng(20240612);
  const std::vector<std::string> fixed = {
      "request\r\ntaxi",
      "\ttab\tand\x01\x02\x1B[31mcolour",
      "\x85\x80\xFF\xFE latin",
      "sep\xE2\x80\xA8"
      "ara\xE2\x80\xA9tors",
      std::string(127, '\n'),
      std::string("nul\0inside", 10),
  };
  w.CBnechatvse.SetChecked(true);  // marked: nothing expires while the lines pile up
  w.Show();
  Farchiv->Show();
  Hear("RG003", std::nullopt);
  Tick();
  std::vector<std::string> sent;
  for (int i = 0; i < 60; ++i) {
    std::string text;
    if (i < static_cast<int>(fixed.size())) {
      text = fixed[static_cast<size_t>(i)];
    } else {
      const int n = std::uniform_int_distribution<int>(1, 127)(rng);
      for (int k = 0; k < n; ++k) text += static_cast<char>(1 + rng() % 255);  // no NUL
    }
    Hear("RG003", text);
    Tick();
    sent.push_back(text);
  }
  ASSERT_TRUE(DrawNow(w.CLBchat));         // by GTK and Pango; a warning fails the test
  ASSERT_TRUE(DrawNow(Farchiv->Marchiv));  // the archive too
  ASSERT_EQ(w.CLBchat.Count(), 61);        // the first packet's line, then one per text
  for (size_t i = 0; i < sent.size(); ++i) {
    const std::string line = "RG003: " + sent[i];
    EXPECT_EQ(w.CLBchat.Item(static_cast<int>(i) + 1), line) << i;
    EXPECT_EQ(ChatLog[i + 1].Text, line) << i;
  }
  // One archive line per message, one row of the same height per list line.
  EXPECT_EQ(Farchiv->Marchiv.LineCount(), 62);
  // Each line is laid out as one line: in the list, and in the archive.
  GtkTreeView* view = GTK_TREE_VIEW(w.CLBchat.FocusWidget());
  GtkTreeModel* model = gtk_tree_view_get_model(view);
  for (int i = 0; i < w.CLBchat.Count(); ++i) {
    GtkTreeIter iter;
    ASSERT_TRUE(gtk_tree_model_iter_nth_child(model, &iter, nullptr, i));
    gchar* shown = nullptr;
    gtk_tree_model_get(model, &iter, 1, &shown, -1);
    EXPECT_EQ(LaidOutLines(GTK_WIDGET(view), shown), 1) << i;
    g_free(shown);
  }
  GtkWidget* memo = Farchiv->Marchiv.FocusWidget();
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(memo));
  ASSERT_EQ(gtk_text_buffer_get_line_count(buffer), Farchiv->Marchiv.LineCount());
  for (int i = 0; i < Farchiv->Marchiv.LineCount(); ++i) {
    GtkTextIter from, to;
    gtk_text_buffer_get_iter_at_line(buffer, &from, i);
    to = from;
    if (!gtk_text_iter_ends_line(&to)) gtk_text_iter_forward_to_line_end(&to);
    gchar* shown = gtk_text_buffer_get_text(buffer, &from, &to, FALSE);
    EXPECT_EQ(LaidOutLines(memo, shown), 1) << i;
    g_free(shown);
  }
}

}  // namespace
