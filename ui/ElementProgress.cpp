/*
 * Drives a meter kept in the prefs as two values, the filled share and the count of opened
 * elements. A win shows the widgets, picks the pictures for the current count and tweens the bar
 * to the stored share. If the share is 1 or more when that tween completes, the coroutine
 * NewElementOpened resets the store, shows the offer, waits, and lets the win screen continue.
 */
#include "ui/ElementProgress.h"

#include "core/GameC.h"
#include "core/LevelsController.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "ui/WinUI.h"

ENG_COMPONENT(ElementProgress, BASE_UI_FIELDS(ElementProgress)
                                   f("elementProgressBar", &ElementProgress::elementProgressBar);
              f("fillSpeed", &ElementProgress::fillSpeed);
              f("openedElement", &ElementProgress::openedElement);
              f("completeImage", &ElementProgress::completeImage);
              f("elements", &ElementProgress::elements);
              f("elementsBackground", &ElementProgress::elementsBackground);
              f("showRewarded", &ElementProgress::showRewarded);
              f("timeToSkipRW", &ElementProgress::timeToSkipRW););

float ElementProgress::ProgressAmount() const {
  return elementProgressBar ? elementProgressBar->fillAmount : 0.0f;
}

void ElementProgress::Awake() {
  BaseUIBehaviour::Awake();
  winUi = eng::FindObjectOfType<WinUI>(true);
}

void ElementProgress::Start() {
  BaseUIBehaviour::Start();
  GameC* game = GameC::Instance();
  game->OnLevelWin.Add<&ElementProgress::ShowOnWin>(this);
  game->OnLevelWin.Add<&ElementProgress::SetBarFill>(this);
  LevelsController::Instance()->OnLevelLoaded.Add<&ElementProgress::HideOnLoaded>(this);
  wired_ = true;
}

void ElementProgress::OnDestroy() {
  BaseUIBehaviour::OnDestroy();
  // The tween's completion callback holds this object's pointer, so it must not outlive the
  // object.
  fill_.Kill();
  if (!wired_) return;
  if (GameC* game = GameC::InstanceOrNull()) {
    game->OnLevelWin.Remove<&ElementProgress::ShowOnWin>(this);
    game->OnLevelWin.Remove<&ElementProgress::SetBarFill>(this);
  }
  if (LevelsController* levels = LevelsController::InstanceOrNull())
    levels->OnLevelLoaded.Remove<&ElementProgress::HideOnLoaded>(this);
}

void ElementProgress::Init() {
  BaseUIBehaviour::Init();
  // The first win after a launch fills from where the meter stood, not from
  // whatever the scene's picture shows.
  SetElement();
  if (elementProgressBar)
    elementProgressBar->fillAmount =
        eng::Current().prefs().GetFloat(GameC::ElementProgressKey, 0.0f);
}

void ElementProgress::SetBarFill() {
  showRewarded->gameObject().SetActive(false);
  SetElement();
  const float goal = eng::Current().prefs().GetFloat(GameC::ElementProgressKey, 0.0f);
  // A fill left from an earlier win would go on writing the same fillAmount as the new one.
  fill_.Kill();
  fill_ = eng::Tween::Fill(elementProgressBar.get(), goal, fillSpeed).OnComplete([this] {
    // The share is read again when the bar arrives: 0.75 ends here, 1.0 opens the element. The
    // started flag keeps a second opening from running beside the first.
    if (eng::Current().prefs().GetFloat(GameC::ElementProgressKey, 0.0f) >= 1.0f && !started)
      StartCoroutine(NewElementOpened());
  });
}

void ElementProgress::SetElement() {
  const int n = eng::Current().prefs().GetInt(ElementNumKey, 0);
  // The count of opened elements is also the index of the one being filled. With three pictures in
  // each list, a count of 3 is past the end and the last pictures stay.
  if (n < 0 || static_cast<std::size_t>(n) >= elements.size() ||
      static_cast<std::size_t>(n) >= elementsBackground.size())
    return;
  openedElement->sprite = elementsBackground[static_cast<std::size_t>(n)];
  elementProgressBar->sprite = elements[static_cast<std::size_t>(n)];
}

eng::Routine ElementProgress::NewElementOpened() {
  started = true;
  co_await eng::Seconds(0.5f);
  // The count and the empty meter go to the store together: an opening is
  // never half written.
  eng::Prefs& prefs = eng::Current().prefs();
  // The pictures on screen do not change here; the new count takes effect at the next SetElement.
  prefs.SetInt(ElementNumKey, prefs.GetInt(ElementNumKey, 0) + 1);
  prefs.SetFloat(GameC::ElementProgressKey, 0.0f);
  showRewarded->gameObject().SetActive(true);
  co_await eng::Seconds(timeToSkipRW);
  if (winUi) winUi->Continue();
  started = false;
}
