#include "messaging/chatarchiv.h"

TFarchiv* Farchiv = nullptr;

TFarchiv::TFarchiv() {
  SetCaption("Chat Archive");
  SetClientSize(400, 302);
}

void ChatarchivInitialization() {}
void ChatarchivFinalization() {}
