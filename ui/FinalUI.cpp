/*
 * Shows its widgets when the finale starts, hides them when it stops, and copies each hit-power
 * update into the bar.
 */
#include "ui/FinalUI.h"

#include "engine/Registry.h"
#include "fight/FinaleController.h"

ENG_COMPONENT(FinalUI, BASE_UI_FIELDS(FinalUI) f("tapBar", &FinalUI::tapBar);
              f("tapProgress", &FinalUI::tapProgress););

void FinalUI::Start() {
  BaseUIBehaviour::Start();
  FinaleController* finale = FinaleController::Instance();
  if (!finale) return;
  // Show and Hide are members of the base, so the object is passed as the base too; OnDestroy
  // names the same pairs to remove them.
  finale->OnStartFinale.Add<&BaseUIBehaviour::Show>(static_cast<BaseUIBehaviour*>(this));
  finale->OnStopFinale.Add<&BaseUIBehaviour::Hide>(static_cast<BaseUIBehaviour*>(this));
  finale->OnHitPowerUpdate.Add<&FinalUI::SetBarFill>(this);
  wired_ = true;
}

void FinalUI::OnDestroy() {
  BaseUIBehaviour::OnDestroy();
  // Nothing was subscribed if Start found no finale.
  if (!wired_) return;
  if (FinaleController* finale = FinaleController::InstanceOrNull()) {
    finale->OnStartFinale.Remove<&BaseUIBehaviour::Show>(static_cast<BaseUIBehaviour*>(this));
    finale->OnStopFinale.Remove<&BaseUIBehaviour::Hide>(static_cast<BaseUIBehaviour*>(this));
    finale->OnHitPowerUpdate.Remove<&FinalUI::SetBarFill>(this);
  }
}

void FinalUI::SetBarFill(float value) {
  tapProgress->fillAmount = value;
}
