// The housekeeping tick and the pilots list of the real main window.
#include <string>

#include "main_window_fixture.h"

namespace {

using Pilots = MainWindowTest;

TEST_F(Pilots, SilentAircraftLeaveAfterMoreThanTwentySeconds) {
  struct Case {
    const char* what;
    uint32_t heard, now;
    bool stays;
  };
  // An entry stays at exactly 20.00 s of silence and goes at 20.01 s; the elapsed time counts
  // across midnight, so 23:59:55 to 00:00:15 is 2000 hundredths and the entry still stays.
  const Case cases[] = {
      {"20.00 s", Stamp(12, 0, 0, 0), Stamp(12, 0, 20, 0), true},
      {"20.01 s", Stamp(12, 0, 0, 0), Stamp(12, 0, 20, 1), false},
      {"5 s before midnight, at 00:00:10", Stamp(23, 59, 55, 0), Stamp(0, 0, 10, 0), true},
      {"5 s before midnight, at 00:00:15", Stamp(23, 59, 55, 0), Stamp(0, 0, 15, 0), true},
      {"5 s before midnight, at 00:00:15.01", Stamp(23, 59, 55, 0), Stamp(0, 0, 15, 1), false},
  };
  for (const Case& c : cases) {
    ClearTable();
    w.CLBpilots.Clear();
    // The first tick runs at the time the entry was heard, so the entry is listed before the
    // timeout is tried.
    SetTestClock(c.heard);
    AddAircraft("OK-ABC", c.heard);
    Tick();
    ASSERT_EQ(Lines(), "OK-ABC") << c.what;
    SetTestClock(c.now);
    Tick();
    EXPECT_EQ(TableCallsigns(), c.stays ? "OK-ABC" : "") << c.what;
    EXPECT_EQ(Lines(), c.stays ? "OK-ABC" : "") << c.what;
    // The counter shows the number of table entries.
    EXPECT_EQ(w.EpocetPilotu.Text(), c.stays ? "1" : "0") << c.what;
  }
}

TEST_F(Pilots, AllStaleEntriesLeaveInOneTickAndTheRestCloseUp) {
  struct Case {
    const char* callsigns;
    const char* stale;  // one letter per entry: s stale, - fresh
    const char* left;
  };
  // At 12:00:30 the stale entries are 30 s old and the fresh ones 5 s; every stale one goes in a
  // single tick, wherever it sits, and the rest keep their order in both the table and the list.
  const Case cases[] = {
      {"A B C", "ss-", "C"},
      {"A B C D E", "s-ss-", "B E"},
      {"A B C", "--s", "A B"},
      {"A B C", "sss", ""},
  };
  for (const Case& c : cases) {
    ClearTable();
    w.CLBpilots.Clear();
    SetTestClock(Stamp(12, 0, 30, 0));
    std::string callsigns = c.callsigns;
    // Each callsign is one letter, so every second character is a name, and n indexes the stale
    // pattern.
    for (std::size_t i = 0, n = 0; i < callsigns.size(); i += 2, ++n) {
      AddAircraft(callsigns.substr(i, 1),
                  c.stale[n] == 's' ? Stamp(12, 0, 0, 0) : Stamp(12, 0, 25, 0));
    }
    Tick();
    EXPECT_EQ(TableCallsigns(), c.left) << c.callsigns << " " << c.stale;
    EXPECT_EQ(Lines(), c.left) << c.callsigns << " " << c.stale;
    EXPECT_EQ(w.EpocetPilotu.Text(), std::to_string(AircraftCount));
  }
}

TEST_F(Pilots, ChecksStayWithTheirPilotsWhenOthersLeave) {
  AddAircraft("A", Stamp(12, 0, 0, 0));
  AddAircraft("B", Stamp(12, 0, 10, 0));
  AddAircraft("C", Stamp(12, 0, 10, 0));
  // At 12:00:10 all three are listed; at 12:00:25 A is 25 s old and goes, while B and C, at 15 s,
  // stay.
  SetTestClock(Stamp(12, 0, 10, 0));
  Tick();
  w.CLBpilots.SetChecked(2, true);  // C under control
  w.CLBpilots.SetItemIndex(1);      // B selected
  SetTestClock(Stamp(12, 0, 25, 0));
  Tick();
  // The check and the selection moved with their callsigns when A's line went and the lines below
  // it shifted up.
  EXPECT_EQ(Lines(), ">B *C");
}

TEST_F(Pilots, StaleEntryWithoutALineRebuildsTheWholeListUnchecked) {
  AddAircraft("A", Stamp(12, 0, 0, 0));
  AddAircraft("B", Stamp(12, 0, 10, 0));
  SetTestClock(Stamp(12, 0, 10, 0));
  Tick();
  w.CLBpilots.SetChecked(1, true);
  // A stale entry whose line is missing makes the tick clear the list and list the table again:
  // B's check is lost, and the line with no entry goes as well.
  w.CLBpilots.Delete(0);  // A lost its line
  w.CLBpilots.Add("GHOST");
  SetTestClock(Stamp(12, 0, 25, 0));
  Tick();
  EXPECT_EQ(TableCallsigns(), "B");
  EXPECT_EQ(Lines(), "B");
}

TEST_F(Pilots, CounterClickEmptiesTheListAndTheNextTickListsEveryoneUnchecked) {
  for (const char* c : {"XY1", "XY2", "XY3"}) AddAircraft(c, Stamp(12, 0, 0, 0));
  Tick();
  for (int i = 0; i < 3; ++i) w.CLBpilots.SetChecked(i, true);
  ASSERT_EQ(Lines(), "*XY1 *XY2 *XY3");
  // The click empties the list only; the table keeps its three entries, and the next tick lists
  // them again without their checks.
  w.EpocetPilotuClick(&w.EpocetPilotu);
  EXPECT_EQ(w.CLBpilots.Count(), 0);
  Tick();
  EXPECT_EQ(Lines(), "XY1 XY2 XY3");
  EXPECT_EQ(w.EpocetPilotu.Text(), "3");
}

TEST_F(Pilots, ListIsSortedWithoutRegardToCaseOneLinePerCallsign) {
  AddAircraft("OK-B", Stamp(12, 0, 0, 0));
  Tick();
  w.CLBpilots.SetChecked(0, true);
  w.CLBpilots.SetItemIndex(0);
  AddAircraft("mike", Stamp(12, 0, 0, 0));
  AddAircraft("ABC", Stamp(12, 0, 0, 0));
  AddAircraft("abc", Stamp(12, 0, 0, 0));
  AddAircraft("Zulu", Stamp(12, 0, 0, 0));
  // ABC and abc differ only in case and share one line, which keeps the text of the first; the
  // counter still counts all five entries.
  Tick();
  // New lines at their places; the check and the selection stayed with OK-B.
  EXPECT_EQ(Lines(), "ABC mike >*OK-B Zulu");
  EXPECT_EQ(w.EpocetPilotu.Text(), "5");

  // ABC falls silent while abc goes on: the shared line goes and comes back for abc.
  for (int32_t i = 0; i < AircraftCount; ++i) {
    // Every entry except ABC is renewed to 12:00:15, so at 12:00:30 only ABC is past 20 s.
    if (AircraftTable[i].Callsign != "ABC") AircraftTable[i].LastUpdate = Stamp(12, 0, 15, 0);
  }
  // The shared line is checked to show that it leaves with ABC; it comes back for abc unchecked.
  w.CLBpilots.SetChecked(0, true);
  SetTestClock(Stamp(12, 0, 30, 0));
  Tick();
  // abc moved up in the table when ABC left, while the list stays sorted.
  EXPECT_EQ(TableCallsigns(), "OK-B mike abc Zulu");
  EXPECT_EQ(Lines(), "abc mike >*OK-B Zulu");
}

TEST_F(Pilots, SelectedPilotsDetailsInTheirFormats) {
  aircraft& a = AddAircraft("OK-ABC", Stamp(12, 0, 0, 0));
  a.Lon = -0.5;
  a.Lat = 50.1;
  a.Alt = 812.4;
  a.Heading = 359.96;
  a.Model = "c172p";
  AddAircraft("OK-XYZ", Stamp(12, 0, 0, 0)).Model = "b1900d";
  // The details are filled only by a tick after a line has been selected.
  Tick();
  EXPECT_EQ(Details(), "-- -- -- -- --");  // nothing selected yet
  w.CLBpilots.SetItemIndex(0);
  Tick();
  // Longitude and latitude show six decimals and altitude a whole number (812.4 gives 812);
  // heading shows one decimal, so 359.96 rounds to 360.0.
  EXPECT_EQ(Details(), "-0.500000 50.100000 812 360.0 c172p");
  w.CLBpilots.SetItemIndex(1);
  Tick();
  // An entry whose position was never set shows zeros in the same formats.
  EXPECT_EQ(Details(), "0.000000 0.000000 0 0.0 b1900d");
}

TEST_F(Pilots, SelectedLineWithoutAnAircraftShowsDashes) {
  AddAircraft("OK-ABC", Stamp(12, 0, 0, 0)).Model = "c172p";
  Tick();
  w.CLBpilots.SetItemIndex(0);
  Tick();
  ASSERT_EQ(w.LletadloTyp.Caption(), "c172p");
  // The line's text is compared exactly, after its blanks are trimmed.
  w.CLBpilots.Add(" OK-ABC ");
  w.CLBpilots.SetItemIndex(w.CLBpilots.IndexOf(" OK-ABC "));
  // The details are refreshed directly here, not by a tick.
  w.ShowSelectedAircraft();
  EXPECT_EQ(w.LletadloTyp.Caption(), "c172p");
  w.CLBpilots.Add("nobody");
  w.CLBpilots.SetItemIndex(w.CLBpilots.IndexOf("nobody"));
  // A line that names no entry in use turns every detail into dashes.
  w.ShowSelectedAircraft();
  EXPECT_EQ(Details(), "-- -- -- -- --");
}

TEST_F(Pilots, SelectedPilotTimingOutLeavesNothingSelected) {
  AddAircraft("A", Stamp(12, 0, 10, 0));
  AddAircraft("B", Stamp(12, 0, 0, 0)).Model = "c172p";
  SetTestClock(Stamp(12, 0, 10, 0));
  Tick();
  w.CLBpilots.SetItemIndex(1);
  Tick();
  ASSERT_EQ(w.LletadloTyp.Caption(), "c172p");
  // At 12:00:25 B is 25 s old and is removed; the selection does not pass to A, and the details go
  // back to dashes.
  SetTestClock(Stamp(12, 0, 25, 0));
  Tick();
  EXPECT_EQ(Lines(), "A");
  EXPECT_EQ(w.CLBpilots.ItemIndex(), -1);
  EXPECT_EQ(Details(), "-- -- -- -- --");
}

TEST_F(Pilots, NoneClearsTheSelectionAndTheDetailsFollowAtTheNextTick) {
  w.Bpilot_zadny.Click();  // an empty list is left alone
  EXPECT_EQ(w.CLBpilots.Count(), 0);
  AddAircraft("A", Stamp(12, 0, 0, 0)).Model = "c172p";
  AddAircraft("B", Stamp(12, 0, 0, 0));
  Tick();
  w.CLBpilots.SetItemIndex(0);
  Tick();
  ASSERT_EQ(w.LletadloTyp.Caption(), "c172p");
  // None only clears the selection; the lines stay, and the details change only at the next tick.
  w.Bpilot_zadny.Click();
  EXPECT_EQ(w.CLBpilots.ItemIndex(), -1);
  EXPECT_EQ(Lines(), "A B");
  Tick();
  EXPECT_EQ(Details(), "-- -- -- -- --");
}

TEST_F(Pilots, DoubleClickAddressesThePilotAndKeepsTheSelection) {
  for (const char* c : {"AAA", "XY1", "XY2"}) AddAircraft(c, Stamp(12, 0, 0, 0));
  Tick();
  w.CLBpilots.UserClickLine(0);
  ASSERT_EQ(Lines(), ">AAA XY1 XY2");

  // A double click checks the line and appends its callsign and ": " to the chat edit; the
  // selection stays on AAA.
  w.CLBpilots.UserDoubleClickLine(1);
  EXPECT_EQ(w.Echatmsg.Text(), "-->XY1: ");
  EXPECT_EQ(Lines(), ">AAA *XY1 XY2");
  w.CLBpilots.UserDoubleClickLine(2);
  // Each further address goes after the text already in the edit.
  EXPECT_EQ(w.Echatmsg.Text(), "-->XY1: XY2: ");
  EXPECT_EQ(Lines(), ">AAA *XY1 *XY2");
  // The caret waits after the text for the message.
  EXPECT_EQ(w.Echatmsg.SelStart(), static_cast<int>(w.Echatmsg.Text().size()));
  EXPECT_EQ(w.Echatmsg.SelLength(), 0);

  // A second double click releases the pilot and addresses him again.
  w.CLBpilots.UserDoubleClickLine(1);
  EXPECT_EQ(w.Echatmsg.Text(), "-->XY1: XY2: XY1: ");
  EXPECT_EQ(Lines(), ">AAA XY1 *XY2");
}

TEST_F(Pilots, DoubleClickWithNothingSelectedBeforeLeavesNothingSelected) {
  for (const char* c : {"XY1", "XY2"}) AddAircraft(c, Stamp(12, 0, 0, 0));
  Tick();
  w.Echatmsg.SetText("QNH 1013 ");
  // With nothing selected beforehand, the double click leaves nothing selected, and the address
  // goes after the text typed so far.
  w.CLBpilots.UserDoubleClickLine(1);
  EXPECT_EQ(w.Echatmsg.Text(), "QNH 1013 XY2: ");
  EXPECT_EQ(Lines(), "XY1 *XY2");
}

TEST_F(Pilots, CheckClickKeepsTheSelection) {
  for (const char* c : {"AAA", "XY1", "XY2"}) AddAircraft(c, Stamp(12, 0, 0, 0));
  Tick();
  // A click on a check box only toggles that check.
  w.CLBpilots.UserClickCheck(2);  // nothing selected: nothing selected afterwards
  EXPECT_EQ(Lines(), "AAA XY1 *XY2");
  w.CLBpilots.UserClickLine(0);
  w.CLBpilots.UserClickCheck(1);
  EXPECT_EQ(Lines(), ">AAA *XY1 *XY2");
  // A second click on the same check box clears it again.
  w.CLBpilots.UserClickCheck(2);
  EXPECT_EQ(Lines(), ">AAA *XY1 XY2");
  // A plain click on a line's text still selects it.
  w.CLBpilots.UserClickLine(2);
  EXPECT_EQ(Lines(), "AAA *XY1 >XY2");
  // Neither line clicks nor check clicks touch the chat edit.
  EXPECT_EQ(w.Echatmsg.Text(), "");
}

TEST_F(Pilots, ReleaseAfterTheRememberedLineWasRemovedSelectsNothing) {
  for (const char* c : {"A", "B", "C"}) AddAircraft(c, Stamp(12, 0, 0, 0));
  // A is renewed to 12:00:20, so at 12:00:30 it alone is within 20 s; B and C are then 30 s old.
  AircraftTable[0].LastUpdate = Stamp(12, 0, 20, 0);
  SetTestClock(Stamp(12, 0, 20, 0));
  Tick();
  w.CLBpilots.SetItemIndex(2);
  // Press on C's check box; the tick between press and release removes B and C.
  w.CLBpilotsMouseDown(&w.CLBpilots, mbLeft, 0, 0, 0);
  w.CLBpilotsClickCheck(&w.CLBpilots);
  SetTestClock(Stamp(12, 0, 30, 0));
  Tick();
  ASSERT_EQ(w.CLBpilots.Count(), 1);
  // The release comes after C's line, the one remembered at the press, has gone, so no line is
  // selected and the check-click flag is reset.
  w.CLBpilotsMouseUp(&w.CLBpilots, mbLeft, 0, 0, 0);
  EXPECT_EQ(Lines(), "A");
  EXPECT_FALSE(PilotCheckClicked);
}

TEST_F(Pilots, ACheckClickDoesNotSelectItsLineWhenTheSelectedLineTimedOutMeanwhile) {
  for (const char* c : {"A", "B", "C"}) AddAircraft(c, Stamp(12, 0, 0, 0));
  // A and B are renewed, so at 12:00:30 only C is stale.
  AircraftTable[0].LastUpdate = Stamp(12, 0, 20, 0);
  AircraftTable[1].LastUpdate = Stamp(12, 0, 20, 0);
  SetTestClock(Stamp(12, 0, 20, 0));
  Tick();
  w.CLBpilots.SetItemIndex(2);  // C is selected
  // A press on A's check box selects A; the tick before the release removes C.
  w.CLBpilotsMouseDown(&w.CLBpilots, mbLeft, 0, 0, 0);
  // The press moves the selection to A, the line under it.
  w.CLBpilots.SetItemIndex(0);
  w.CLBpilotsClickCheck(&w.CLBpilots);
  SetTestClock(Stamp(12, 0, 30, 0));
  Tick();
  ASSERT_EQ(w.CLBpilots.Count(), 2);
  w.CLBpilotsMouseUp(&w.CLBpilots, mbLeft, 0, 0, 0);
  // The release goes back to the line remembered at the press, C; because C's line is gone,
  // nothing is selected and A is not.
  EXPECT_EQ(w.CLBpilots.ItemIndex(), -1);
}

}  // namespace
