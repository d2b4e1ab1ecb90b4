/*
 * Lays out the runway dialog in code: the arrival and departure check lists side by side, the
 * separation switch checked from the start, and an OK button, with the tab order running in that
 * sequence.
 */
#include "navdata/frunways.h"

TFrwys* Frwys = nullptr;

TFrwys::TFrwys()
    : Label1(this),
      Label2(this),
      CLBarrivals(this),
      CLBdepartures(this),
      CBseparation(this),
      Button1(this) {
  SetCaption("Runways");
  SetBorderStyle(bsDialog);
  SetClientSize(275, 275);

  Label1.SetBounds(8, 8, 120, 17);
  Label1.SetCaption("Arrivals");
  Label2.SetBounds(147, 8, 120, 17);
  Label2.SetCaption("Departures");

  CLBarrivals.SetBounds(8, 28, 120, 200);
  CLBarrivals.SetTabOrder(0);
  CLBdepartures.SetBounds(147, 28, 120, 200);
  CLBdepartures.SetTabOrder(1);

  CBseparation.SetBounds(8, 240, 180, 22);
  CBseparation.SetCaption("Show separation violation");
  CBseparation.SetChecked(true);
  CBseparation.SetTabOrder(2);

  Button1.SetBounds(192, 240, 75, 25);
  Button1.SetCaption("OK");
  // The modal result alone lets OK close a modal show with mrOk; no click handler is attached.
  Button1.SetModalResult(mrOk);
  Button1.SetTabOrder(3);

  // The arrivals list has the focus whenever the dialog opens.
  OnShow = [this](TObject* /*sender*/) { SetActiveControl(&CLBarrivals); };
}

void FrunwaysInitialization() {}
void FrunwaysFinalization() {}
