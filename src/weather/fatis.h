// The message composer: ready-made ATIS and information messages for the chat.
#pragma once

#include "platform/controls.h"

class TFatis1 : public TForm {
 public:
  TFatis1();
};

extern TFatis1* Fatis1;

void FatisInitialization();
void FatisFinalization();
