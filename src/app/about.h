// The about box: what the station is and which version it is.
#pragma once

#include "platform/controls.h"

class TFabout : public TForm {
 public:
  TFabout();

  TLabel Label1;
  TLabel Label2;
  TLabel Label3;
  TLabel Label4;
  TLabel Label5;
};

extern TFabout* Fabout;

void AboutInitialization();
void AboutFinalization();
