// The main window's radar picture: the frame, the background layer, the layer switches and
// the preset file button.
#include "app/fmain.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "navdata/frunways.h"
#include "radar/radardraw.h"
#include "radar/viewfile.h"
#include "radar/views.h"

// Redraws the background layer only when something has marked it dirty. It then builds a frame
// from that layer with the current traffic switches. SwitchToView also calls this directly.
void TFmain1::TrefreshradarTimer(TObject* /*Sender*/) {
  if (RadarBackground == nullptr) return;  // before the window's creation handler
  if (RadarDirty) {
    // The flag is cleared before drawing.
    RadarDirty = false;
    DrawRadarBackground();
  }
  TrafficSwitches switches;
  switches.Model = CBactype.Checked();
  switches.Speed = CBacspd.Checked();
  switches.Heading = CBachdg.Checked();
  switches.SelectedCross = CBselcross.Checked();
  switches.Trails = CBtrails.Checked();
  // While Frwys does not exist, separation lines stay off.
  switches.Separation = Frwys != nullptr && Frwys->CBseparation.Checked();
  // The lookup tells DrawRadarFrame whether a callsign's line in CLBpilots is selected and
  // checked. A callsign that is not listed gets a default PilotListState.
  DrawRadarFrame(Iradar.Picture(), *RadarBackground, Iradar.Width(), Iradar.Height(),
                 Views[CurrentView], switches, [this](const std::string& callsign) {
                   PilotListState state;
                   const int line = CLBpilots.IndexOf(callsign);
                   if (line >= 0) {
                     state.Selected = CLBpilots.Selected(line);
                     state.Controlled = CLBpilots.Checked(line);
                   }
                   return state;
                 });
}

// The layer boxes are read at drawing time. The :: prefix calls the free function of this name,
// not this member.
void TFmain1::DrawRadarBackground() {
  BackgroundLayers layers;
  layers.Navaids = CBnav.Checked();
  layers.Markers = CBmarker.Checked();
  layers.Fixes = CBfix.Checked();
  layers.OnlyImportantFixes = CBfiximp.Checked();
  layers.OtherAirports = CBostatniletiste.Checked();
  layers.Rings = CBshowcircles.Checked();
  ::DrawRadarBackground(*RadarBackground, Iradar.Width(), Iradar.Height(), Views[CurrentView],
                        layers);
}

// The next timer tick redraws the background at the new size.
void TFmain1::IradarResize(TObject* /*Sender*/) { RadarDirty = true; }

// The file is named after the station: ICAO "ABCD" gives "./ABCD.txt" in the working directory.
void TFmain1::BsaveClick(TObject* /*Sender*/) { SaveViews("./" + StationData.Icao + ".txt"); }

// Both copy in the same order, so that the boxes' change events come in a fixed order.
void TFmain1::StoreLayerBoxes(view& preset) const {
  // Stores the current boxes into the preset being left.
  preset.ShowRings = CBshowcircles.Checked();
  preset.ShowOtherAirports = CBostatniletiste.Checked();
  preset.ShowNavaids = CBnav.Checked();
  preset.ShowMarkers = CBmarker.Checked();
  preset.ShowFixes = CBfix.Checked();
  preset.OnlyImportantFixes = CBfiximp.Checked();
}

// Each SetChecked sets a box, and its change event follows from that.
void TFmain1::LoadLayerBoxes(const view& preset) {
  CBshowcircles.SetChecked(preset.ShowRings);
  CBostatniletiste.SetChecked(preset.ShowOtherAirports);
  CBnav.SetChecked(preset.ShowNavaids);
  CBmarker.SetChecked(preset.ShowMarkers);
  CBfix.SetChecked(preset.ShowFixes);
  CBfiximp.SetChecked(preset.OnlyImportantFixes);
}
