#include "ui/BaseEndScreenUI.h"

#include "core/GameC.h"

void BaseEndScreenUI::Awake() {
  BaseUIBehaviour::Awake();
  canvasGroup = GetComponent<eng::CanvasGroup>();
}

void BaseEndScreenUI::Init() {
  if (hideOnInit) {
    Hide();
    // Transparent from now on: the widgets go at once rather than after a
    // fade of nothing, so they catch no tap meant for the level.
    fade_.Kill();
    BaseUIBehaviour::Hide();
  }
  if (canvasGroup) canvasGroup->alpha = 0.0f;
  GameC::Instance()->OnLevelStartLoading.Add<&BaseEndScreenUI::OnLevelStartLoading>(this);
  listening_ = true;
}

void BaseEndScreenUI::OnDestroy() {
  BaseUIBehaviour::OnDestroy();
  fade_.Kill();
  if (!listening_) return;
  if (GameC* game = GameC::InstanceOrNull())
    game->OnLevelStartLoading.Remove<&BaseEndScreenUI::OnLevelStartLoading>(this);
}

void BaseEndScreenUI::Show() {
  shown_ = true;
  BaseUIBehaviour::Show();
  fade_.Kill();
  fade_ = eng::Tween::Fade(canvasGroup.get(), 1.0f, fadeTime);
}

void BaseEndScreenUI::Hide() {
  shown_ = false;
  fade_.Kill();
  fade_ = eng::Tween::Fade(canvasGroup.get(), 0.0f, fadeTime).OnComplete([this] {
    BaseUIBehaviour::Hide();
  });
}

void BaseEndScreenUI::OnLevelStartLoading(int /*levelNumber*/) {
  // Whatever led away from the level (a button here, the QA console, a
  // restart), the new level does not start under an old result.
  if (shown_) Hide();
}
