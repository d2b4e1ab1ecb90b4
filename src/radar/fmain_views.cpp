// The main window's view buttons and menu items: preset switch, zoom and pan.
#include "app/fmain.h"
#include "mplink/traffic.h"
#include "radar/views.h"

int TFmain1::ViewNumberOf(const TObject* Sender) const {
  const TObject* const buttons[] = {&Bview1, &Bview2, &Bview3, &Bview4, &Bview5};
  const TObject* const items[] = {&MIzoom1, &MIzoom2, &MIzoom3, &MIzoom4, &MIzoom5};
  for (int n = 1; n <= 5; ++n) {
    if (Sender == buttons[n - 1] || Sender == items[n - 1]) return n;
  }
  return 0;
}

void TFmain1::Bview1Click(TObject* Sender) { SwitchToView(ViewNumberOf(Sender), Sender); }

void TFmain1::SwitchToView(int n, TObject* Sender) {
  StoreLayerBoxes(Views[CurrentView]);
  if (n >= 1 && n <= 5) CurrentView = n;
  RadarDirty = true;
  LoadLayerBoxes(Views[CurrentView]);
  // The new preset shows at once, not at the next tick of the refresh timer.
  TrefreshradarTimer(Sender);
}

void TFmain1::BviewLClick(TObject* Sender) {
  view& v = Views[CurrentView];
  if (Sender == &BviewL) PanView(v, PanStep::Left);
  if (Sender == &BviewR) PanView(v, PanStep::Right);
  if (Sender == &BviewU) PanView(v, PanStep::Up);
  if (Sender == &BviewD) PanView(v, PanStep::Down);
  if (Sender == &BviewO) PanView(v, PanStep::Centre);
  RadarDirty = true;
}

void TFmain1::BviewPlusClick(TObject* /*Sender*/) {
  ZoomIn(Views[CurrentView]);
  RadarDirty = true;
}

void TFmain1::BviewMinusClick(TObject* /*Sender*/) {
  ZoomOut(Views[CurrentView]);
  RadarDirty = true;
}
