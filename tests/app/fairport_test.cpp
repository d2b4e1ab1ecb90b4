/*
 * Tests the airport start dialog: where its edits and labels stand, with their defaults and tab
 * order; how the ICAO code fills in the callsign, nickname and METAR station; that only OK
 * confirms; and that closing by the frame keeps what was typed. Modal runs are driven by a
 * ModalScript. Its callback acts on the dialog while ShowModal is still waiting.
 */
#include "app/fairport.h"

#include <gtest/gtest.h>

#include "station_test_support.h"

namespace {

class StartDialog : public StationTest {
 protected:
  // d is a reference to the program's own dialog instance, so every change below acts on the form
  // the program uses.
  TFairportsel& d = *Fairportsel;
};

TEST_F(StartDialog, FieldsStandWhereTheyBelongWithTheirDefaultsAndTabOrder) {
  EXPECT_EQ(d.Caption(), "Select airport");
  EXPECT_EQ(d.ClientWidth(), 317);
  EXPECT_EQ(d.ClientHeight(), 390);

  // Each row gives one edit's expected place, tab order and default text. Tab numbers do not
  // follow row order: Ecallsignchat has 15, and Button1 takes 2.
  struct Field {
    TEdit* edit;
    int left, top, width, tab;
    const char* text;
  } fields[] = {
      {&d.Eicao, 208, 8, 80, 0, "LKPR"},
      {&d.Ecallsign, 208, 40, 80, 1, "TESTY"},
      {&d.Ecallsignchat, 208, 64, 80, 15, "TESTY"},
      {&d.Eserver, 80, 97, 208, 3, "mpserver01.flightgear.org"},
      {&d.Eport, 80, 124, 64, 4, "5000"},
      {&d.Eportrepeat, 224, 124, 64, 9, "500"},
      {&d.Efgcomportout, 208, 168, 80, 6, "16660"},
      {&d.Efgcomport, 152, 196, 136, 5, "localhost:16661"},
      {&d.EmetarUrl, 80, 256, 208, 11, "tgftp.nws.noaa.gov/pub/data/observations/metar/stations/"},
      {&d.EmetarPort, 80, 283, 62, 12, "80"},
      {&d.EmetarRepeat, 240, 283, 48, 13, "2"},
      {&d.EmetarAirport, 157, 307, 80, 14, "LKPR"},
  };
  for (const auto& f : fields) {
    // The trace names a failing row by its default text; "LKPR" and "TESTY" each appear in two
    // rows, so such a failure points to two candidates.
    SCOPED_TRACE(f.text);
    EXPECT_EQ(f.edit->Left(), f.left);
    EXPECT_EQ(f.edit->Top(), f.top);
    EXPECT_EQ(f.edit->Width(), f.width);
    EXPECT_EQ(f.edit->TabOrder(), f.tab);
    EXPECT_EQ(f.edit->Text(), f.text);
  }
  EXPECT_EQ(d.Button1.Caption(), "OK");
  EXPECT_EQ(d.Button1.TabOrder(), 2);
  EXPECT_EQ(d.Button1.ModalResult(), mrOk);
  EXPECT_EQ(d.Button1.Left(), 213);
  EXPECT_EQ(d.Button1.Top(), 360);

  struct Label {
    TLabel* label;
    int left, top;
    const char* caption;
  } labels[] = {
      {&d.Label1, 24, 12, "Airport ICAO code:"},
      {&d.Label2, 24, 44, "Callsign:"},
      {&d.Label3, 24, 71, "MPChat nickname:"},
      {&d.Label4, 24, 101, "Server:"},
      {&d.Label5, 24, 128, "Port:"},
      {&d.Label6, 149, 128, "Repeat (ms):"},
      {&d.Label7, 24, 176, "FGCom server port:"},
      {&d.Label8, 176, 176, "from"},
      {&d.Label9, 136, 200, "to"},
      {&d.Label10, 24, 236, "Weather info:"},
      {&d.Label11, 24, 260, "Url:"},
      {&d.Label12, 24, 289, "Port:"},
      {&d.Label13, 149, 288, "Repeat (min):"},
      {&d.Label14, 24, 312, "Metar from airpot:"},
  };
  for (const auto& l : labels) {
    SCOPED_TRACE(l.caption);
    EXPECT_EQ(l.label->Caption(), l.caption);
    EXPECT_EQ(l.label->Left(), l.left);
    EXPECT_EQ(l.label->Top(), l.top);
  }
}

TEST_F(StartDialog, TypingAnIcaoCodeGivesUpperCaseAndDerivesTheOtherFields) {
  ModalScript script;
  std::vector<std::string> seen;
  // The callback expects the ICAO edit to hold the focus on opening. It empties the edit and types
  // one character at a time, recording the four derived fields after each key.
  script.ExpectForm(Fairportsel, mrOk, [&](const ModalRequest&) {
    EXPECT_EQ(d.FocusedControl(), &d.Eicao);
    d.Eicao.SetText("");
    for (char c : std::string("lkpr")) {
      TypeText(d.Eicao, std::string(1, c));
      seen.push_back(d.Eicao.Text() + " " + d.Ecallsign.Text() + " " + d.Ecallsignchat.Text() +
                     " " + d.EmetarAirport.Text());
    }
  });
  EXPECT_EQ(d.ShowModal(), mrOk);
  EXPECT_TRUE(script.Unexpected().empty());
  // Each lowercase letter comes out upper case, and callsign and nickname become ICAO + "_TW"
  // after every single keystroke, not only at the end.
  EXPECT_EQ(seen, (std::vector<std::string>{"L L_TW L_TW L", "LK LK_TW LK_TW LK",
                                            "LKP LKP_TW LKP_TW LKP", "LKPR LKPR_TW LKPR_TW LKPR"}));
  EXPECT_FALSE(d.Visible());
}

TEST_F(StartDialog, ChangeHandlersDeriveTheCallsignNicknameAndMetarStation) {
  struct Step {
    const char* field;  // "icao" or "callsign"
    const char* text;
    const char* icao;
    const char* callsign;
    const char* nickname;
    const char* metar;
  } steps[] = {
      {"icao", "", "", "_TW", "_TW", ""},
      {"icao", "LKVO", "LKVO", "LKVO_TW", "LKVO_TW", "LKVO"},
      // The callsign edited by hand: only the nickname follows.
      {"callsign", "OKDEF", "LKVO", "OKDEF", "OKDEF", "LKVO"},
      // Editing the ICAO code again overwrites the edited callsign.
      {"icao", "LKMT", "LKMT", "LKMT_TW", "LKMT_TW", "LKMT"},
      // Five letters give eight characters; the start-up cuts them, not the dialog.
      {"icao", "ABCDE", "ABCDE", "ABCDE_TW", "ABCDE_TW", "ABCDE"},
  };
  // Steps run in order on the same dialog, each starting from the state the previous one left: the
  // callsign step edits after "LKVO" was set.
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.field) + " := \"" + s.text + "\"");
    (std::string(s.field) == "icao" ? d.Eicao : d.Ecallsign).SetText(s.text);
    EXPECT_EQ(d.Eicao.Text(), s.icao);
    EXPECT_EQ(d.Ecallsign.Text(), s.callsign);
    EXPECT_EQ(d.Ecallsignchat.Text(), s.nickname);
    EXPECT_EQ(d.EmetarAirport.Text(), s.metar);
  }
}

TEST_F(StartDialog, EnterAndEscapeNeitherConfirmNorRefuseOnlyOkConfirms) {
  ModalScript script;
  bool stillOpen = false;
  // mrNone is expected because none of the keys may close the dialog; the Button1 click at the end
  // is what ends the modal loop.
  script.ExpectForm(Fairportsel, mrNone, [&](const ModalRequest&) {
    for (TEdit* edit : {&d.Eicao, &d.Eport, &d.EmetarAirport}) {
      SendKey(*edit, VK_RETURN);
      SendKey(*edit, VK_ESCAPE);
    }
    d.DispatchKeyDown(VK_RETURN, 0);
    d.DispatchKeyDown(VK_ESCAPE, 0);
    // Lets queued messages run, so a close posted by any of the keys would already have taken
    // effect before stillOpen is read.
    RunMainLoopFor(50);
    // Read inside the callback, because after ShowModal returns the dialog is hidden either way.
    stillOpen = d.Visible() && d.ModalResult() == mrNone;
    d.Button1.Click();
  });
  EXPECT_EQ(d.ShowModal(), mrOk);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(script.Unexpected().empty());
  // The keys typed nothing into the fields.
  EXPECT_EQ(d.Eicao.Text(), "LKPR");
  EXPECT_EQ(d.Eport.Text(), "5000");
}

TEST_F(StartDialog, ClosingByTheFrameIsNotOkAndKeepsWhatWasTyped) {
  ModalScript script;
  script.ExpectForm(Fairportsel, mrNone, [&](const ModalRequest&) {
    // The ICAO change derives "LKVO_TW" before Close, so the checks below show that the derived
    // callsign also survives a close that is not OK.
    d.Eicao.SetText("LKVO");
    d.Close();
  });
  // Only "not mrOk" is required, so no particular result is compared.
  EXPECT_NE(d.ShowModal(), mrOk);
  EXPECT_FALSE(d.Visible());
  EXPECT_EQ(d.Eicao.Text(), "LKVO");
  EXPECT_EQ(d.Ecallsign.Text(), "LKVO_TW");
}

}  // namespace
