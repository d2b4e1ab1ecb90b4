// The chat archive: every chat line shown, newest on top, kept after it left the chat list.
#pragma once

#include <string>

#include "platform/controls.h"

class TFarchiv : public TForm {
 public:
  TFarchiv();

  TMemo Marchiv;
  TButton Ball;  // "Delete all"
  TCheckBox CBautoscroll;

  void BallClick(TObject* Sender);
};

extern TFarchiv* Farchiv;

// A new chat line goes on top of the archive, when the archive exists. While the archive is
// shown with "Auto scroll" checked, the caret goes to the top, which brings the line into view;
// a hidden archive keeps its caret where it was.
void ArchiveChatLine(const std::string& line);

void ChatarchivInitialization();
void ChatarchivFinalization();
