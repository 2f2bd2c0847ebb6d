/*
 * Holds an opaque image over the screen from Start and at each level load, then tweens it to
 * transparent once the level has loaded. FadeSilent and OnLevelLoaded share fade_, and both kill
 * the earlier tween first, so an old fade cannot work against the new state.
 */
#include "ui/SceneFaderUI.h"

#include "core/GameC.h"
#include "engine/Registry.h"

ENG_COMPONENT(SceneFaderUI, f("fadeTime", &SceneFaderUI::fadeTime););

void SceneFaderUI::Awake() {
  fadeImage = GetComponent<eng::Image>();
}

void SceneFaderUI::Start() {
  FadeSilent();
  GameC* game = GameC::Instance();
  if (!game) return;
  game->OnLevelStartLoading.Add<&SceneFaderUI::OnLevelStartLoading>(this);
  game->OnLevelLoaded.Add<&SceneFaderUI::OnLevelLoaded>(this);
  wired_ = true;
}

void SceneFaderUI::OnDestroy() {
  fade_.Kill();
  if (!wired_) return;
  if (GameC* game = GameC::InstanceOrNull()) {
    game->OnLevelStartLoading.Remove<&SceneFaderUI::OnLevelStartLoading>(this);
    game->OnLevelLoaded.Remove<&SceneFaderUI::OnLevelLoaded>(this);
  }
}

void SceneFaderUI::FadeSilent() {
  fade_.Kill();
  if (fadeImage) fadeImage->SetAlpha(1.0f);
  ShowChildren(true);
}

void SceneFaderUI::OnLevelStartLoading(int /*levelNumber*/) {
  FadeSilent();
}

void SceneFaderUI::OnLevelLoaded(int /*levelNumber*/) {
  // The children go off at once; only the image takes fadeTime to disappear.
  ShowChildren(false);
  fade_.Kill();
  fade_ = eng::Tween::Fade(fadeImage.get(), 0.0f, fadeTime);
}

void SceneFaderUI::ShowChildren(bool on) {
  eng::Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject().SetActive(on);
}
