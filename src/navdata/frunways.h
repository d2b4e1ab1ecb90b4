// The runway dialog: the runway ends in use for arrivals and departures, and the switch of
// the separation lines on the radar.
#pragma once

#include "platform/controls.h"

class TFrwys : public TForm {
 public:
  TFrwys();

  TLabel Label1;  // "Arrivals"
  TLabel Label2;  // "Departures"
  // Item 2i is the end named by runway i's designator, item 2i + 1 its opposite end.
  TCheckListBox CLBarrivals;
  TCheckListBox CLBdepartures;
  // Read by every radar frame; not copied anywhere.
  TCheckBox CBseparation;
  TButton Button1;  // "OK"
};

extern TFrwys* Frwys;

void FrunwaysInitialization();
void FrunwaysFinalization();
