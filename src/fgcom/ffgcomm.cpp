/*
 * Builds the FGCom dialog and runs its UDP link to the voice client. The constructor lays out the
 * controls and wires every event. Ticking the connection box opens a socket on the port typed in
 * Fairportsel's Efgcomportout and starts the timer. Each tick then sends a status line to the port
 * in Efgcomport, built from the active frequency, the "Talk" box and the station's reference
 * position. The five "<-" buttons share one handler, and socket errors end in a message with the
 * box unticked.
 */
#include "fgcom/ffgcomm.h"

#include "app/fairport.h"
#include "fgcom/fgcomline.h"
#include "mplink/mpdata.h"
#include "platform/application.h"
#include "rtl/conv.h"

// Set when CreateWindows creates the window; null before that.
TFfgcom* Ffgcom = nullptr;

TFfgcom::TFfgcom()
    : Label1(this),
      Ecoma(this),
      Label2(this),
      Ecom1(this),
      Ecom2(this),
      Ecom3(this),
      Ecom4(this),
      Ecom5(this),
      Bcom1(this),
      Bcom2(this),
      Bcom3(this),
      Bcom4(this),
      Bcom5(this),
      CBfgcom(this),
      CBfgcomunmute(this) {
  SetCaption("FGcom settings");
  SetBorderStyle(bsDialog);
  SetClientSize(283, 225);

  Label1.SetBounds(8, 8, 140, 17);
  Label1.SetCaption("Active com frequency:");
  Ecoma.SetBounds(8, 28, 100, 23);
  Ecoma.SetText("910.000");
  Ecoma.SetReadOnly(true);
  Ecoma.SetEnabled(false);

  Label2.SetBounds(160, 8, 100, 17);
  Label2.SetCaption("Stand-by:");
  TEdit* standBy[] = {&Ecom1, &Ecom2, &Ecom3, &Ecom4, &Ecom5};
  TButton* take[] = {&Bcom1, &Bcom2, &Bcom3, &Bcom4, &Bcom5};
  // One handler serves all five buttons; Bcom1Click finds the row by comparing the sender with
  // each button.
  const TNotifyEvent click = [this](TObject* sender) { Bcom1Click(sender); };
  for (int row = 0; row < 5; ++row) {
    // Rows lie 28 pixels apart from y = 28. Row 4 starts at 28 + 4 * 28 = 140, and its button ends
    // at 165, above the connection box at 170.
    const int top = 28 + row * 28;
    take[row]->SetBounds(128, top, 28, 25);
    take[row]->SetCaption("<-");
    take[row]->OnClick = click;
    standBy[row]->SetBounds(160, top + 1, 115, 23);
  }
  Ecom1.SetText("120.500");
  Ecom5.SetText("910.000");

  CBfgcom.SetBounds(8, 170, 260, 22);
  CBfgcom.SetCaption("Open connection to fgcom");
  CBfgcomunmute.SetBounds(8, 196, 120, 22);
  CBfgcomunmute.SetCaption("Talk");
  CBfgcomunmute.SetEnabled(false);
  // The timer stays off until a connection opens; at 100 ms it sends ten status lines a second.
  Tfgcom.SetEnabled(false);
  Tfgcom.SetInterval(100);

  CBfgcom.OnChange = [this](TObject* sender) { CBfgcomChange(sender); };
  Tfgcom.OnTimer = [this](TObject* sender) { TfgcomTimer(sender); };
  UDPfgcom.OnReceive = [this](TLSocket* socket) { UDPfgcomReceive(socket); };
  UDPfgcom.OnError = [this](const std::string& msg, TLSocket* socket) {
    UDPfgcomError(msg, socket);
  };
}

void TFfgcom::Bcom1Click(TObject* Sender) {
  const TButton* take[] = {&Bcom1, &Bcom2, &Bcom3, &Bcom4, &Bcom5};
  TEdit* standBy[] = {&Ecom1, &Ecom2, &Ecom3, &Ecom4, &Ecom5};
  for (int row = 0; row < 5; ++row) {
    // A sender that is none of the five buttons leaves the active frequency as it was.
    if (Sender == take[row]) Ecoma.SetText(standBy[row]->Text());
  }
}

void TFfgcom::CBfgcomChange(TObject* /*Sender*/) {
  if (CBfgcom.Checked()) {
    // A text that is no number ends the handler here with the box still ticked.
    const int32_t port = StrToInt(Fairportsel->Efgcomportout.Text());
    // Listen would take a wrapped number or 0 for some other port.
    if (port < 1 || port > 65535) {
      Application.MessageBox("FGCom server port must be a number from 1 to 65535",
                             "Chyba UDP port");
      CBfgcom.SetChecked(false);
      return;
    }
    UDPfgcom.Listen(static_cast<uint16_t>(port), "0.0.0.0");
    // Without a socket the error event has reported the failure and turned the box off.
    if (UDPfgcom.Connected()) {
      Tfgcom.SetEnabled(true);
      CBfgcomunmute.SetEnabled(true);
    }
  } else {
    UDPfgcom.Disconnect();
    // The timer runs on and sends nothing without a socket; "Talk" keeps its tick.
    CBfgcomunmute.SetEnabled(false);
  }
}

void TFfgcom::TfgcomTimer(TObject* /*Sender*/) {
  if (!UDPfgcom.Connected()) return;
  // Latitude goes before longitude, with the station elevation as the altitude. The values are
  // read again on each tick, so any change in StationData shows in the next line.
  const std::string line =
      FgcomStatusLine(Ecoma.Text(), CBfgcomunmute.Checked(), StationData.RefLat, StationData.RefLon,
                      StationData.Elevation);
  // The destination is the edit's text as it stands at this tick, unchecked.
  UDPfgcom.SendTo(line.data(), static_cast<int>(line.size()), Fairportsel->Efgcomport.Text());
}

void TFfgcom::UDPfgcomReceive(TLSocket* aSocket) {
  // The voice client's datagrams mean nothing to the station.
  char buffer[1024];
  // The datagram, up to 1024 bytes, is read into a local buffer and dropped.
  UDPfgcom.Get(buffer, sizeof buffer, aSocket);
}

void TFfgcom::UDPfgcomError(const std::string& msg, TLSocket* /*aSocket*/) {
  Application.MessageBox(msg, "Chyba UDP port");
  // Both a failed Listen and a later socket error leave the box unticked.
  CBfgcom.SetChecked(false);
}

void FfgcommInitialization() {}
void FfgcommFinalization() {}
