// The composer window: the code letter advancing once per showing, the two generated
// messages, OK taking the memo's text, and the fgcom frequency of the FGCom dialog.
#include <gtest/gtest.h>

#include <string>

#include "fgcom/ffgcomm.h"
#include "mplink/mpdata.h"
#include "rtl/guard.h"
#include "station_test_support.h"
#include "weather/atiscompose.h"
#include "weather/fatis.h"
#include "weather/metardecoder.h"

namespace {

class ComposerTest : public StationWindowTest {
 protected:
  TFatis1& f = *Fatis1;

  void SetUp() override {
    AtisLetter = 'K';
    DecodeMetar("2010/05/14 12:00\nLKPR 141200Z 24010KT 200V280 9999 FEW030 18/M02 Q1015\n");
    Rdata_draha runway;
    runway.Designator = "06x";
    runway.ArrivalEnd2 = true;
    StationData.Runways = {runway};
    StationData.RunwayCount = 1;
    // The composer reads the box only: ticking it here opens no link.
    Ffgcom->CBfgcom.OnChange = nullptr;
  }

  // Shows the composer modally; `inside` works its controls, then it is closed with `result`.
  int Show(const std::function<void()>& inside, int result = mrCancel) {
    modal.ExpectForm(Fatis1, result, [&](const ModalRequest&) { inside(); });
    return f.ShowModal();
  }
};

constexpr const char* kKiloAtis =
    "ATIS information Kilo, wind 240 varying 200 to 280 at 10KT, visibility more than 10km, "
    "temperature 18, dewpoint -02, altimeter 29.97";

TEST_F(ComposerTest, ShowingLoadsTheLetterAndMessageAndUnchecksNext) {
  AtisMessage = "earlier message";
  f.CBnextCode.SetChecked(true);
  Show([&] {
    EXPECT_EQ(f.EatisCode.Text(), "K");
    EXPECT_EQ(f.Matis.Text(), "earlier message");
    EXPECT_FALSE(f.CBnextCode.Checked());
    EXPECT_TRUE(AtisAdvanceArmed);
    EXPECT_EQ(f.FocusedControl(), &f.EatisCode);
  });
}

TEST_F(ComposerTest, GenerateMetarWritesTheAtisMessage) {
  Show([&] {
    f.BatisGenerate.Click();
    EXPECT_EQ(f.Matis.Text(), kKiloAtis);
    EXPECT_EQ(f.EatisCode.Text(), "K");
  });
  // Generated texts stand even when the window is closed without OK.
  EXPECT_EQ(AtisMessage, kKiloAtis);
}

TEST_F(ComposerTest, NextAdvancesTheLetterOncePerShowing) {
  Show([&] {
    f.BatisGenerate.Click();  // "Next" unchecked: no advance, and the showing stays armed
    EXPECT_EQ(AtisLetter, 'K');
    f.CBnextCode.SetChecked(true);
    f.BatisGenerate.Click();
    f.BatisGenerate.Click();
    EXPECT_EQ(AtisLetter, 'L');
    EXPECT_EQ(f.EatisCode.Text(), "L");
    EXPECT_EQ(f.Matis.Text().substr(0, 22), "ATIS information Lima,");
  });
  Show([&] {
    f.CBnextCode.SetChecked(true);
    f.BatisGenerate.Click();
    EXPECT_EQ(AtisLetter, 'M');
  });
}

TEST_F(ComposerTest, ZAdvancesToA) {
  AtisLetter = 'Z';
  Show([&] {
    f.CBnextCode.SetChecked(true);
    f.BatisGenerate.Click();
    EXPECT_EQ(f.EatisCode.Text(), "A");
    EXPECT_EQ(f.Matis.Text().substr(0, 23), "ATIS information Alpha,");
  });
}

TEST_F(ComposerTest, OkTakesTheEditedMemoAndCancelDropsTheEdit) {
  EXPECT_EQ(Show(
                [&] {
                  f.BatisGenerate.Click();
                  f.Matis.SetText(std::string(kKiloAtis) + ", runway 24");
                  f.BatisOK.Click();
                },
                mrNone),
            mrOk);
  EXPECT_EQ(AtisMessage, std::string(kKiloAtis) + ", runway 24");
  Show([&] {
    EXPECT_EQ(f.Matis.Text(), AtisMessage);
    f.Matis.SetText("lost");
  });
  EXPECT_EQ(AtisMessage, std::string(kKiloAtis) + ", runway 24");
}

TEST_F(ComposerTest, GenerateInfoExampleAndFgcomFrequency) {
  Show([&] {
    f.BinfoGenerate.Click();
    EXPECT_EQ(f.Minfo.Text(),
              "Information Kilo, transition level 5000 ft, runway in use 24, fgcom none");
    Ffgcom->CBfgcom.SetChecked(true);
    f.EinfoTransition.SetText("FL70");
    f.BinfoGenerate.Click();
    EXPECT_EQ(f.Minfo.Text(), "Information Kilo, transition level FL70, runway in use 24, fgcom " +
                                  Ffgcom->Ecoma.Text());
    EXPECT_EQ(Ffgcom->Ecoma.Text(), "910.000");
  });
  EXPECT_EQ(InfoMessage,
            "Information Kilo, transition level FL70, runway in use 24, fgcom 910.000");
}

TEST_F(ComposerTest, InfoMemoEditsNeverReachTheMessage) {
  Show(
      [&] {
        f.BinfoGenerate.Click();
        f.Minfo.SetText("edited");
        f.BatisOK.Click();
      },
      mrNone);
  EXPECT_EQ(InfoMessage,
            "Information Kilo, transition level 5000 ft, runway in use 24, fgcom none");
  // The info memo keeps what it showed last.
  Show([&] { EXPECT_EQ(f.Minfo.Text(), "edited"); });
}

TEST_F(ComposerTest, RunwayWithoutNumberKeepsThePreviousInfo) {
  InfoMessage = "previous";
  f.Minfo.SetText("previous");
  StationData.Runways[0].Designator = "Hx";
  modal.ExpectForm(Fatis1, mrCancel, [&](const ModalRequest&) {
    // Through the guard, as a click from GTK: the error ends the handler and opens the
    // error dialog.
    GuardedCall([&] { f.BinfoGenerate.Click(); });
    EXPECT_EQ(f.Minfo.Text(), "previous");
  });
  modal.ExpectError();
  f.ShowModal();
  EXPECT_EQ(InfoMessage, "previous");
  ASSERT_EQ(modal.Opened(ModalRequest::ErrorDialog).size(), 1u);
  EXPECT_EQ(modal.Opened(ModalRequest::ErrorDialog)[0].text, "\"Hx\" is an invalid integer");
}

}  // namespace
