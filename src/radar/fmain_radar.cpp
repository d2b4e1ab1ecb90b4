// The main window's radar layer switches and the preset file button.
#include "app/fmain.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "radar/viewfile.h"
#include "radar/views.h"

void TFmain1::IradarResize(TObject* /*Sender*/) { RadarDirty = true; }

void TFmain1::BsaveClick(TObject* /*Sender*/) { SaveViews("./" + StationData.Icao + ".txt"); }

// Both copy in the same order, so that the boxes' change events come in a fixed order.
void TFmain1::StoreLayerBoxes(view& preset) const {
  preset.ShowRings = CBshowcircles.Checked();
  preset.ShowOtherAirports = CBostatniletiste.Checked();
  preset.ShowNavaids = CBnav.Checked();
  preset.ShowMarkers = CBmarker.Checked();
  preset.ShowFixes = CBfix.Checked();
  preset.OnlyImportantFixes = CBfiximp.Checked();
}

void TFmain1::LoadLayerBoxes(const view& preset) {
  CBshowcircles.SetChecked(preset.ShowRings);
  CBostatniletiste.SetChecked(preset.ShowOtherAirports);
  CBnav.SetChecked(preset.ShowNavaids);
  CBmarker.SetChecked(preset.ShowMarkers);
  CBfix.SetChecked(preset.ShowFixes);
  CBfiximp.SetChecked(preset.OnlyImportantFixes);
}
