#pragma once
// The coin counter: mirrors the stored coin balance whenever it changes
// (rewards, the tripled reward, a skin bought), with no polling.

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "ui/BaseUIBehaviour.h"

class CoinsUI : public BaseUIBehaviour {
 public:
  eng::Ref<eng::Text> coinsText;

  void OnDestroy() override;
  void SetCoinsText(int coinsCount);

 protected:
  void Init() override;

 private:
  bool subscribed_ = false;
};
