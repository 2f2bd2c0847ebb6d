/*
 * Ties a screen to the game's one-time set-up event and switches its content object on and off.
 */
#include "ui/BaseUIBehaviour.h"

#include "core/GameC.h"
#include "engine/ui/Button.h"

void BaseUIBehaviour::Awake() {}

void BaseUIBehaviour::Start() {
  if (GameC* game = GameC::Instance())
    game->OnInitComplite.Add<&BaseUIBehaviour::InitFromGame>(this);
}

void BaseUIBehaviour::OnDestroy() {
  if (GameC* game = GameC::InstanceOrNull())
    game->OnInitComplite.Remove<&BaseUIBehaviour::InitFromGame>(this);
}

void BaseUIBehaviour::Init() {
  // Hide is virtual, so a kind that overrides it runs its own version here, fade or button lock
  // included.
  if (hideOnInit) Hide();
}

void BaseUIBehaviour::Show() {
  if (content) content->SetActive(true);
}

void BaseUIBehaviour::Hide() {
  if (content) content->SetActive(false);
}

void BaseUIBehaviour::SetButtonInteractible(eng::Button* button, bool enable) {
  if (button) button->interactable = enable;
}
