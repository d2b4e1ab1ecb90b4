// The main window's keyboard shortcuts, pressed as X key events through GTK's own dispatch:
// the window's key preview first, then the focused control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/about.h"
#include "app/fmain.h"
#include "fgcom/ffgcomm.h"
#include "messaging/chatshortcuts.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "radar/views.h"
#include "station_test_support.h"

namespace {

class Keys : public StationWindowTest {
 protected:
  TFmain1& m = *Fmain1;
  TFfgcom& fgcom = *Ffgcom;

  void SetUp() override {
    m.Show();
    ASSERT_TRUE(RunMainLoopUntil([&] { return m.Active(); }, 3000));
    m.Echatmsg.SetFocus();
    ASSERT_TRUE(RunMainLoopUntil([&] { return m.Echatmsg.Focused(); }, 3000));
  }
  // Every case of the push-to-talk table starts with the FGCom link off and nobody talking.
  void ResetFgcom() {
    fgcom.CBfgcom.SetChecked(false);
    fgcom.UDPfgcom.Disconnect();
    fgcom.Tfgcom.SetEnabled(false);
    fgcom.CBfgcomunmute.SetChecked(false);
    m.CBunmute.SetChecked(false);
  }

  // The chat list as text, a marked line led by "*".
  std::string ChatLines() const { return CheckedLines(m.CLBchat, " | "); }

  // Presses and lets go, as a short stroke of the key does.
  void Stroke(Word key, TShiftState shift = 0) {
    PressKey(m, key, shift);
    ReleaseKey(m, key, shift);
  }
};

// The backquote key never types: it empties the chat edit with Shift, and always focuses it
// with the caret after the text and nothing selected, from whatever had the focus.
TEST_F(Keys, BackquoteFocusesTheChatEditAndShiftEmptiesIt) {
  struct Case {
    TControl* focusedBefore;
    TShiftState shift;
    const char* text;
  } cases[] = {
      {&m.Echatmsg, 0, "LKPR tower"},       {&m.Echatmsg, ssShift, ""},
      {&m.CLBpilots, 0, "LKPR tower"},      {&m.CLBchat, ssShift, ""},
      {&m.Bchatsend, ssCtrl, "LKPR tower"},  // Ctrl is not tested
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shift " << c.shift);
    m.Echatmsg.SetText("LKPR tower");
    m.Echatmsg.SetFocus();
    m.Echatmsg.SetSelStart(2);
    m.Echatmsg.SetSelLength(3);
    m.SetActiveControl(c.focusedBefore);
    Application.ProcessMessages();
    Stroke(VK_OEM_3, c.shift);
    EXPECT_TRUE(m.Echatmsg.Focused());
    EXPECT_EQ(m.Echatmsg.Text(), c.text);
    EXPECT_EQ(m.Echatmsg.SelStart(), static_cast<int>(std::string(c.text).size()));
    EXPECT_EQ(m.Echatmsg.SelLength(), 0);
    EXPECT_TRUE(m.DispatchKeyDown(VK_OEM_3, 0));  // consumed
  }
}

// Enter sends the chat text while the chat edit has the focus, and goes on to the edit.
// Elsewhere it is the focused control's own.
TEST_F(Keys, EnterInTheChatEditSendsIt) {
  StationData.Callsign = "LKPR_TW";
  StationData.OutgoingChat = "Hello";
  // From the chat list nothing is sent, whatever the edit holds.
  m.Echatmsg.SetText("not this");
  m.SetActiveControl(&m.CLBchat);
  Application.ProcessMessages();
  Stroke(VK_RETURN);
  EXPECT_EQ(m.Echatmsg.Text(), "not this");
  EXPECT_EQ(StationData.OutgoingChat, "Hello");
  EXPECT_EQ(m.CLBchat.Count(), 0);

  m.Echatmsg.SetText("");
  TypeText(m.Echatmsg, "OK-ABC taxi to holding point");
  Stroke(VK_RETURN);
  EXPECT_EQ(StationData.OutgoingChat, "OK-ABC taxi to holding point");
  EXPECT_EQ(m.Echatmsg.Text(), "");
  EXPECT_EQ(ChatLines(), "LKPR_TW: OK-ABC taxi to holding point");
  EXPECT_TRUE(m.Echatmsg.Focused());
  EXPECT_TRUE(m.Tchatrozestup.Enabled());  // the hold

  // During the hold Enter sends nothing; the text stays.
  TypeText(m.Echatmsg, "again");
  Stroke(VK_RETURN);
  EXPECT_EQ(m.Echatmsg.Text(), "again");
  EXPECT_FALSE(m.DispatchKeyDown(VK_RETURN, 0));  // never consumed
}

// F1 to F5 switch presets as the view buttons do, also from the chat edit, which keeps the
// focus; the key of the preset in use stores and reloads its boxes. Ctrl changes nothing.
TEST_F(Keys, F1ToF5SwitchTheViewPreset) {
  m.Echatmsg.SetText("abc");
  for (int n = 1; n <= 5; ++n) Views[n].ShowNavaids = n % 2 == 0;
  struct Case {
    Word key;
    TShiftState shift;
    int view;
  } cases[] = {{VK_F3, 0, 3}, {VK_F2, 0, 2}, {VK_F5, ssCtrl, 5}, {VK_F1, 0, 1}, {VK_F4, 0, 4}};
  int previous = CurrentView;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    m.CBfix.SetChecked(true);  // stored into the preset left
    Stroke(c.key, c.shift);
    EXPECT_EQ(CurrentView, c.view);
    EXPECT_TRUE(Views[previous].ShowFixes);
    EXPECT_EQ(m.CBnav.Checked(), c.view % 2 == 0);  // loaded from the new one
    EXPECT_TRUE(m.Echatmsg.Focused());
    EXPECT_EQ(m.Echatmsg.Text(), "abc");
    previous = c.view;
  }
  ASSERT_EQ(CurrentView, 4);
  m.CBnav.SetChecked(false);  // preset 4 shows the navaids
  // The switch draws a frame at once, with the background marked stale: the frame redraws
  // it to the picture's size and takes the mark.
  RadarDirty = false;
  RadarBackground->SetSize(1, 1);
  Stroke(VK_F4);
  EXPECT_EQ(CurrentView, 4);
  EXPECT_FALSE(Views[4].ShowNavaids);
  EXPECT_FALSE(m.CBnav.Checked());
  EXPECT_GT(m.Iradar.Width(), 1);
  EXPECT_EQ(RadarBackground->Width(), m.Iradar.Width());
  EXPECT_FALSE(RadarDirty);
  EXPECT_FALSE(m.DispatchKeyDown(VK_F2, 0));  // not consumed
  EXPECT_EQ(CurrentView, 2);
}

// While it is open, keys go to the box, not to the main window's shortcuts.
TEST_F(Keys, F6ShowsTheAboutBox) {
  bool modalAbout = false;
  int viewInBox = 0;
  modal.ExpectForm(Fabout, mrNone, [&](const ModalRequest&) {
    modalAbout = Fabout->IsModal();
    Stroke(VK_F2);
    viewInBox = CurrentView;
    Fabout->Close();
  });
  Stroke(VK_F6);
  EXPECT_TRUE(modalAbout);
  EXPECT_EQ(viewInBox, 1);
  EXPECT_EQ(modal.Pending(), 0u);
  EXPECT_TRUE(m.Echatmsg.Text().empty());
}

// F9 marks every chat line, F11 unmarks them, from whatever has the focus.
TEST_F(Keys, F9MarksAndF11UnmarksEveryChatLine) {
  m.VlozitZpravu("OK-ABC: ready", false);
  m.VlozitZpravu("NEW METAR: LKPR 121200Z", true);
  m.VlozitZpravu("OK-XYZ: on final", false);
  Stroke(VK_F9);
  EXPECT_EQ(ChatLines(), "*OK-ABC: ready | *NEW METAR: LKPR 121200Z | *OK-XYZ: on final");
  m.SetActiveControl(&m.CLBpilots);
  Stroke(VK_F11);
  EXPECT_EQ(ChatLines(), "OK-ABC: ready | NEW METAR: LKPR 121200Z | OK-XYZ: on final");
  EXPECT_FALSE(m.DispatchKeyDown(VK_F9, 0));
  EXPECT_FALSE(m.DispatchKeyDown(VK_F11, 0));
  EXPECT_TRUE(m.Echatmsg.Text().empty());
}

// Tab in the chat edit expands its last word and keeps the focus there, caret at the end and
// nothing selected, also when nothing expands. In another control it moves the focus on.
TEST_F(Keys, TabExpandsTheLastWordAndKeepsTheFocus) {
  ClearShortcuts();
  ShortcutTable.push_back({"ctl", "cleared to land runway ~"});
  ShortcutCount = 1;
  struct Case {
    const char* typed;
    const char* expanded;
  } cases[] = {
      {"OK-ABC ctl", "OK-ABC cleared to land runway ~"},
      {"OK-ABC taxi", "OK-ABC taxi"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    m.Echatmsg.SetText("");
    TypeText(m.Echatmsg, c.typed);
    m.Echatmsg.SetSelStart(0);  // the caret anywhere: the word is the text's last
    Stroke(VK_TAB);
    EXPECT_EQ(m.Echatmsg.Text(), c.expanded);
    EXPECT_TRUE(m.Echatmsg.Focused());
    EXPECT_EQ(m.Echatmsg.SelStart(), static_cast<int>(std::string(c.expanded).size()));
    EXPECT_EQ(m.Echatmsg.SelLength(), 0);
    EXPECT_TRUE(m.DispatchKeyDown(VK_TAB, 0));  // consumed
  }

  m.Echatmsg.SetText("OK-ABC ctl");
  m.SetActiveControl(&m.CLBpilots);
  Application.ProcessMessages();
  Stroke(VK_TAB);
  EXPECT_NE(m.FocusedControl(), &m.CLBpilots);  // moved on, as Tab does
  EXPECT_EQ(m.Echatmsg.Text(), "OK-ABC ctl");
  m.SetActiveControl(&m.CLBpilots);
  EXPECT_FALSE(m.DispatchKeyDown(VK_TAB, 0));
}

// Numpad plus is push-to-talk while the FGCom socket is open: down ticks both talk boxes when
// "Open connection to fgcom" is ticked too, up unticks them whatever that box says. Where
// the condition fails the key goes on to the focused edit and types a plus.
TEST_F(Keys, NumpadPlusIsPushToTalkWhileTheFgcomSocketIsOpen) {
  struct Case {
    const char* name;
    bool socketOpen, connectionBox;
    bool downTalks;   // down consumed, both boxes ticked
    bool upConsumed;  // up consumed, both boxes unticked
  } cases[] = {
      {"link on", true, true, true, true},
      {"socket closed", false, false, false, false},
      {"socket open, box unticked", true, false, false, true},
      {"socket closed, box ticked", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetFgcom();
    m.Echatmsg.SetText("");
    m.Echatmsg.SetFocus();
    // The box is ticked without its handler: its handler would open or close the socket.
    auto change = fgcom.CBfgcom.OnChange;
    fgcom.CBfgcom.OnChange = nullptr;
    fgcom.CBfgcom.SetChecked(c.connectionBox);
    fgcom.CBfgcom.OnChange = change;
    if (c.socketOpen) {
      ASSERT_TRUE(fgcom.UDPfgcom.Listen(0, "127.0.0.1"));
    }

    PressKey(m, VK_ADD);
    PressKey(m, VK_ADD);  // held down: the key repeats
    EXPECT_EQ(m.CBunmute.Checked(), c.downTalks);
    EXPECT_EQ(fgcom.CBfgcomunmute.Checked(), c.downTalks);
    EXPECT_EQ(m.Echatmsg.Text(), c.downTalks ? "" : "++");

    // Let go with both boxes ticked, however they were.
    m.CBunmute.SetChecked(true);
    fgcom.CBfgcomunmute.SetChecked(true);
    ReleaseKey(m, VK_ADD);
    EXPECT_EQ(m.CBunmute.Checked(), !c.upConsumed);
    EXPECT_EQ(fgcom.CBfgcomunmute.Checked(), !c.upConsumed);
    EXPECT_EQ(m.DispatchKeyUp(VK_ADD, 0), c.upConsumed);
  }
}

// The main keyboard's plus and other keys are no shortcut: they reach the focused edit.
TEST_F(Keys, OtherKeysReachTheFocusedControl) {
  ASSERT_TRUE(fgcom.UDPfgcom.Listen(0, "127.0.0.1"));
  fgcom.CBfgcom.OnChange = nullptr;
  fgcom.CBfgcom.SetChecked(true);
  fgcom.CBfgcom.OnChange = [this](TObject* sender) { fgcom.CBfgcomChange(sender); };
  TypeText(m.Echatmsg, "Q1+");
  for (Word key : {Word{'A'}, Word{'7'}}) Stroke(key);
  EXPECT_EQ(m.Echatmsg.Text(), "Q1+a7");
  EXPECT_FALSE(m.CBunmute.Checked());
  for (Word key : {VK_ESCAPE, VK_F7, VK_F8, VK_F10, VK_F12, Word{'A'}}) {
    EXPECT_FALSE(m.DispatchKeyDown(key, 0)) << key;
    EXPECT_FALSE(m.DispatchKeyUp(key, 0)) << key;
  }
  EXPECT_EQ(CurrentView, 1);
}

}  // namespace
