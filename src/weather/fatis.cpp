#include "weather/fatis.h"

TFatis1* Fatis1 = nullptr;

TFatis1::TFatis1() {
  SetCaption("Compose messages");
  SetClientSize(400, 319);
}

void FatisInitialization() {}
void FatisFinalization() {}
