// The FGCom dialog: the radio frequencies, the link to the FGCom voice client and its
// push-to-talk box. The link and its timer work whether the dialog is shown or not.
#pragma once

#include <string>

#include "net/udp.h"
#include "platform/controls.h"
#include "platform/timer.h"

class TFfgcom : public TForm {
 public:
  TFfgcom();

  TLabel Label1;  // "Active com frequency:"
  TEdit Ecoma;    // the active frequency; only the "<-" buttons change it
  TLabel Label2;  // "Stand-by:"
  TEdit Ecom1, Ecom2, Ecom3, Ecom4, Ecom5;
  TButton Bcom1, Bcom2, Bcom3, Bcom4, Bcom5;
  TCheckBox CBfgcom;        // "Open connection to fgcom"
  TCheckBox CBfgcomunmute;  // "Talk": push-to-talk, enabled while the link is open
  TLUDPComponent UDPfgcom;
  TTimer Tfgcom;

  // Copies the stand-by frequency of the clicked button's row into the active one.
  void Bcom1Click(TObject* Sender);
  void CBfgcomChange(TObject* Sender);
  void TfgcomTimer(TObject* Sender);
  void UDPfgcomReceive(TLSocket* aSocket);
  void UDPfgcomError(const std::string& msg, TLSocket* aSocket);
};

extern TFfgcom* Ffgcom;

void FfgcommInitialization();
void FfgcommFinalization();
