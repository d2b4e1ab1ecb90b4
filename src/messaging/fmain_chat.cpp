// The main window's chat: the chat list with its log and archive, the intake and expiry of the
// housekeeping tick, sending with the hold, the per-pilot controls and the abbreviations.
#include "app/fmain.h"
#include "messaging/chatarchiv.h"
#include "messaging/chatlogdata.h"
#include "messaging/chatshortcuts.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "rtl/clock.h"

namespace {

// The send gate is the chat edit's background colour.
constexpr TColor kChatTooLongColor = 0x80D2FF;
constexpr TColor kChatHoldColor = 0xC2C2FF;
// A longer text does not fit a packet once a blank may have to be appended to it.
constexpr std::string::size_type kChatSendableLength = 126;

// The edit's normal colour, by way of white as the send gate has always gone back to it.
void ShowChatEditNormal(TEdit& edit) {
  edit.SetColor(clWhite);
  edit.SetColor(clWindow);
}

// Leaves the list without a selected line, as the list itself does it: line 0 is selected and
// at once deselected.
void ClearChatSelection(TCheckListBox& list) {
  if (list.Count() == 0) return;
  list.SetItemIndex(0);
  list.SetSelected(0, false);
}

// Sets a flag of the entry whose callsign is the selected pilot line's text. The decoder keeps
// one entry per callsign, so the first match is the only one.
template <typename SetFlag>
void ForSelectedPilot(const TCheckListBox& pilots, SetFlag setFlag) {
  for (int line = 0; line < pilots.Count(); ++line) {
    if (!pilots.Selected(line)) continue;
    if (aircraft* pilot = FindAircraft(pilots.Item(line))) setFlag(*pilot);
  }
}

}  // namespace

void TFmain1::ConnectChatHandlers() {
  CLBchat.OnClick = [this](TObject* sender) { CLBchatClick(sender); };
  CLBchat.OnClickCheck = [this](TObject* sender) { CLBchatClickCheck(sender); };
  CLBchat.OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                             int y) { CLBchatMouseUp(sender, button, shift, x, y); };

  const TNotifyEvent markAll = [this](TObject* sender) { BmsgblockallClick(sender); };
  Bmsgblockall.OnClick = markAll;
  MImsgMarkAll.OnClick = markAll;
  const TNotifyEvent unmarkAll = [this](TObject* sender) { BmsgreleaseallClick(sender); };
  Bmsgreleaseall.OnClick = unmarkAll;
  MImsgUnmarkAll.OnClick = unmarkAll;

  MImsgMarkControled.OnClick = [this](TObject* sender) { MImsgMarkControledClick(sender); };
  MImsgMarkReceived.OnClick = [this](TObject* sender) { MImsgMarkReceivedClick(sender); };
  MImsgShowMy.OnClick = [this](TObject* sender) { MImsgShowMyClick(sender); };
  CBnechatrizene.OnChange = [this](TObject* sender) { CBnechatrizeneChange(sender); };
  CBnechatvse.OnChange = [this](TObject* sender) { CBnechatvseChange(sender); };
  CBzobrazovatmojezpravy.OnChange = [this](TObject* sender) {
    CBzobrazovatmojezpravyChange(sender);
  };

  const TNotifyEvent archive = [this](TObject* sender) { BarchivClick(sender); };
  Barchiv.OnClick = archive;
  MImsgArchive.OnClick = archive;

  Echatmsg.OnChange = [this](TObject* sender) { EchatmsgChange(sender); };
  Echatmsg.OnKeyDown = [this](TObject* sender, Word& key, TShiftState shift) {
    EchatmsgKeyDown(sender, key, shift);
  };
  Bchatsend.OnClick = [this](TObject* sender) { BchatsendClick(sender); };
  Tchatrozestup.OnTimer = [this](TObject* sender) { TchatrozestupTimer(sender); };

  MPpilotMIrepeat.OnClick = [this](TObject* sender) { MPpilotMIrepeatClick(sender); };
  MPpilotMIdisable.OnClick = [this](TObject* sender) { MPpilotMIdisableClick(sender); };
  MPpilotMIenable.OnClick = [this](TObject* sender) { MPpilotMIenableClick(sender); };
  const TNotifyEvent rescan = [this](TObject* sender) { BmsgrescanClick(sender); };
  Bmsgrescan.OnClick = rescan;
  MImsgRepeatAll.OnClick = rescan;

  const TNotifyEvent reload = [this](TObject* sender) { BatcrefreshClick(sender); };
  Batcrefresh.OnClick = reload;
  MImsgReloadShortcuts.OnClick = reload;
}

// ---- Chat list, log and archive ----

void TFmain1::VlozitZpravu(const std::string& text, bool marked) {
  // A full log takes nothing, and nothing goes to the list or the archive either.
  if (ChatCount >= kChatLogSize) return;
  AppendChatEntry(TimeOfDayHundredths(), StationData.Callsign, text, CLBchat.Count());
  const int line = CLBchat.Add(text);
  CLBchat.SetChecked(line, marked);
  ArchiveChatLine(text);
}

void TFmain1::BmsgblockallClick(TObject* /*Sender*/) {
  for (int i = 0; i < CLBchat.Count(); ++i) CLBchat.SetChecked(i, true);
}

void TFmain1::BmsgreleaseallClick(TObject* /*Sender*/) {
  for (int i = 0; i < CLBchat.Count(); ++i) CLBchat.SetChecked(i, false);
}

// Everything happens when the button is released.
void TFmain1::CLBchatClick(TObject* /*Sender*/) {}

// A click on a line's box has already inverted that line's mark.
void TFmain1::CLBchatClickCheck(TObject* /*Sender*/) { ChatCheckClicked = true; }

void TFmain1::CLBchatMouseUp(TObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/,
                             int /*X*/, int /*Y*/) {
  const bool boxClicked = ChatCheckClicked;
  ChatCheckClicked = false;
  if (Button == mbLeft) {
    // A click on the box inverts the mark once, as a click on the line's text does.
    if (!boxClicked) {
      for (int i = 0; i < CLBchat.Count(); ++i) {
        if (CLBchat.Selected(i)) CLBchat.SetChecked(i, !CLBchat.Checked(i));
      }
    }
    ClearChatSelection(CLBchat);
  } else if (Button == mbRight) {
    // Addresses the sender: the line up to its first colon, and a blank.
    for (int i = 0; i < CLBchat.Count(); ++i) {
      if (!CLBchat.Selected(i)) continue;
      const std::string line = CLBchat.Item(i);
      const std::string::size_type colon = line.find(':');
      if (colon != std::string::npos) {
        Echatmsg.SetText(Echatmsg.Text() + line.substr(0, colon + 1) + " ");
      }
    }
    ClearChatSelection(CLBchat);
  }
}

// The switches live in their check boxes; the menu items only mirror them.
void TFmain1::MImsgMarkControledClick(TObject* /*Sender*/) {
  CBnechatrizene.SetChecked(!CBnechatrizene.Checked());
}

void TFmain1::MImsgMarkReceivedClick(TObject* /*Sender*/) {
  CBnechatvse.SetChecked(!CBnechatvse.Checked());
}

void TFmain1::MImsgShowMyClick(TObject* /*Sender*/) {
  CBzobrazovatmojezpravy.SetChecked(!CBzobrazovatmojezpravy.Checked());
}

void TFmain1::CBnechatrizeneChange(TObject* /*Sender*/) {
  MImsgMarkControled.SetChecked(CBnechatrizene.Checked());
}

void TFmain1::CBnechatvseChange(TObject* /*Sender*/) {
  MImsgMarkReceived.SetChecked(CBnechatvse.Checked());
}

void TFmain1::CBzobrazovatmojezpravyChange(TObject* /*Sender*/) {
  MImsgShowMy.SetChecked(CBzobrazovatmojezpravy.Checked());
}

void TFmain1::BarchivClick(TObject* /*Sender*/) {
  if (Farchiv->Visible()) {
    Farchiv->Hide();
  } else {
    Farchiv->Show();
  }
}

// ---- Intake and expiry: the last two steps of the housekeeping tick ----

void TFmain1::TakeInPendingChat(uint32_t now) {
  for (int32_t i = 0; i < AircraftCount; ++i) {
    aircraft& pilot = AircraftTable[i];
    // While the log is full, or the pilot's chat is off, his text waits.
    if (!pilot.MessagePending || !pilot.ChatEnabled || ChatCount >= kChatLogSize) continue;
    const std::string line = PilotChatLine(pilot.Callsign, pilot.LastMessage);
    const int index = CLBchat.Add(line);
    ArchiveChatLine(line);
    pilot.MessagePending = false;
    AppendChatEntry(now, pilot.Callsign, line, index);
    if (CBnechatrizene.Checked()) {
      const int pilotLine = CLBpilots.IndexOf(pilot.Callsign);
      if (pilotLine >= 0) CLBchat.SetChecked(index, CLBpilots.Checked(pilotLine));
    }
    if (CBnechatvse.Checked()) CLBchat.SetChecked(index, true);
  }
}

void TFmain1::ExpireChatLine(uint32_t now) {
  // At most one line a tick: the first unmarked one that is due.
  const int32_t k = FirstExpiredChatEntry(now, [this](int32_t i) { return CLBchat.Checked(i); });
  if (k < 0) return;
  RemoveChatEntry(k);
  CLBchat.Delete(k);
}

// ---- Sending ----

void TFmain1::EchatmsgChange(TObject* /*Sender*/) {
  if (Echatmsg.Text().size() > kChatSendableLength) {
    Echatmsg.SetColor(kChatTooLongColor);
  } else if (Echatmsg.Color() == kChatTooLongColor) {
    // Short enough again, also while a hold runs.
    ShowChatEditNormal(Echatmsg);
  }
}

void TFmain1::BchatsendClick(TObject* /*Sender*/) {
  // Refused in silence during the hold and while the text is too long.
  if (Echatmsg.Color() != clWindow) return;
  // Receivers take a text as new only when it differs from the last one they had.
  if (Echatmsg.Text() == StationData.OutgoingChat) Echatmsg.SetText(Echatmsg.Text() + " ");
  if (CBzobrazovatmojezpravy.Checked()) {
    VlozitZpravu(StationData.Callsign + ": " + Echatmsg.Text(), false);
  }
  StationData.OutgoingChat = Echatmsg.Text();
  Echatmsg.SetText("");
  if (CBonline.Checked()) TposdataTimer(this);
  // A hold already running is not restarted.
  Tchatrozestup.SetEnabled(true);
  Echatmsg.SetColor(kChatHoldColor);
}

void TFmain1::TchatrozestupTimer(TObject* /*Sender*/) {
  ShowChatEditNormal(Echatmsg);
  if (Echatmsg.Text().size() > kChatSendableLength) Echatmsg.SetColor(kChatTooLongColor);
  Tchatrozestup.SetEnabled(false);
  StationData.OutgoingChat.clear();
}

// ---- Per-pilot chat controls ----

void TFmain1::MPpilotMIrepeatClick(TObject* /*Sender*/) {
  ForSelectedPilot(CLBpilots, [](aircraft& a) { a.MessagePending = true; });
}

void TFmain1::MPpilotMIdisableClick(TObject* /*Sender*/) {
  ForSelectedPilot(CLBpilots, [](aircraft& a) { a.ChatEnabled = false; });
}

void TFmain1::MPpilotMIenableClick(TObject* /*Sender*/) {
  ForSelectedPilot(CLBpilots, [](aircraft& a) { a.ChatEnabled = true; });
}

void TFmain1::BmsgrescanClick(TObject* /*Sender*/) {
  for (int32_t i = 0; i < AircraftCount; ++i) AircraftTable[i].MessagePending = true;
}

// ---- Abbreviations ----

void TFmain1::BatcrefreshClick(TObject* /*Sender*/) {
  ClearShortcuts();
  LoadShortcuts();
}

void TFmain1::EchatmsgKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/) {
  if (Key != VK_HOME) return;
  // Home jumps to the first caret mark and removes it; without one, to the start. Whatever
  // modifier is held, nothing is selected.
  int32_t caret = 0;
  Echatmsg.SetText(StripCaretMark(Echatmsg.Text(), caret));
  Key = 0;
  Echatmsg.SetSelStart(caret);
  Echatmsg.SetSelLength(0);
}
