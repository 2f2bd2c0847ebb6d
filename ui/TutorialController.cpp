#include "ui/TutorialController.h"

#include "core/GameC.h"
#include "engine/Registry.h"
#include "engine/ui/Image.h"
#include "fight/FinaleController.h"

ENG_COMPONENT(TutorialController, f("tutorialItems", &TutorialController::tutorialItems);
              f("hideTutorial", &TutorialController::hideTutorial););

void TutorialController::Start() {
  GameC::Instance()->OnLevelLoaded.Add<&TutorialController::ShowStartTutorial>(this);
  if (FinaleController* finale = FinaleController::InstanceOrNull()) {
    finale->OnStartFinale.Add<&TutorialController::ShowTapTutorial>(this);
    finale->OnStopFinale.Add<&TutorialController::HideTapTutorial>(this);
  }
  hideTutorial->onClick.Add<&TutorialController::HideStartTutorial>(this);
  for (auto& item : tutorialItems) item->Stop();
}

void TutorialController::OnDestroy() {
  if (GameC* game = GameC::InstanceOrNull())
    game->OnLevelLoaded.Remove<&TutorialController::ShowStartTutorial>(this);
  if (FinaleController* finale = FinaleController::InstanceOrNull()) {
    finale->OnStartFinale.Remove<&TutorialController::ShowTapTutorial>(this);
    finale->OnStopFinale.Remove<&TutorialController::HideTapTutorial>(this);
  }
  // A start button that outlives the controller must not call into it.
  if (hideTutorial) hideTutorial->onClick.Remove<&TutorialController::HideStartTutorial>(this);
}

void TutorialController::ShowStartTutorial(int /*levelNumber*/) {
  tutorialItems[0]->Play();
  SetStartButtonLive(true);
}

void TutorialController::SetStartButtonLive(bool live) {
  hideTutorial->interactable = live;
  hideTutorial->SetEnabled(live);
  // The button's see-through image covers the middle of the screen: once the
  // run is on it must not swallow the taps meant for the fight below it.
  if (auto* surface = hideTutorial->GetComponent<eng::Image>()) surface->raycastTarget = live;
}

void TutorialController::HideStartTutorial() {
  if (!tutorialItems[0]->gameObject().activeInHierarchy()) return;
  SetStartButtonLive(false);
  tutorialItems[0]->Stop();
  GameC::Instance()->StartRun.Raise();
}

void TutorialController::ShowTapTutorial() {
  if (tutorialItems.size() > 1) tutorialItems[1]->Play();
}

void TutorialController::HideTapTutorial() {
  if (tutorialItems.size() > 1) tutorialItems[1]->Stop();
}
