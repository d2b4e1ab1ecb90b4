// The main window's housekeeping tick and pilots list.
#include "mplink/fmain_pilots.h"

#include "app/fmain.h"
#include "mplink/housekeeping.h"
#include "mplink/traffic.h"
#include "rtl/clock.h"
#include "rtl/conv.h"
#include "rtl/strsplit.h"

int32_t PilotSelIndex = 0;
int32_t PilotPrevSelIndex = 0;
bool PilotCheckClicked = false;

namespace {

// Leaves the list without a selected line, as the list itself does it: line 0 is selected and
// at once deselected.
void ClearPilotSelection(TCheckListBox& list) {
  if (list.Count() == 0) return;
  list.SetItemIndex(0);
  list.SetSelected(0, false);
}

}  // namespace

void TFmain1::TseznamLetadelTimer(TObject* /*Sender*/) {
  // One clock reading for the whole tick, so that every step judges the same moment.
  const uint32_t now = TimeOfDayHundredths();

  // Drop the silent aircraft. The index stays put after a removal: the entry that moved into
  // the freed place is looked at next.
  int32_t i = 0;
  while (i < AircraftCount) {
    if (!IsStale(now, AircraftTable[i].LastUpdate)) {
      ++i;
      continue;
    }
    const int line = CLBpilots.IndexOf(AircraftTable[i].Callsign);
    if (line >= 0) {
      CLBpilots.Delete(line);
    } else {
      // The list has lost track of the table; it is rebuilt below.
      while (CLBpilots.Count() > 0) CLBpilots.Delete(0);
    }
    RemoveAircraft(i);
  }

  // Every aircraft gets its line; callsigns that differ only in case share one.
  for (i = 0; i < AircraftCount; ++i) {
    if (CLBpilots.IndexOf(AircraftTable[i].Callsign) < 0) {
      CLBpilots.Add(AircraftTable[i].Callsign);
      CLBpilots.SetSorted(true);
    }
  }

  EpocetPilotu.SetText(IntToStr(AircraftCount));
  ShowSelectedAircraft();

  // The chat intake and expiry, last in the tick, with the same `now`.
  TakeInPendingChat(now);
  ExpireChatLine(now);
}

void TFmain1::ShowSelectedAircraft() {
  const int sel = CLBpilots.ItemIndex();
  const std::string name = sel >= 0 ? TrimBlanks(CLBpilots.Item(sel)) : std::string();
  const aircraft* found = name.empty() ? nullptr : FindAircraft(name);
  if (found == nullptr) {
    for (TLabel* label : {&LletadloLon, &LletadloLat, &LletadloAlt, &LletadloTyp, &LletadloHdg}) {
      label->SetCaption("--");
    }
    return;
  }
  LletadloLon.SetCaption(FormatFixed(found->Lon, 6));
  LletadloLat.SetCaption(FormatFixed(found->Lat, 6));
  LletadloAlt.SetCaption(FormatFixed(found->Alt, 0));
  LletadloTyp.SetCaption(found->Model);
  LletadloHdg.SetCaption(FormatFixed(found->Heading, 1));
}

void TFmain1::Bpilot_zadnyClick(TObject* /*Sender*/) { ClearPilotSelection(CLBpilots); }

void TFmain1::EpocetPilotuClick(TObject* /*Sender*/) {
  while (CLBpilots.Count() > 0) CLBpilots.Delete(0);
}

// A press is seen before the click moves the selection: remember where it was.
void TFmain1::CLBpilotsMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/,
                                 TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  const int sel = CLBpilots.ItemIndex();
  PilotPrevSelIndex = PilotSelIndex;
  PilotSelIndex = sel;
  PilotCheckClicked = false;
}

void TFmain1::CLBpilotsClickCheck(TObject* /*Sender*/) { PilotCheckClicked = true; }

void TFmain1::CLBpilotsDblClick(TObject* /*Sender*/) {
  for (int i = 0; i < CLBpilots.Count(); ++i) {
    if (!CLBpilots.Selected(i)) continue;
    CLBpilots.SetChecked(i, !CLBpilots.Checked(i));
    if (Echatmsg.Text().empty()) Echatmsg.SetText("-->");
    Echatmsg.SetText(Echatmsg.Text() + CLBpilots.Item(i) + ": ");
    Echatmsg.SetFocus();
    Echatmsg.SetSelStart(static_cast<int>(Echatmsg.Text().size()));
    Echatmsg.SetSelLength(0);
  }
  // The first click of the double click moved the selection; the release puts back the one
  // from before it.
  PilotSelIndex = PilotPrevSelIndex;
  PilotCheckClicked = true;
}

void TFmain1::CLBpilotsMouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                               int /*X*/, int /*Y*/) {
  if (PilotCheckClicked) {
    if (PilotSelIndex >= 0 && PilotSelIndex < CLBpilots.Count()) {
      CLBpilots.SetItemIndex(PilotSelIndex);
    } else {
      // No line was selected before the press, or the tick removed it meanwhile: the line
      // that the press selected must not stay selected.
      ClearPilotSelection(CLBpilots);
    }
  }
  PilotCheckClicked = false;
}
