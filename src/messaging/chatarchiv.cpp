/*
 * Runs the chat archive window, a memo of chat lines with the newest on top. The main window's
 * chat adds lines through ArchiveChatLine, which always inserts at index 0. "Delete all" clears
 * the memo.
 */
#include "messaging/chatarchiv.h"

TFarchiv* Farchiv = nullptr;

TFarchiv::TFarchiv() : Marchiv(this), Ball(this), CBautoscroll(this) {
  SetCaption("Chat Archive");
  SetClientSize(400, 302);

  // The memo takes the window; the button and the box stay in a row under it.
  Marchiv.SetBounds(0, 0, 400, 272);
  Marchiv.SetAnchors(akLeft | akTop | akRight | akBottom);
  // The heading is an ordinary memo line, so "Delete all" removes it too.
  Marchiv.AddLine("*** Chat archive ***");
  Ball.SetBounds(4, 275, 90, 25);
  Ball.SetAnchors(akLeft | akBottom);
  Ball.SetCaption("Delete all");
  CBautoscroll.SetBounds(102, 277, 100, 22);
  CBautoscroll.SetAnchors(akLeft | akBottom);
  CBautoscroll.SetCaption("Auto scroll");
  CBautoscroll.SetChecked(true);

  Ball.OnClick = [this](TObject* sender) { BallClick(sender); };
}

void TFarchiv::BallClick(TObject* /*Sender*/) { Marchiv.ClearLines(); }

void ArchiveChatLine(const std::string& line) {
  // Lines archived before CreateWindows builds the window are dropped, not queued.
  if (Farchiv == nullptr) return;
  Farchiv->Marchiv.InsertLine(0, line);
  if (Farchiv->Visible() && Farchiv->CBautoscroll.Checked()) Farchiv->Marchiv.SetCaretPos(0, 0);
}

void ChatarchivInitialization() {}
void ChatarchivFinalization() {}
