#pragma once
// The lose screen: one restart button, locked while the screen fades out, so
// a double tap restarts once.

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "ui/BaseEndScreenUI.h"

class LoseUI : public BaseEndScreenUI {
 public:
  eng::Ref<eng::Button> restartButton;

  void OnDestroy() override;
  void Show() override;
  void Hide() override;
  void OnRestartButtonClicked();

 protected:
  void Init() override;

 private:
  bool wired_ = false;
};
