// The runway dialog: the runway ends in use for arrivals and departures.
#pragma once

#include "platform/controls.h"

class TFrwys : public TForm {
 public:
  TFrwys();
};

extern TFrwys* Frwys;

void FrunwaysInitialization();
void FrunwaysFinalization();
