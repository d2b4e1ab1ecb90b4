// A mouse button on the radar picture: the middle one marks the nearest fix important, the
// left one selects the nearest aircraft's pilot, the right one addresses him in the chat edit.
#include "app/fmain.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "radar/picking.h"
#include "radar/views.h"

void TFmain1::IradarMouseDown(TObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/,
                              int X, int Y) {
  if (Button == mbMiddle) {
    // Whatever is found, the background shows the markings anew at the next frame.
    if (StationData.FixCount > 0) RadarDirty = true;
    const int32_t fix = PickFix(X, Y);
    if (fix >= 0) StationData.Fixes[fix].Important = !StationData.Fixes[fix].Important;
    return;
  }

  const int32_t found = PickAircraft(X, Y);
  if (found < 0) return;
  const std::string& callsign = AircraftTable[found].Callsign;
  if (Button == mbLeft) {
    // Not listed yet: the list follows on the next housekeeping tick.
    const int line = CLBpilots.IndexOf(callsign);
    if (line >= 0) CLBpilots.SetItemIndex(line);
  } else if (Button == mbRight) {
    if (Echatmsg.Text().empty()) Echatmsg.SetText("-->");
    Echatmsg.SetText(Echatmsg.Text() + callsign + ": ");
    Echatmsg.SetFocus();
    Echatmsg.SetSelStart(static_cast<int>(Echatmsg.Text().size()));
    Echatmsg.SetSelLength(0);
  }
}
