// The main window's FGCom controls: the "Com" button and the menu item that show the dialog.
#include "app/fmain.h"
#include "fgcom/ffgcomm.h"

void TFmain1::BfgcomsetClick(TObject* /*Sender*/) {
  Ffgcom->ShowModal();
  // The box shows the frequency sent, whatever the dialog was closed with.
  CBunmute.SetCaption(Ffgcom->Ecoma.Text());
}

void TFmain1::MIfgcomSettingsClick(TObject* Sender) { BfgcomsetClick(Sender); }
