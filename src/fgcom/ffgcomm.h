// The FGCom dialog: the active radio frequency that the station tunes its voice client to.
#pragma once

#include "platform/controls.h"

class TFfgcom : public TForm {
 public:
  TFfgcom();

  TLabel Label1;  // "Active com frequency:"
  TEdit Ecoma;
};

extern TFfgcom* Ffgcom;

void FfgcommInitialization();
void FfgcommFinalization();
