// The main window's METAR handlers: the refresh timer and "Get metar info now", the body taken
// over when it changed and announced in the chat, the weather menu's boxes and insert items.
#include "weather/fmain_metar.h"

#include "app/fmain.h"
#include "weather/atiscompose.h"
#include "weather/fatis.h"
#include "weather/metardecoder.h"
#include "weather/metarreport.h"

std::string LastMetar;
std::string MetarBuffer;

void ReleaseMetarTexts() {
  LastMetar.clear();
  LastMetar.shrink_to_fit();
  MetarBuffer.clear();
  MetarBuffer.shrink_to_fit();
}

void TFmain1::ConnectMetarHandlers() {
  TmetarRefresh.OnTimer = [this](TObject* sender) { TmetarRefreshTimer(sender); };
  MImetarOnoff.OnClick = [this](TObject* sender) { MImetarOnoffClick(sender); };
  MImetarGet.OnClick = [this](TObject* sender) { MImetarGetClick(sender); };
  MImetarMetar.OnClick = [this](TObject* sender) { MImetarMetarClick(sender); };
  MImetarView.OnClick = [this](TObject* sender) { MImetarViewClick(sender); };
  const TNotifyEvent full = [this](TObject* sender) { MImetarAtisClick(sender); };
  MImetarAtis.OnClick = full;
  MImsgMetarf.OnClick = full;
  const TNotifyEvent wind = [this](TObject* sender) { MImetarWindClick(sender); };
  MImetarWind.OnClick = wind;
  MImsgMetarw.OnClick = wind;
  MImsgCompose.OnClick = [this](TObject* sender) { MImsgComposeClick(sender); };
  MImsgAtism.OnClick = [this](TObject* sender) { MImsgAtismClick(sender); };
  MImsgAtisi.OnClick = [this](TObject* sender) { MImsgAtisiClick(sender); };
  MetarHttp.OnInput = [this](TLHTTPClientSocket* socket, const char* data, int size) {
    return MetarHttpInput(socket, data, size);
  };
  MetarHttp.OnDoneInput = [this](TLHTTPClientSocket* socket) { MetarHttpDoneInput(socket); };
  MetarHttp.OnError = [this](const std::string& msg, TLHTTPClientSocket* socket) {
    MetarHttpError(msg, socket);
  };
}

void TFmain1::TmetarRefreshTimer(TObject* /*Sender*/) {
  MetarBuffer.clear();
  // Without a host (no "/" in the server text) the request fails in the error event, quietly.
  MetarHttp.SendRequest();
}

void TFmain1::MImetarGetClick(TObject* Sender) { TmetarRefreshTimer(Sender); }

void TFmain1::MImetarOnoffClick(TObject* /*Sender*/) {
  MImetarOnoff.SetChecked(!MImetarOnoff.Checked());
  TmetarRefresh.SetEnabled(MImetarOnoff.Checked());
}

void TFmain1::MImetarMetarClick(TObject* /*Sender*/) {
  Application.MessageBox(LastMetar, "Last metar data");
}

void TFmain1::MImetarViewClick(TObject* /*Sender*/) {
  Application.MessageBox(WeatherInfoText(), "Weather information");
}

void TFmain1::MImetarAtisClick(TObject* /*Sender*/) {
  Echatmsg.SetText(AppendPhrase(Echatmsg.Text(), MetarFullText));
}

void TFmain1::MImetarWindClick(TObject* /*Sender*/) {
  Echatmsg.SetText(AppendPhrase(Echatmsg.Text(), MetarWindText));
}

void TFmain1::MImsgAtismClick(TObject* /*Sender*/) {
  Echatmsg.SetText(AppendPhrase(Echatmsg.Text(), AtisMessage));
}

void TFmain1::MImsgAtisiClick(TObject* /*Sender*/) {
  Echatmsg.SetText(AppendPhrase(Echatmsg.Text(), InfoMessage));
}

void TFmain1::MImsgComposeClick(TObject* /*Sender*/) { Fatis1->ShowModal(); }

int TFmain1::MetarHttpInput(TLHTTPClientSocket* /*aSocket*/, const char* chunk, int size) {
  MetarBuffer += BodyPieceText(chunk, size);
  return size;
}

void TFmain1::MetarHttpDoneInput(TLHTTPClientSocket* /*aSocket*/) {
  if (MetarBuffer == LastMetar) return;
  LastMetar = MetarBuffer;
  // An altimeter that does not convert ends the handler here: the report is not decoded
  // again when it comes back, and nothing is announced.
  DecodeMetar(LastMetar);
  VlozitZpravu("NEW METAR: " + LastMetar, true);
}

void TFmain1::MetarHttpError(const std::string& /*msg*/, TLHTTPClientSocket* /*aSocket*/) {
  // A failed fetch (no answer, not 2xx, too long, cut short) takes nothing over and shows
  // nothing: the previous report stays, and the next tick tries again.
  MetarBuffer.clear();
}
