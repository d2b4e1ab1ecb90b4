// The main window's keyboard shortcuts. The window previews every key before the focused
// control; a shortcut that sets the key to 0 keeps it from that control.
#include "app/about.h"
#include "app/fmain.h"
#include "fgcom/ffgcomm.h"
#include "messaging/chatshortcuts.h"

namespace {

// The chat edit takes the focus with the caret after its text and nothing selected.
void FocusAtEnd(TEdit& edit) {
  edit.SetFocus();
  edit.SetSelStart(-1);
  edit.SetSelLength(0);
}

}  // namespace

void TFmain1::FormKeyDown(TObject* /*Sender*/, Word& Key, TShiftState Shift) {
  // One test after the other on the same code: a consumed key (0) matches no later one.
  if (Key == VK_OEM_3) {
    if (Shift & ssShift) Echatmsg.SetText("");
    FocusAtEnd(Echatmsg);
    Key = 0;
  }
  // Not consumed: the edit sees Enter after the send, as after a click on ">>>".
  if (Key == VK_RETURN && Echatmsg.Focused()) BchatsendClick(this);
  // The view buttons' switch, the chat edit keeping the focus.
  if (Key >= VK_F1 && Key <= VK_F5) SwitchToView(Key - VK_F1 + 1, this);
  if (Key == VK_F6) Fabout->ShowModal();
  if (Key == VK_F9) BmsgblockallClick(this);
  if (Key == VK_F11) BmsgreleaseallClick(this);
  if (Key == VK_TAB && Echatmsg.Focused()) {
    Echatmsg.SetText(ExpandShortcut(Echatmsg.Text()));
    // The focus stays in the edit, even when nothing was expanded.
    Key = 0;
    FocusAtEnd(Echatmsg);
  }
  if (Key == VK_ADD && Ffgcom->UDPfgcom.Connected() && Ffgcom->CBfgcom.Checked()) {
    // Held down, the key repeats: each repeat only ticks the boxes again.
    CBunmute.SetChecked(true);
    Ffgcom->CBfgcomunmute.SetChecked(true);
    Key = 0;
  }
}

void TFmain1::FormKeyUp(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/) {
  // Released with the connection box unticked still ends push-to-talk.
  if (Key == VK_ADD && Ffgcom->UDPfgcom.Connected()) {
    CBunmute.SetChecked(false);
    Ffgcom->CBfgcomunmute.SetChecked(false);
    Key = 0;
  }
}
