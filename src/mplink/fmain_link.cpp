// The main window's relay link: send tick, receive, errors and the on-line switch.
#include "app/fmain.h"

void TFmain1::TposdataTimer(TObject* /*Sender*/) {}

void TFmain1::UDPclientReceive(TLSocket* /*aSocket*/) {}

void TFmain1::UDPclientError(const std::string& /*msg*/, TLSocket* /*aSocket*/) {}

void TFmain1::CBonlineChange(TObject* /*Sender*/) {}
