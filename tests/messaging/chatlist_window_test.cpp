// The chat list, log and archive of the real main window, and the intake and expiry of the
// housekeeping tick at the clock the test sets, fed with datagrams through ParsePacket.
#include <string>
#include <vector>

#include "chat_window_fixture.h"

namespace {

using ChatList = ChatWindowTest;

TEST_F(ChatList, ANewPilotGivesOneLineAtTheNextTick) {
  Hear("OK-ABC", std::nullopt);  // no chat property at all
  Hear("OK-DEF", "");            // an empty chat text: pending from the creation all the same
  EXPECT_EQ(ChatLines(), "");
  TickAt(12, 0, 1, 50);
  EXPECT_EQ(ChatLines(), "OK-ABC: <no message found> | OK-DEF: ");
  EXPECT_EQ(ArchiveLines(), "OK-DEF:  | OK-ABC: <no message found> | *** Chat archive ***");
  ASSERT_EQ(ChatCount, 2);
  EXPECT_EQ(ChatLog[0].Time, Stamp(12, 0, 1, 50));
  EXPECT_EQ(ChatLog[0].Callsign, "OK-ABC");
  EXPECT_EQ(ChatLog[1].Callsign, "OK-DEF");
  EXPECT_FALSE(FindAircraft("OK-ABC")->MessagePending);

  // The same text again is no new message.
  Hear("OK-ABC", std::nullopt);
  Hear("OK-DEF", "");
  TickAt(12, 0, 2);
  EXPECT_EQ(w.CLBchat.Count(), 2);
}

TEST_F(ChatList, ALineArrivesMarkedWhenAllOrTheControlledPilotsAreToBeMarked) {
  struct Case {
    bool cntrl, all, underControl, marked;
  };
  const Case cases[] = {
      {true, false, true, true},  {true, false, false, false}, {false, false, true, false},
      {false, true, false, true}, {true, true, false, true},   {false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "Cntrl " << c.cntrl << " All " << c.all << " under control " << c.underControl);
    ResetChat();
    SetTestClock(12, 0, 0, 0);
    w.CBnechatrizene.SetChecked(c.cntrl);
    w.CBnechatvse.SetChecked(c.all);
    Hear("OK-ABC", std::nullopt);
    TickAt(12, 0, 0);  // listed, unchecked: the first line is marked only by "All"
    EXPECT_EQ(w.CLBchat.Checked(0), c.all);
    w.CLBpilots.SetChecked(0, c.underControl);
    Hear("OK-ABC", "ready for departure");
    TickAt(12, 0, 1);
    ASSERT_EQ(w.CLBchat.Count(), 2);
    EXPECT_EQ(w.CLBchat.Item(1), "OK-ABC: ready for departure");
    EXPECT_EQ(w.CLBchat.Checked(1), c.marked);
  }
}

TEST_F(ChatList, AMarkedLineStaysAndAnUnmarkedOneLeavesOnceOlderThanEightSeconds) {
  SetTestClock(11, 59, 50, 0);
  Hear("OK-CTL", std::nullopt);
  Hear("OK-FRE", std::nullopt);
  TickAt(11, 59, 50);
  w.CLBpilots.SetChecked(w.CLBpilots.IndexOf("OK-CTL"), true);
  Hear("OK-CTL", "QNH please");
  Hear("OK-FRE", "QNH please");
  TickAt(12, 0, 0);  // the two first lines expire one a tick from now on
  TickAt(12, 0, 1);
  EXPECT_EQ(ChatLines(), "*OK-CTL: QNH please | OK-FRE: QNH please");
  TickAt(12, 0, 8);  // exactly eight seconds: not yet
  EXPECT_EQ(ChatLines(), "*OK-CTL: QNH please | OK-FRE: QNH please");
  TickAt(12, 0, 8, 1);
  EXPECT_EQ(ChatLines(), "*OK-CTL: QNH please");
  TickAt(12, 5, 0);
  EXPECT_EQ(ChatLines(), "*OK-CTL: QNH please");
  // Unmarked, it leaves at the next tick; the archive keeps every line.
  w.Bmsgreleaseall.Click();
  TickAt(12, 5, 1);
  EXPECT_EQ(ChatLines(), "");
  EXPECT_EQ(Farchiv->Marchiv.LineCount(), 5);
}

TEST_F(ChatList, DueLinesLeaveOnePerTickFirstAddedFirstPassingMarkedOnes) {
  SetTestClock(12, 0, 0, 0);
  w.VlozitZpravu("NEW METAR: LKPR 121200Z 24005KT CAVOK", true);
  Hear("A1", "one");
  Hear("B1", "two");
  Hear("C1", "three");
  TickAt(12, 0, 0);
  EXPECT_EQ(ChatLines(), "*NEW METAR: LKPR 121200Z 24005KT CAVOK | A1: one | B1: two | C1: three");
  const std::vector<std::pair<uint32_t, std::string>> steps = {
      {Stamp(12, 0, 8, 0),
       "*NEW METAR: LKPR 121200Z 24005KT CAVOK | A1: one | B1: two | C1: three"},
      {Stamp(12, 0, 8, 1), "*NEW METAR: LKPR 121200Z 24005KT CAVOK | B1: two | C1: three"},
      {Stamp(12, 0, 9, 1), "*NEW METAR: LKPR 121200Z 24005KT CAVOK | C1: three"},
      {Stamp(12, 0, 10, 1), "*NEW METAR: LKPR 121200Z 24005KT CAVOK"},
  };
  for (const auto& [now, lines] : steps) {
    SetTestClock(now);
    Tick();
    EXPECT_EQ(ChatLines(), lines) << now;
    ExpectListAndLogInStep();
  }
}

TEST_F(ChatList, AFullLogHoldsPendingTextsBackUntilLinesHaveExpired) {
  SetTestClock(12, 0, 0, 0);
  for (int i = 0; i < 511; ++i) w.VlozitZpravu("LKPR_TW: " + std::to_string(i), false);
  Hear("A1", "first");
  Hear("B1", "second");
  TickAt(12, 0, 1);
  ASSERT_EQ(ChatCount, 512);
  EXPECT_EQ(w.CLBchat.Item(511), "A1: first");
  EXPECT_TRUE(FindAircraft("B1")->MessagePending);

  // A full log takes nothing anywhere, and says nothing.
  const std::string archiveTop = Farchiv->Marchiv.Line(0);
  w.VlozitZpravu("NEW METAR: LKPR 121230Z", true);
  EXPECT_EQ(ChatCount, 512);
  EXPECT_EQ(w.CLBchat.Count(), 512);
  EXPECT_EQ(Farchiv->Marchiv.Line(0), archiveTop);

  TickAt(12, 0, 8, 1);  // the intake finds the log full, then the first line expires
  EXPECT_EQ(ChatCount, 511);
  EXPECT_TRUE(FindAircraft("B1")->MessagePending);
  EXPECT_EQ(w.CLBchat.Item(0), "LKPR_TW: 1");
  TickAt(12, 0, 8, 2);  // one more line in for the one that left, and the next one out
  EXPECT_FALSE(FindAircraft("B1")->MessagePending);
  EXPECT_EQ(w.CLBchat.Item(w.CLBchat.Count() - 1), "B1: second");
  EXPECT_EQ(ChatCount, 511);
  EXPECT_EQ(ChatLog[510].Time, Stamp(12, 0, 8, 2));
}

TEST_F(ChatList, ALineAddedBeforeMidnightExpiresEightSecondsLater) {
  SetTestClock(23, 59, 58, 0);
  w.VlozitZpravu("LKPR_TW: good night", false);
  for (uint32_t now : {Stamp(23, 59, 59), Stamp(0, 0, 5), Stamp(0, 0, 6)}) {
    SetTestClock(now);
    Tick();
    EXPECT_EQ(ChatLines(), "LKPR_TW: good night") << now;
  }
  TickAt(0, 0, 6, 1);
  EXPECT_EQ(ChatLines(), "");
}

TEST_F(ChatList, TheArchiveTakesEveryLineOnTopShownOrHidden) {
  TFarchiv& a = *Farchiv;
  w.VlozitZpravu("one", false);  // hidden: on top all the same
  EXPECT_EQ(ArchiveLines(), "one | *** Chat archive ***");
  w.Barchiv.Click();
  EXPECT_TRUE(a.Visible());
  EXPECT_EQ(a.Marchiv.Line(0), "one");

  // Shown with "Auto scroll": the caret goes to the top.
  a.Marchiv.SetCaretPos(2, 1);
  Hear("OK-ABC", "two");
  Tick();
  EXPECT_EQ(a.Marchiv.Line(0), "OK-ABC: two");
  EXPECT_EQ(a.Marchiv.CaretPos().Y, 0);
  EXPECT_EQ(a.Marchiv.CaretPos().X, 0);

  // Without it the caret stays with the text it was in.
  a.CBautoscroll.SetChecked(false);
  a.Marchiv.SetCaretPos(2, 1);
  w.VlozitZpravu("three", false);
  EXPECT_EQ(a.Marchiv.CaretPos().Y, 2);
  EXPECT_EQ(a.Marchiv.CaretPos().X, 2);

  // "Delete all" takes the heading too; the next line is then the only one.
  a.Ball.Click();
  EXPECT_EQ(a.Marchiv.LineCount(), 0);
  w.VlozitZpravu("four", false);
  EXPECT_EQ(ArchiveLines(), "four");
  EXPECT_EQ(w.CLBchat.Count(), 4);  // the list keeps its own lines

  w.MImsgArchive.Click();  // the menu item hides it again
  EXPECT_FALSE(a.Visible());
  w.MImsgArchive.Click();
  EXPECT_TRUE(a.Visible());
  a.Close();  // its frame's close box only hides it
  EXPECT_FALSE(a.Visible());
  EXPECT_EQ(ArchiveLines(), "four");
}

TEST_F(ChatList, SMarksAndCUnmarksEveryLine) {
  w.Bmsgblockall.Click();  // an empty list stays empty
  w.Bmsgreleaseall.Click();
  EXPECT_EQ(ChatLines(), "");
  for (const char* text : {"a", "b", "c"}) w.VlozitZpravu(text, false);
  w.CLBchat.SetChecked(1, true);
  w.Bmsgblockall.Click();
  EXPECT_EQ(ChatLines(), "*a | *b | *c");
  w.MImsgUnmarkAll.Click();
  EXPECT_EQ(ChatLines(), "a | b | c");
  w.MImsgMarkAll.Click();
  EXPECT_EQ(ChatLines(), "*a | *b | *c");
  w.Bmsgreleaseall.Click();
  EXPECT_EQ(ChatLines(), "a | b | c");
}

TEST_F(ChatList, TheLeftButtonInvertsTheClickedLinesMarkAndLeavesNoLineSelected) {
  for (const char* text : {"a", "b", "c"}) w.VlozitZpravu(text, false);
  w.Show();
  w.CLBchat.UserClickLine(1);
  EXPECT_EQ(ChatLines(), "a | *b | c");
  EXPECT_EQ(w.CLBchat.ItemIndex(), -1);
  w.CLBchat.UserClickLine(1);
  EXPECT_EQ(ChatLines(), "a | b | c");
  // A click on the line's box inverts its mark once, as a click on its text does.
  w.CLBchat.UserClickCheck(2);
  EXPECT_EQ(ChatLines(), "a | b | *c");
  EXPECT_EQ(w.CLBchat.ItemIndex(), -1);
  w.CLBchat.UserClickCheck(2);
  EXPECT_EQ(ChatLines(), "a | b | c");
  // A release with no line selected changes no mark.
  w.CLBchatMouseUp(&w.CLBchat, mbLeft, ssLeft, 0, 0);
  EXPECT_EQ(ChatLines(), "a | b | c");
  EXPECT_EQ(w.CLBchat.ItemIndex(), -1);
  w.CLBchat.UserClickLine(0, mbMiddle);
  EXPECT_EQ(ChatLines(), "a | b | c");
  // A marked line stays past its eight seconds until it is unmarked.
  w.CLBchat.UserClickLine(0);
  SetTestClock(12, 1, 0, 0);
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(ChatLines(), "*a");
  w.CLBchat.UserClickLine(0);
  Tick();
  EXPECT_EQ(ChatLines(), "");
}

TEST_F(ChatList, TheRightButtonAddressesTheLinesSenderInTheChatEdit) {
  Hear("OK-ABC", "runway 24: vacated: thanks");
  Tick();
  w.VlozitZpravu("NEW METAR: LKPR 121200Z 24005KT", true);
  w.VlozitZpravu("no colon here", false);
  w.Show();
  w.Echatmsg.SetText("-->x");
  w.CLBchat.UserClickLine(0, mbRight);
  EXPECT_EQ(w.Echatmsg.Text(), "-->xOK-ABC: ");
  EXPECT_EQ(w.CLBchat.ItemIndex(), -1);
  w.CLBchat.UserClickLine(1, mbRight);
  EXPECT_EQ(w.Echatmsg.Text(), "-->xOK-ABC: NEW METAR: ");
  w.CLBchat.UserClickLine(2, mbRight);
  EXPECT_EQ(w.Echatmsg.Text(), "-->xOK-ABC: NEW METAR: ");
  EXPECT_EQ(ChatLines(),
            "OK-ABC: runway 24: vacated: thanks | *NEW METAR: LKPR 121200Z 24005KT | "
            "no colon here");
  EXPECT_EQ(w.CLBchat.ItemIndex(), -1);
}

TEST_F(ChatList, TheThreeSwitchesLiveInTheirBoxesAndTheMenuTicksFollow) {
  struct Case {
    TCheckBox* box;
    TMenuItem* item;
    bool atStart;
  };
  const Case cases[] = {
      {&w.CBzobrazovatmojezpravy, &w.MImsgShowMy, true},
      {&w.CBnechatvse, &w.MImsgMarkReceived, false},
      {&w.CBnechatrizene, &w.MImsgMarkControled, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item->Caption());
    EXPECT_EQ(c.box->Checked(), c.atStart);
    EXPECT_EQ(c.item->Checked(), c.atStart);
    c.item->Click();
    EXPECT_EQ(c.box->Checked(), !c.atStart);
    EXPECT_EQ(c.item->Checked(), !c.atStart);
    c.box->SetChecked(c.atStart);
    EXPECT_EQ(c.item->Checked(), c.atStart);
  }
}

}  // namespace
