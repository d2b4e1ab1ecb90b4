// The main window's relay link: send tick, receive, errors and the on-line switch.
#include "mplink/fmain_link.h"

#include "app/fmain.h"
#include "mplink/housekeeping.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"

void (*PositionPacketBuilder)(uint8_t (&buffer)[kPacketSize],
                              int32_t& length) = BuildPositionPacket;

void TFmain1::TposdataTimer(TObject* /*Sender*/) {
  uint8_t blokzpravy[kPacketSize];
  int32_t length = 0;
  PositionPacketBuilder(blokzpravy, length);
  // A builder that failed leaves nothing to send. That is no fault of the link, so the station
  // stays on-line and the next tick tries again; the attempt is still counted below.
  if (length > 0) {
    if (!UDPclient.Connected()) UDPclient.Connect();
    const int sent = UDPclient.Send(blokzpravy, length);
    if (sent != length) {
      // Off-line before the box: the send timer is stopped while the box waits, so a lasting
      // failure gives one box and not one per tick.
      CBonline.SetChecked(false);
      Application.MessageBox("chyba pri odesilani", "odchozi data");
    }
  }
  EpacketTX.SetText(CountStep(EpacketTX.Text()));
}

void TFmain1::UDPclientReceive(TLSocket* aSocket) {
  uint8_t buffer[kPacketSize];
  const int n = UDPclient.Get(buffer, kPacketSize, aSocket);
  uint32_t msgId = 0;
  ParsePacket(buffer, n, msgId);
  EpacketRX.SetText(CountStep(EpacketRX.Text()));
}

void TFmain1::UDPclientError(const std::string& msg, TLSocket* /*aSocket*/) {
  CBonline.SetChecked(false);
  Application.MessageBox(msg, "Chyba UDP port");
}

void TFmain1::CBonlineChange(TObject* /*Sender*/) {
  if (CBonline.Checked() && AircraftCount > 0) {
    // The entries of the previous connection must time out first; the box keeps the check
    // shown until it is closed.
    Application.MessageBox(
        "Can not connect to server - please wait for previous connection timeout",
        "Connection error");
    CBonline.SetChecked(false);
    return;
  }
  Tposdata.SetEnabled(CBonline.Checked());
  if (UDPclient.Connected()) UDPclient.Disconnect();
}
