/*
 * Builds the about dialog: a fixed-size dialog box whose five labels get fixed pixel bounds and
 * constant captions, with no handlers.
 */
#include "app/about.h"

// Starts null; nothing in this file creates a TFabout or assigns one to it.
TFabout* Fabout = nullptr;

TFabout::TFabout() : Label1(this), Label2(this), Label3(this), Label4(this), Label5(this) {
  SetCaption("About");
  SetBorderStyle(bsDialog);
  SetClientSize(336, 180);
  Label1.SetBounds(24, 16, 296, 17);
  Label1.SetCaption("Radar software for FlightGear flight simulator");
  Label2.SetBounds(24, 56, 296, 17);
  Label2.SetCaption("Made by the radar station project");
  Label3.SetBounds(96, 80, 224, 17);
  Label3.SetCaption("https://radar-station.example.org");
  Label4.SetBounds(96, 104, 224, 17);
  Label4.SetCaption("station@radar-station.example.org");
  Label5.SetBounds(168, 153, 160, 17);
  Label5.SetCaption("Version: 3.03 (Nov 2011)");
}

void AboutInitialization() {}
void AboutFinalization() {}
