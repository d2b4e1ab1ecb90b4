#include "fgcom/ffgcomm.h"

TFfgcom* Ffgcom = nullptr;

TFfgcom::TFfgcom() : Label1(this), Ecoma(this) {
  SetCaption("FGcom settings");
  SetBorderStyle(bsDialog);
  SetClientSize(283, 225);

  Label1.SetBounds(8, 8, 140, 17);
  Label1.SetCaption("Active com frequency:");
  // Only the dialog's own buttons change the active frequency.
  Ecoma.SetBounds(8, 28, 100, 23);
  Ecoma.SetText("910.000");
  Ecoma.SetReadOnly(true);
  Ecoma.SetEnabled(false);
}

void FfgcommInitialization() {}
void FfgcommFinalization() {}
