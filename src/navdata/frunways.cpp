#include "navdata/frunways.h"

TFrwys* Frwys = nullptr;

TFrwys::TFrwys() {
  SetCaption("Runways");
  SetBorderStyle(bsDialog);
  SetClientSize(275, 275);
}

void FrunwaysInitialization() {}
void FrunwaysFinalization() {}
