// The main window's housekeeping tick and pilots list.
#include "app/fmain.h"

int32_t PilotSelIndex = 0;
int32_t PilotPrevSelIndex = 0;
bool PilotCheckClicked = false;

void TFmain1::TseznamLetadelTimer(TObject* /*Sender*/) {}

void TFmain1::ShowSelectedAircraft() {}

void TFmain1::Bpilot_zadnyClick(TObject* /*Sender*/) {}

void TFmain1::EpocetPilotuClick(TObject* /*Sender*/) {}

void TFmain1::CLBpilotsMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/,
                                 TShiftState /*Shift*/, int /*X*/, int /*Y*/) {}

void TFmain1::CLBpilotsClickCheck(TObject* /*Sender*/) {}

void TFmain1::CLBpilotsDblClick(TObject* /*Sender*/) {}

void TFmain1::CLBpilotsMouseUp(TObject* /*Sender*/, TMouseButton /*Button*/,
                               TShiftState /*Shift*/, int /*X*/, int /*Y*/) {}
