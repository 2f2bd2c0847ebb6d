#pragma once
// The finale's tap-power bar: shown while the finale runs, filled with the
// hit power the taps build.

#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "ui/BaseUIBehaviour.h"

class FinalUI : public BaseUIBehaviour {
 public:
  eng::Ref<eng::Image> tapBar;       ///< the bar's frame
  eng::Ref<eng::Image> tapProgress;  ///< its fill fraction is the hit power

  void Start() override;
  void OnDestroy() override;
  void SetBarFill(float value);

 private:
  bool wired_ = false;
};
