// The main window's "Rwys" button: the runway dialog filled from the runway-end flags and
// read back into them.
#include "app/fmain.h"
#include "mplink/mpdata.h"
#include "navdata/frunways.h"
#include "navdata/runwayend.h"
#include "radar/views.h"

void TFmain1::BviewO1Click(TObject* /*Sender*/) {
  TFrwys& d = *Frwys;
  d.CLBarrivals.Clear();
  d.CLBdepartures.Clear();
  // A designator that does not convert ends the handler here, before the dialog shows and
  // with the flags and the radar untouched.
  for (int32_t i = 0; i < StationData.RunwayCount; ++i) {
    const Rdata_draha& r = StationData.Runways[i];
    d.CLBarrivals.SetChecked(d.CLBarrivals.Add(r.Designator), r.ArrivalEnd1);
    d.CLBdepartures.SetChecked(d.CLBdepartures.Add(r.Designator), r.DepartureEnd1);
    const std::string opposite = ReciprocalRunway(r.Designator);
    d.CLBarrivals.SetChecked(d.CLBarrivals.Add(opposite), r.ArrivalEnd2);
    d.CLBdepartures.SetChecked(d.CLBdepartures.Add(opposite), r.DepartureEnd2);
  }

  if (d.ShowModal() == mrOk) {
    for (int32_t i = 0; i < StationData.RunwayCount; ++i) {
      Rdata_draha& r = StationData.Runways[i];
      r.ArrivalEnd1 = d.CLBarrivals.Checked(2 * i);
      r.ArrivalEnd2 = d.CLBarrivals.Checked(2 * i + 1);
      r.DepartureEnd1 = d.CLBdepartures.Checked(2 * i);
      r.DepartureEnd2 = d.CLBdepartures.Checked(2 * i + 1);
    }
  }
  // Also after the close box: the lines of the flags as they are now.
  RadarDirty = true;
}
