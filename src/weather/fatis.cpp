/*
 * Builds the composer dialog in code, placing each control and routing the show and button events
 * to member functions. Each showing displays the stored letter and ATIS text and arms a single
 * letter advance. "Generate METAR" spends that advance when "Next" is ticked and then recomposes
 * the ATIS text. "Generate Info" composes the information text from the arrival runways, the
 * transition level and the FGCOM frequency. OK copies the ATIS memo, edits included, back into the
 * shared message.
 */
#include "weather/fatis.h"

#include <string>

#include "fgcom/ffgcomm.h"
#include "weather/atiscompose.h"

TFatis1* Fatis1 = nullptr;
bool AtisAdvanceArmed = false;

// Every control gets the form as its owner; the list follows the declaration order, which is the
// order the members are built in anyway.
TFatis1::TFatis1()
    : Label1(this),
      CBnextCode(this),
      Label2(this),
      EatisCode(this),
      Matis(this),
      BatisGenerate(this),
      CBatisAuto(this),
      Label3(this),
      Minfo(this),
      BinfoGenerate(this),
      Label4(this),
      EinfoTransition(this),
      BatisOK(this) {
  SetCaption("Compose messages");
  SetClientSize(400, 319);

  Label1.SetBounds(8, 16, 120, 17);
  Label1.SetCaption("METAR message:");
  CBnextCode.SetBounds(216, 11, 52, 22);
  CBnextCode.SetCaption("Next");
  Label2.SetBounds(288, 16, 68, 17);
  Label2.SetCaption("Atis code:");
  EatisCode.SetBounds(360, 8, 32, 25);
  EatisCode.SetMaxLength(1);
  for (TMemo* memo : {&Matis, &Minfo}) {
    memo->SetWordWrap(true);
    memo->SetWantReturns(false);
  }
  Matis.SetBounds(8, 40, 384, 64);
  Matis.SetAnchors(akLeft | akTop | akRight);
  BatisGenerate.SetBounds(8, 112, 128, 25);
  BatisGenerate.SetCaption("Generate METAR");
  CBatisAuto.SetBounds(144, 115, 246, 22);
  CBatisAuto.SetCaption("Auto generate when METAR changes");
  Label3.SetBounds(8, 160, 150, 17);
  Label3.SetCaption("Information message:");
  Minfo.SetBounds(8, 184, 384, 64);
  Minfo.SetAnchors(akLeft | akTop | akRight);
  BinfoGenerate.SetBounds(8, 256, 128, 25);
  BinfoGenerate.SetCaption("Generate Info");
  Label4.SetBounds(144, 264, 110, 17);
  Label4.SetCaption("Transition level:");
  EinfoTransition.SetBounds(259, 255, 128, 25);
  EinfoTransition.SetText("5000 ft");
  BatisOK.SetBounds(312, 288, 75, 25);
  BatisOK.SetCaption("OK");
  BatisOK.SetModalResult(mrOk);

  OnShow = [this](TObject* sender) { FormShow(sender); };
  BatisGenerate.OnClick = [this](TObject* sender) { BatisGenerateClick(sender); };
  BinfoGenerate.OnClick = [this](TObject* sender) { BinfoGenerateClick(sender); };
  BatisOK.OnClick = [this](TObject* sender) { BatisOKClick(sender); };
}

void TFatis1::FormShow(TObject*) {
  ShowAtis();
  // Arming here while Next is reset to unticked means the letter moves only if the user ticks Next
  // during this showing and then generates.
  AtisAdvanceArmed = true;
  CBnextCode.SetChecked(false);
  SetActiveControl(&EatisCode);
}

void TFatis1::ShowAtis() {
  EatisCode.SetText(std::string(1, AtisLetter));
  Matis.SetText(AtisMessage);
}

void TFatis1::BatisGenerateClick(TObject*) { GenerateAtis(); }

void TFatis1::BinfoGenerateClick(TObject*) { GenerateInfo(); }

// Only the ATIS memo is taken back; the information memo and the code edit are not read here.
void TFatis1::BatisOKClick(TObject*) { AtisMessage = Matis.Text(); }

void TFatis1::GenerateAtis() {
  // The letter advances once per showing at most, however often the message is generated.
  if (AtisAdvanceArmed && CBnextCode.Checked()) {
    AtisAdvanceArmed = false;
    AtisLetter = NextAtisLetter(AtisLetter);
  }
  AtisMessage = ComposeAtisMessage(AtisLetter);
  EatisCode.SetText(std::string(1, AtisLetter));
  Matis.SetText(AtisMessage);
}

void TFatis1::GenerateInfo() {
  // A runway without a number throws here, before anything is changed.
  const std::string runways = ArrivalRunwayList();
  // With the FGCOM box unticked, the message ends in "fgcom none".
  const std::string frequency = Ffgcom->CBfgcom.Checked() ? Ffgcom->Ecoma.Text() : "none";
  InfoMessage = ComposeInfoMessage(AtisLetter, EinfoTransition.Text(), runways, frequency);
  EatisCode.SetText(std::string(1, AtisLetter));
  Minfo.SetText(InfoMessage);
}

// Both forward to the composer text unit, which draws the first letter at start and releases the
// messages at the end.
void FatisInitialization() { AtiscomposeInitialization(); }
void FatisFinalization() { AtiscomposeFinalization(); }
