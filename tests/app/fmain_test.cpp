// The main window's layout, menus, about box, layer boxes, preset saving and window closing.
#include "app/fmain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/about.h"
#include "app/fairport.h"
#include "fgcom/ffgcomm.h"
#include "messaging/chatarchiv.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "navdata/frunways.h"
#include "radar/views.h"
#include "station_test_support.h"
#include "weather/fatis.h"

namespace {

class MainWindow : public StationTest {
 protected:
  // m is a reference to the program's main form, not a copy.
  TFmain1& m = *Fmain1;
};

// Covers the seven forms of the program. Fmain1 must also be the application's main form and must
// preview keys before its controls do.
TEST_F(MainWindow, TheSevenWindowsWithTheirCaptionsAndSizes) {
  struct Window {
    TForm* form;
    const char* caption;
    int width, height;
  } windows[] = {
      {Fmain1, "Radar", 960, 557},
      {Frwys, "Runways", 275, 275},
      {Fairportsel, "Select airport", 317, 390},
      {Farchiv, "Chat Archive", 400, 302},
      {Fabout, "About", 336, 180},
      {Ffgcom, "FGcom settings", 283, 225},
      {Fatis1, "Compose messages", 400, 319},
  };
  // ASSERT_NE stops at a null form, so the caption and size checks after it never dereference
  // null.
  for (const auto& w : windows) {
    SCOPED_TRACE(w.caption);
    ASSERT_NE(w.form, nullptr);
    EXPECT_EQ(w.form->Caption(), w.caption);
    EXPECT_EQ(w.form->ClientWidth(), w.width);
    EXPECT_EQ(w.form->ClientHeight(), w.height);
  }
  EXPECT_EQ(Application.MainForm(), Fmain1);
  EXPECT_TRUE(Fmain1->KeyPreview());
  // The FGCom settings dialog's Ecoma edit starts with "910.000".
  EXPECT_EQ(Ffgcom->Ecoma.Text(), "910.000");
}

// Checks fixed pixel places in the top bar. Only the ends of each button run are listed (Bview1
// and Bview5, BviewL and BviewO), not the buttons between them.
TEST_F(MainWindow, TopBarControlsStandWhereTheyBelong) {
  struct Place {
    TControl* control;
    const char* caption;
    int left, top, width, height;
  } places[] = {
      {&m.Bview1, "1", 8, 1, 32, 25},
      {&m.Bview5, "5", 136, 1, 32, 25},
      {&m.CBshowcircles, "Dist", 168, 3, 47, 22},
      {&m.BviewPlus, "+", 216, 1, 32, 25},
      {&m.BviewMinus, "-", 248, 1, 32, 25},
      {&m.BviewL, "L", 296, 1, 20, 25},
      {&m.BviewO, "0", 392, 1, 20, 25},
      {&m.CBostatniletiste, "OA", 488, 4, 41, 22},
      {&m.CBnav, "NAV", 538, 4, 48, 22},
      {&m.CBmarker, "M", 586, 4, 34, 22},
      {&m.CBfix, "FIX", 621, 4, 43, 22},
      {&m.CBfiximp, "i", 664, 4, 27, 22},
  };
  for (const auto& p : places) {
    SCOPED_TRACE(p.caption);
    EXPECT_EQ(p.control->Left(), p.left);
    EXPECT_EQ(p.control->Top(), p.top);
    EXPECT_EQ(p.control->Width(), p.width);
    EXPECT_EQ(p.control->Height(), p.height);
  }
  // "Rwys" between "0" and "OA"; "S" at the right end, anchored there.
  EXPECT_GE(m.BviewO1.Left(), 412);
  EXPECT_LE(m.BviewO1.Left() + m.BviewO1.Width(), 488);
  EXPECT_EQ(m.BviewO1.Caption(), "Rwys");
  EXPECT_EQ(m.Bsave.Caption(), "S");
  EXPECT_EQ(m.Bsave.Width(), 20);
  EXPECT_EQ(m.Bsave.Height(), 25);
  // Anchored top and right, Bsave keeps its distance from the right edge when the window grows;
  // the resize test checks this as 1160 - 24.
  EXPECT_EQ(m.Bsave.Anchors(), akTop | akRight);
  // The five aircraft boxes are anchored bottom and right, so a larger window moves them by its
  // growth in both directions (834 + 200 in the resize test).
  for (TControl* c : {static_cast<TControl*>(&m.CBactype), static_cast<TControl*>(&m.CBacspd),
                      static_cast<TControl*>(&m.CBachdg), static_cast<TControl*>(&m.CBselcross),
                      static_cast<TControl*>(&m.CBtrails)})
    EXPECT_EQ(c->Anchors(), akBottom | akRight);
  EXPECT_EQ(m.CBactype.Left(), 834);
  EXPECT_EQ(m.CBacspd.Left(), 868);
  EXPECT_EQ(m.CBachdg.Left(), 909);
  EXPECT_EQ(m.CBselcross.Top(), 432);
  EXPECT_EQ(m.CBtrails.Top(), 449);
  EXPECT_EQ(m.PSrozdeleni.Position(), 370);
  EXPECT_FALSE(m.Button3.Visible());
  EXPECT_FALSE(m.CBunmute.Enabled());
  EXPECT_FALSE(m.EpacketTX.Enabled());
  EXPECT_EQ(m.EpacketTX.Text(), "0");
  EXPECT_EQ(m.EpacketRX.Text(), "0");
  // The pilot counter reads "--" only until the housekeeping timer first ticks.
  EXPECT_TRUE(m.TseznamLetadel.Enabled());
  // The housekeeping timer ticks every 1000 ms.
  EXPECT_EQ(m.TseznamLetadel.Interval(), 1000u);
  EXPECT_TRUE(m.EpocetPilotu.ReadOnly());
  EXPECT_TRUE(m.CBnechatrizene.Checked());
  EXPECT_FALSE(m.CBnechatvse.Checked());
  EXPECT_TRUE(m.CBzobrazovatmojezpravy.Checked());
}

TEST_F(MainWindow, MenusCarryEveryItemCaption) {
  // Collects captions in the given order, so one comparison checks a whole menu, separators
  // included.
  auto captions = [](std::initializer_list<const TMenuItem*> items) {
    std::vector<std::string> out;
    for (const TMenuItem* i : items) out.push_back(i->Caption());
    return out;
  };
  EXPECT_EQ(
      captions(
          {&m.MenuItem1, &m.MenuItem3, &m.MenuItem4, &m.MenuItem6, &m.MenuItem5, &m.MenuItem8}),
      (std::vector<std::string>{"System", "Radar", "Aircrafts", "Messages", "FGcom", "Metar"}));
  EXPECT_EQ(captions({&m.MIquit, &m.MenuItem2, &m.MIabout}),
            (std::vector<std::string>{"Quit", "-------------------", "About..."}));
  EXPECT_EQ(captions({&m.MIzoom1, &m.MIzoom2, &m.MIzoom3, &m.MIzoom4, &m.MIzoom5}),
            (std::vector<std::string>{"Zoom 1 (F1)", "Zoom 2 (F2)", "Zoom 3 (F3)", "Zoom 4 (F4)",
                                      "Zoom 5 (F5)"}));
  EXPECT_EQ(
      captions({&m.MImsgShowMy, &m.MImsgMarkReceived, &m.MImsgMarkControled, &m.MImsgMarkAll,
                &m.MImsgUnmarkAll, &m.MenuItem7, &m.MImsgArchive, &m.MImsgRepeatAll,
                &m.MImsgReloadShortcuts, &m.MenuItem13, &m.MImsgCompose, &m.MImsgAtism,
                &m.MImsgAtisi, &m.MImsgMetarf, &m.MImsgMetarw}),
      (std::vector<std::string>{
          "Show my messages", "Mark all received messages", "Mark controled aircraft messages",
          "Mark all messages (F9)", "Unmark all messages (F11)", "--------------------",
          "Show/hide archive", "Repeat all messages", "Reload abbreviations",
          "--------------------", "Compose ATIS message", "Insert ATIS metar (atism)",
          "Insert ATIS info (atisi)", "Insert METAR full (metarf)", "Insert METAR wind (metarw)"}));
  EXPECT_EQ(captions({&m.MIfgcomSettings}), (std::vector<std::string>{"Freq. settings..."}));
  EXPECT_EQ(
      captions({&m.MImetarOnoff, &m.MImetarGet, &m.MenuItem12, &m.MImetarMetar, &m.MImetarView,
                &m.MImetarAtis, &m.MImetarWind}),
      (std::vector<std::string>{"Get metar info on/off", "Get metar info now",
                                "-------------------", "Show last metar...", "Show weather info...",
                                "Insert ATIS into message", "Insert wind into message"}));
  // The mirrors of the three chat switches start as their boxes do.
  EXPECT_TRUE(m.MImsgShowMy.Checked());
  EXPECT_FALSE(m.MImsgMarkReceived.Checked());
  EXPECT_TRUE(m.MImsgMarkControled.Checked());
  EXPECT_EQ(
      captions(
          {&m.MPpilotMIrepeat, &m.MPpilotMIseparator, &m.MPpilotMIdisable, &m.MPpilotMIenable}),
      (std::vector<std::string>{"Repeat message", "---------", "Disable chat", "Enable chat"}));
}

TEST_F(MainWindow, AboutShowsTheAboutBoxModallyWithItsFiveLabels) {
  ModalScript script;
  bool mainBlocked = false;
  // The callback runs while MIabout.Click is still inside the box's modal loop; closing the box
  // ends that loop so Click can return.
  script.ExpectForm(Fabout, mrNone, [&](const ModalRequest&) {
    mainBlocked = Fabout->IsModal() && Fabout->Visible();
    Fabout->Close();
  });
  m.MIabout.Click();
  EXPECT_TRUE(script.Unexpected().empty());
  // Pending 0 means the expected modal form did open and its callback was consumed.
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_TRUE(mainBlocked);
  EXPECT_FALSE(Fabout->Visible());
  // Closing the about box must hide it without ending the application.
  EXPECT_FALSE(Application.Terminated());

  struct Label {
    const TLabel* label;
    int left, top;
  } labels[] = {{&Fabout->Label1, 24, 16},
                {&Fabout->Label2, 24, 56},
                {&Fabout->Label3, 96, 80},
                {&Fabout->Label4, 96, 104},
                {&Fabout->Label5, 168, 153}};
  for (const auto& l : labels) {
    EXPECT_EQ(l.label->Left(), l.left);
    EXPECT_EQ(l.label->Top(), l.top);
    EXPECT_FALSE(l.label->Caption().empty());
  }
  EXPECT_EQ(Fabout->Label1.Caption(), "Radar software for FlightGear flight simulator");
  EXPECT_EQ(Fabout->Label5.Caption(), "Version: 3.03 (Nov 2011)");
}

TEST_F(MainWindow, ClosingAnyOtherWindowOnlyHidesIt) {
  // Every form except the main one is shown and then closed. RunMainLoopFor(20) lets GTK handle
  // each show and hide before Visible is read.
  for (TForm* form : std::vector<TForm*>{Frwys, Fairportsel, Farchiv, Fabout, Ffgcom, Fatis1}) {
    SCOPED_TRACE(form->Caption());
    form->Show();
    RunMainLoopFor(20);
    EXPECT_TRUE(form->Visible());
    form->Close();
    RunMainLoopFor(20);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(Application.Terminated());
  }
}

// Each of the six layer boxes, ticked and then unticked, must set RadarDirty. Only ShowRings and
// ShowFixes of the current preset are compared to show it is left unchanged.
TEST_F(MainWindow, EachLayerBoxOnlyRaisesRadarDirty) {
  TCheckBox* boxes[] = {&m.CBshowcircles, &m.CBostatniletiste, &m.CBnav, &m.CBmarker,
                        &m.CBfix,         &m.CBfiximp};
  for (TCheckBox* box : boxes) {
    SCOPED_TRACE(box->Caption());
    for (bool state : {true, false}) {
      // Cleared for each state, so each change has to raise the flag by itself.
      RadarDirty = false;
      // A copy of the current preset taken before the change, for comparison afterwards.
      const view before = Views[CurrentView];
      box->SetChecked(state);
      EXPECT_TRUE(RadarDirty);
      // The preset hears of it only at the next switch.
      EXPECT_EQ(Views[CurrentView].ShowRings, before.ShowRings);
      EXPECT_EQ(Views[CurrentView].ShowFixes, before.ShowFixes);
    }
  }
}

TEST_F(MainWindow, ResizingTheRadarRaisesRadarDirty) {
  m.Show();
  // Sizes are read only after the image is shown, since before that it has no allocated size.
  ASSERT_TRUE(WaitUntilShown(m.Iradar));
  RadarDirty = false;
  const int before = m.Iradar.Height();
  // Moving the splitter from 370 to 300 changes the image's height; the loop then waits up to 1000
  // ms for the resize to raise RadarDirty.
  m.PSrozdeleni.SetPosition(300);
  RunMainLoopUntil([] { return RadarDirty; }, 1000);
  EXPECT_TRUE(RadarDirty);
  EXPECT_NE(m.Iradar.Height(), before);
}

TEST_F(MainWindow, TheRadarImageTakesTheRoomOfALargerWindow) {
  m.Show();
  ASSERT_TRUE(WaitUntilShown(m.Iradar));
  const int radarWidth = m.Iradar.Width(), radarHeight = m.Iradar.Height();
  const int pilotsHeight = m.CLBpilots.Height(), chatHeight = m.CLBchat.Height();
  // Grows the client area by 200 x 100 from 960 x 557. The radar image takes all of it, the chat
  // list keeps its height, the pilot list gains 100, bottom-right boxes move by 200 and 100,
  // Echatmsg moves down 100, and Lnickname stays at left 8.
  m.SetClientSize(1160, 657);
  // GTK may allocate the new size in more than one pass under load: wait for the last.
  RunMainLoopUntil(
      [&] {
        return m.Iradar.Width() == radarWidth + 200 && m.Iradar.Height() == radarHeight + 100 &&
               m.CLBchat.Height() == chatHeight;
      },
      2000);
  EXPECT_EQ(m.Iradar.Width(), radarWidth + 200);
  EXPECT_EQ(m.Iradar.Height(), radarHeight + 100);
  EXPECT_EQ(m.CLBchat.Height(), chatHeight);
  EXPECT_EQ(m.CLBpilots.Height(), pilotsHeight + 100);
  EXPECT_EQ(m.Bsave.Left(), 1160 - 24);
  EXPECT_EQ(m.CBactype.Left(), 834 + 200);
  EXPECT_EQ(m.CBactype.Top(), 407 + 100);
  EXPECT_EQ(m.Echatmsg.Top(), 529 + 100);
  EXPECT_EQ(m.Lnickname.Left(), 8);
}

TEST_F(MainWindow, LayerBoxesAndAPresetCopyEachOther) {
  // Fields not set here keep the defaults of a freshly built view.
  view pattern;
  pattern.ShowRings = true;
  pattern.ShowOtherAirports = false;
  pattern.ShowNavaids = true;
  pattern.ShowMarkers = false;
  pattern.ShowFixes = true;
  pattern.OnlyImportantFixes = true;
  // LoadLayerBoxes copies the six switches into their boxes: rings, other airports, navaids,
  // markers, fixes, important fixes.
  m.LoadLayerBoxes(pattern);
  EXPECT_TRUE(m.CBshowcircles.Checked());
  EXPECT_FALSE(m.CBostatniletiste.Checked());
  EXPECT_TRUE(m.CBnav.Checked());
  EXPECT_FALSE(m.CBmarker.Checked());
  EXPECT_TRUE(m.CBfix.Checked());
  EXPECT_TRUE(m.CBfiximp.Checked());

  m.CBmarker.SetChecked(true);
  m.CBshowcircles.SetChecked(false);
  view stored;
  stored.PanX = 7.0;
  // StoreLayerBoxes writes only the six switch fields back. PanX, preset to 7.0 beforehand, shows
  // that the rest of the view is left alone.
  m.StoreLayerBoxes(stored);
  EXPECT_FALSE(stored.ShowRings);
  EXPECT_FALSE(stored.ShowOtherAirports);
  EXPECT_TRUE(stored.ShowNavaids);
  EXPECT_TRUE(stored.ShowMarkers);
  EXPECT_TRUE(stored.ShowFixes);
  EXPECT_TRUE(stored.OnlyImportantFixes);
  EXPECT_DOUBLE_EQ(stored.PanX, 7.0);  // only the six switches

  // Loading the state the boxes already have changes nothing, so nothing is raised.
  RadarDirty = false;
  // stored holds exactly what the boxes already show, so no box changes state.
  m.LoadLayerBoxes(stored);
  EXPECT_FALSE(RadarDirty);
}

TEST_F(MainWindow, SaveWritesThePresetFileOfTheAirport) {
  FixtureDir dir;
  StationData.Icao = "LKPR";
  // Resets the presets so the saved values are known; only preset 1's markers flag is then
  // changed.
  SetDefaultViews();
  Views[1].ShowMarkers = true;
  m.CBshowcircles.SetChecked(true);  // a box not yet stored in the preset is not saved
  m.Bsave.Click();
  ASSERT_TRUE(dir.Exists("LKPR.txt"));
  const std::string text = dir.Read("LKPR.txt");
  // rfind(prefix, 0) == 0 checks that the text starts with the prefix. Preset 1's pan and scale
  // come first, with six decimals, then three flags as T or F. Disp1dst is F even though
  // CBshowcircles was ticked.
  EXPECT_EQ(text.rfind("Disp1X=0.000000\nDisp1Y=0.000000\nDisp1scX=0.200000\nDisp1scY=0.200000\n"
                       "Disp1dst=F\nDisp1fix=F\nDisp1mkr=T\n",
                       0),
            0u)
      << text;
  // An airport code that makes no valid file name is skipped without a message.
  ModalScript script;
  // A code with slashes names a path through directories that do not exist; the click must open no
  // modal dialog, and script.Opened stays empty.
  StationData.Icao = "NO/SUCH/DIR";
  m.Bsave.Click();
  EXPECT_TRUE(script.Opened().empty());
}

}  // namespace
