/*
 * Builds the airport-selection dialog, with labelled edit boxes for the station's ICAO code,
 * callsign, chat nickname, multiplayer server, FGCom ports and weather source, all pre-filled, and
 * an OK button that closes the dialog with mrOk. Editing the ICAO code rewrites the callsign as
 * the code plus "_TW" and also sets the METAR airport. Editing the callsign copies it into the
 * chat nickname, so one change to the code updates three fields.
 */
#include "app/fairport.h"

TFairportsel* Fairportsel = nullptr;

namespace {

// Every label is 17 pixels high, so only the left, top and width vary from one call to the next.
void PlaceLabel(TLabel& label, int left, int top, int width, const char* caption) {
  label.SetBounds(left, top, width, 17);
  label.SetCaption(caption);
}

// Every edit box is 23 pixels high. The tab order is set here, so the order in which the boxes are
// placed does not decide how focus moves.
void PlaceEdit(TEdit& edit, int left, int top, int width, int tabOrder, const char* text) {
  edit.SetBounds(left, top, width, 23);
  edit.SetTabOrder(tabOrder);
  edit.SetText(text);
}

}  // namespace

// Each control is constructed with the form as its owner.
TFairportsel::TFairportsel()
    : Label1(this),
      Eicao(this),
      Label2(this),
      Ecallsign(this),
      Label3(this),
      Ecallsignchat(this),
      Bevel1(this),
      Label4(this),
      Eserver(this),
      Label5(this),
      Eport(this),
      Label6(this),
      Eportrepeat(this),
      Bevel2(this),
      Label7(this),
      Label8(this),
      Efgcomportout(this),
      Label9(this),
      Efgcomport(this),
      Bevel3(this),
      Label10(this),
      Label11(this),
      EmetarUrl(this),
      Label12(this),
      EmetarPort(this),
      Label13(this),
      EmetarRepeat(this),
      Label14(this),
      EmetarAirport(this),
      Button1(this) {
  SetCaption("Select airport");
  SetBorderStyle(bsDialog);
  SetClientSize(317, 390);

  // The defaults are set before the change handlers are wired, so the first showing offers
  // the callsign "TESTY" beside "LKPR".
  PlaceLabel(Label1, 24, 12, 176, "Airport ICAO code:");
  PlaceEdit(Eicao, 208, 8, 80, 0, "LKPR");
  // Letters typed into the ICAO box are shown in capitals, so the callsign and METAR airport
  // derived from it are capitals too.
  Eicao.SetCharCase(ecUppercase);
  PlaceLabel(Label2, 24, 44, 176, "Callsign:");
  PlaceEdit(Ecallsign, 208, 40, 80, 1, "TESTY");
  PlaceLabel(Label3, 24, 71, 176, "MPChat nickname:");
  // The nickname's tab order is 15, so it comes last although it sits third on the form; the OK
  // button takes 2.
  PlaceEdit(Ecallsignchat, 208, 64, 80, 15, "TESTY");
  Bevel1.SetBounds(16, 88, 287, 5);

  PlaceLabel(Label4, 24, 101, 52, "Server:");
  PlaceEdit(Eserver, 80, 97, 208, 3, "mpserver01.flightgear.org");
  PlaceLabel(Label5, 24, 128, 52, "Port:");
  PlaceEdit(Eport, 80, 124, 64, 4, "5000");
  PlaceLabel(Label6, 149, 128, 72, "Repeat (ms):");
  PlaceEdit(Eportrepeat, 224, 124, 64, 9, "500");
  Bevel2.SetBounds(16, 152, 287, 5);

  PlaceLabel(Label7, 24, 176, 148, "FGCom server port:");
  PlaceLabel(Label8, 176, 176, 30, "from");
  PlaceEdit(Efgcomportout, 208, 168, 80, 6, "16660");
  PlaceLabel(Label9, 136, 200, 14, "to");
  PlaceEdit(Efgcomport, 152, 196, 136, 5, "localhost:16661");
  Bevel3.SetBounds(16, 224, 287, 5);

  PlaceLabel(Label10, 24, 236, 200, "Weather info:");
  PlaceLabel(Label11, 24, 260, 52, "Url:");
  PlaceEdit(EmetarUrl, 80, 256, 208, 11,
            "tgftp.nws.noaa.gov/pub/data/observations/metar/stations/");
  PlaceLabel(Label12, 24, 289, 52, "Port:");
  PlaceEdit(EmetarPort, 80, 283, 62, 12, "80");
  PlaceLabel(Label13, 149, 288, 88, "Repeat (min):");
  PlaceEdit(EmetarRepeat, 240, 283, 48, 13, "2");
  PlaceLabel(Label14, 24, 312, 130, "Metar from airpot:");
  PlaceEdit(EmetarAirport, 157, 307, 80, 14, "LKPR");

  Button1.SetBounds(213, 360, 75, 25);
  Button1.SetCaption("OK");
  Button1.SetTabOrder(2);
  Button1.SetModalResult(mrOk);

  // The lambdas capture this, so the handlers call into the form that owns the controls.
  Eicao.OnChange = [this](TObject* sender) { EicaoChange(sender); };
  Ecallsign.OnChange = [this](TObject* sender) { EcallsignChange(sender); };
  Button1.OnClick = [this](TObject* sender) { Button1Click(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

// Example: typing "EDDF" gives the callsign "EDDF_TW", the nickname "EDDF_TW" and the METAR
// airport "EDDF".
void TFairportsel::EicaoChange(TObject* /*Sender*/) {
  // Setting the callsign runs its own change handler, so the nickname follows at once.
  Ecallsign.SetText(Eicao.Text() + "_TW");
  EmetarAirport.SetText(Eicao.Text());
}

// The nickname box has no change handler, so the chain of updates stops here.
void TFairportsel::EcallsignChange(TObject* /*Sender*/) { Ecallsignchat.SetText(Ecallsign.Text()); }

void TFairportsel::Button1Click(TObject* /*Sender*/) {}

// Focus goes to the ICAO box each time the dialog is shown, not just the first time.
void TFairportsel::FormShow(TObject* /*Sender*/) { Eicao.SetFocus(); }

void FairportInitialization() {}
void FairportFinalization() {}
