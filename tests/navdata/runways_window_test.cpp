// The runway dialog on the real windows: its lists filled from the runway-end flags by the
// "Rwys" button, and read back only when the dialog is closed with OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fmain.h"
#include "mplink/mpdata.h"
#include "navdata/frunways.h"
#include "radar/views.h"
#include "rtl/guard.h"
#include "station_test_support.h"

namespace {

class RunwayDialog : public StationWindowTest {
 protected:
  TFmain1& m = *Fmain1;
  TFrwys& d = *Frwys;

  void SetUp() override { StartCase(); }

  // Flags given as four letters: arrival end 1, arrival end 2, departure end 1 and 2
  // ("A" / "a", "D" / "d" set, "-" clear).
  static void AddRunway(const std::string& designator, const char* flags = "----") {
    Rdata_draha r;
    r.Designator = designator;
    r.ArrivalEnd1 = flags[0] != '-';
    r.ArrivalEnd2 = flags[1] != '-';
    r.DepartureEnd1 = flags[2] != '-';
    r.DepartureEnd2 = flags[3] != '-';
    StationData.Runways.push_back(r);
    ++StationData.RunwayCount;
  }
  static std::string Flags(int i) {
    const Rdata_draha& r = StationData.Runways[i];
    return std::string() + (r.ArrivalEnd1 ? 'A' : '-') + (r.ArrivalEnd2 ? 'a' : '-') +
           (r.DepartureEnd1 ? 'D' : '-') + (r.DepartureEnd2 ? 'd' : '-');
  }
  // The "Rwys" button as the controller clicks it, through the event guard.
  void ClickRwys() {
    GuardedCall([this] { m.BviewO1.Click(); });
  }
  // No runways and the radar not marked: every case of a table starts here, as the dialog
  // builds its lists afresh at every showing.
  static void StartCase() {
    StationData = Rdata_letiste{};
    RadarDirty = false;
  }
  // Closes the dialog with its close box rather than the button.
  static void CloseBox(const ModalRequest& r) { r.form->Close(); }
};

TEST_F(RunwayDialog, ListsHoldEachRunwayEndThenItsOppositeTickedFromTheFlags) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> runways;
    const char* arrivals;
    const char* departures;
  };
  const Case cases[] = {
      {{}, "", ""},
      {{{"06x", "----"}}, "06x 24x", "06x 24x"},
      // As the start-up leaves the first runway: its second end in use both ways.
      {{{"06x", "-a-d"}, {"13x", "----"}}, "06x *24x 13x 31x", "06x *24x 13x 31x"},
      {{{"24L", "A--d"}, {"12R", "-aD-"}}, "*24L 06R 12R *30L", "24L *06R *12R 30L"},
  };
  for (const Case& c : cases) {
    StartCase();
    for (const auto& [designator, flags] : c.runways) AddRunway(designator, flags);
    std::string shownArrivals, shownDepartures;
    TControl* focused = nullptr;
    modal.ExpectForm(&d, mrNone, [&](const ModalRequest& r) {
      shownArrivals = CheckedLines(d.CLBarrivals, " ");
      shownDepartures = CheckedLines(d.CLBdepartures, " ");
      focused = d.FocusedControl();
      CloseBox(r);
    });
    ClickRwys();
    EXPECT_EQ(shownArrivals, c.arrivals);
    EXPECT_EQ(shownDepartures, c.departures);
    EXPECT_EQ(focused, &d.CLBarrivals) << c.arrivals;
  }
  EXPECT_EQ(modal.Pending(), 0u);
}

TEST_F(RunwayDialog, OkTakesTheTicksTheCloseBoxDropsThemBothMarkTheRadar) {
  struct Case {
    const char* what;
    bool ok;
    const char* first;  // flags of runway 0 afterwards
    const char* second;
  };
  const Case cases[] = {
      {"OK", true, "A-D-", "-a-d"},
      {"close box", false, "-a-d", "----"},
  };
  for (const Case& c : cases) {
    StartCase();
    AddRunway("06x", "-a-d");
    AddRunway("13x");
    modal.ExpectForm(&d, c.ok ? mrOk : mrNone, [&](const ModalRequest& r) {
      // 06x for arrivals and departures; the start-up's 24x unticked; 31x both ways.
      d.CLBarrivals.SetChecked(0, true);
      d.CLBarrivals.SetChecked(1, false);
      d.CLBdepartures.SetChecked(0, true);
      d.CLBdepartures.SetChecked(1, false);
      d.CLBarrivals.SetChecked(3, true);
      d.CLBdepartures.SetChecked(3, true);
      if (c.ok) {
        d.Button1.Click();
      } else {
        CloseBox(r);
      }
    });
    ClickRwys();
    EXPECT_EQ(Flags(0), c.first) << c.what;
    EXPECT_EQ(Flags(1), c.second) << c.what;
    EXPECT_TRUE(RadarDirty) << c.what;
  }
  EXPECT_EQ(modal.Pending(), 0u);
  EXPECT_TRUE(modal.Opened(ModalRequest::ErrorDialog).empty());
}

TEST_F(RunwayDialog, WithoutRunwaysOkChangesNothingButStillMarksTheRadar) {
  modal.ExpectForm(&d, mrOk);
  ClickRwys();
  EXPECT_EQ(StationData.RunwayCount, 0);
  EXPECT_EQ(d.CLBarrivals.Count(), 0);
  EXPECT_TRUE(RadarDirty);
}

TEST_F(RunwayDialog, TheNextShowingRebuildsTheListsFromTheFlags) {
  AddRunway("06x", "-a-d");
  modal.ExpectForm(&d, mrNone, [&](const ModalRequest& r) {
    d.CLBarrivals.SetChecked(0, true);
    d.CLBarrivals.Add("junk");
    CloseBox(r);
  });
  std::string second;
  modal.ExpectForm(&d, mrOk,
                   [&](const ModalRequest&) { second = CheckedLines(d.CLBarrivals, " "); });
  ClickRwys();
  ClickRwys();
  EXPECT_EQ(second, "06x *24x");
  EXPECT_EQ(Flags(0), "-a-d");
}

TEST_F(RunwayDialog, SeparationBoxTakesEffectHoweverTheDialogCloses) {
  EXPECT_EQ(d.CBseparation.Caption(), "Show separation violation");
  EXPECT_TRUE(d.CBseparation.Checked());
  modal.ExpectForm(&d, mrNone, [&](const ModalRequest& r) {
    d.CBseparation.SetChecked(false);
    CloseBox(r);
  });
  ClickRwys();
  EXPECT_FALSE(d.CBseparation.Checked());
  modal.ExpectForm(&d, mrOk, [&](const ModalRequest&) { d.CBseparation.SetChecked(true); });
  ClickRwys();
  EXPECT_TRUE(d.CBseparation.Checked());
}

TEST_F(RunwayDialog, ADesignatorThatDoesNotConvertEndsTheHandlerBeforeTheDialog) {
  AddRunway("06x", "-a-d");
  AddRunway("H1x", "A---");
  AddRunway("13x");
  modal.ExpectError();
  ClickRwys();
  const auto errors = modal.Opened(ModalRequest::ErrorDialog);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, "\"H1\" is an invalid integer");
  EXPECT_TRUE(modal.Opened(ModalRequest::Form).empty());
  // Filled up to the designator that failed.
  EXPECT_EQ(CheckedLines(d.CLBarrivals, " "), "06x *24x *H1x");
  EXPECT_EQ(CheckedLines(d.CLBdepartures, " "), "06x *24x H1x");
  EXPECT_EQ(Flags(0), "-a-d");
  EXPECT_EQ(Flags(1), "A---");
  EXPECT_FALSE(RadarDirty);
}

TEST_F(RunwayDialog, ControlsStandWhereTheyBelong) {
  struct Place {
    TControl* control;
    int left, top, width, height;
  } places[] = {
      {&d.CLBarrivals, 8, 28, 120, 200},
      {&d.CLBdepartures, 147, 28, 120, 200},
  };
  for (const Place& p : places) {
    EXPECT_EQ(p.control->Left(), p.left);
    EXPECT_EQ(p.control->Top(), p.top);
    EXPECT_EQ(p.control->Width(), p.width);
    EXPECT_EQ(p.control->Height(), p.height);
  }
  EXPECT_EQ(d.Label1.Caption(), "Arrivals");
  EXPECT_EQ(d.Label2.Caption(), "Departures");
  EXPECT_EQ(d.Button1.Caption(), "OK");
  EXPECT_EQ(d.Button1.ModalResult(), mrOk);
  EXPECT_FALSE(d.CLBarrivals.Sorted());
  EXPECT_FALSE(d.CLBdepartures.Sorted());
  EXPECT_EQ(m.BviewO1.Caption(), "Rwys");
}

}  // namespace
