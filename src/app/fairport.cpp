#include "app/fairport.h"

TFairportsel* Fairportsel = nullptr;

namespace {

void PlaceEdit(TEdit& edit, int left, int top, int width, int tabOrder, const char* text) {
  edit.SetBounds(left, top, width, 23);
  edit.SetTabOrder(tabOrder);
  edit.SetText(text);
}

}  // namespace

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
  Label1.SetBounds(24, 12, 176, 17);
  Label1.SetCaption("Airport ICAO code:");
  PlaceEdit(Eicao, 208, 8, 80, 0, "LKPR");
  Eicao.SetCharCase(ecUppercase);
  Label2.SetBounds(24, 44, 176, 17);
  Label2.SetCaption("Callsign:");
  PlaceEdit(Ecallsign, 208, 40, 80, 1, "TESTY");
  Label3.SetBounds(24, 71, 176, 17);
  Label3.SetCaption("MPChat nickname:");
  PlaceEdit(Ecallsignchat, 208, 64, 80, 15, "TESTY");
  Bevel1.SetBounds(16, 88, 287, 5);

  Label4.SetBounds(24, 101, 52, 17);
  Label4.SetCaption("Server:");
  PlaceEdit(Eserver, 80, 97, 208, 3, "mpserver01.flightgear.org");
  Label5.SetBounds(24, 128, 52, 17);
  Label5.SetCaption("Port:");
  PlaceEdit(Eport, 80, 124, 64, 4, "5000");
  Label6.SetBounds(149, 128, 72, 17);
  Label6.SetCaption("Repeat (ms):");
  PlaceEdit(Eportrepeat, 224, 124, 64, 9, "500");
  Bevel2.SetBounds(16, 152, 287, 5);

  Label7.SetBounds(24, 176, 148, 17);
  Label7.SetCaption("FGCom server port:");
  Label8.SetBounds(176, 176, 30, 17);
  Label8.SetCaption("from");
  PlaceEdit(Efgcomportout, 208, 168, 80, 6, "16660");
  Label9.SetBounds(136, 200, 14, 17);
  Label9.SetCaption("to");
  PlaceEdit(Efgcomport, 152, 196, 136, 5, "localhost:16661");
  Bevel3.SetBounds(16, 224, 287, 5);

  Label10.SetBounds(24, 236, 200, 17);
  Label10.SetCaption("Weather info:");
  Label11.SetBounds(24, 260, 52, 17);
  Label11.SetCaption("Url:");
  PlaceEdit(EmetarUrl, 80, 256, 208, 11,
            "tgftp.nws.noaa.gov/pub/data/observations/metar/stations/");
  Label12.SetBounds(24, 289, 52, 17);
  Label12.SetCaption("Port:");
  PlaceEdit(EmetarPort, 80, 283, 62, 12, "80");
  Label13.SetBounds(149, 288, 88, 17);
  Label13.SetCaption("Repeat (min):");
  PlaceEdit(EmetarRepeat, 240, 283, 48, 13, "2");
  Label14.SetBounds(24, 312, 130, 17);
  Label14.SetCaption("Metar from airpot:");
  PlaceEdit(EmetarAirport, 157, 307, 80, 14, "LKPR");

  Button1.SetBounds(213, 360, 75, 25);
  Button1.SetCaption("OK");
  Button1.SetTabOrder(2);
  Button1.SetModalResult(mrOk);

  Eicao.OnChange = [this](TObject* sender) { EicaoChange(sender); };
  Ecallsign.OnChange = [this](TObject* sender) { EcallsignChange(sender); };
  Button1.OnClick = [this](TObject* sender) { Button1Click(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TFairportsel::EicaoChange(TObject* /*Sender*/) {
  // Setting the callsign runs its own change handler, so the nickname follows at once.
  Ecallsign.SetText(Eicao.Text() + "_TW");
  EmetarAirport.SetText(Eicao.Text());
}

void TFairportsel::EcallsignChange(TObject* /*Sender*/) { Ecallsignchat.SetText(Ecallsign.Text()); }

void TFairportsel::Button1Click(TObject* /*Sender*/) {}

void TFairportsel::FormShow(TObject* /*Sender*/) { Eicao.SetFocus(); }

void FairportInitialization() {}
void FairportFinalization() {}
