// The chat archive: every chat line shown, newest on top, kept after it left the chat list.
#pragma once

#include "platform/controls.h"

class TFarchiv : public TForm {
 public:
  TFarchiv();
};

extern TFarchiv* Farchiv;

void ChatarchivInitialization();
void ChatarchivFinalization();
