/*
 * Switches HUD panels from flags at start, and lets other code set texts, fill the bar, show end
 * panels and fly pick-up images through static calls. Those calls go through Instance, so a
 * handler with the needed fields set must be awake first. The pick-up overloads lead into one: a
 * panel name becomes a position, the handler's own prefab fills in for a missing one, and the last
 * overload makes the copy and its tween. A routine on the handler then destroys the copy.
 */
#include "ui/UiHandler.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

ENG_COMPONENT(UiHandler, f("enableCoins", &UiHandler::enableCoins);
              f("enableProgressBar", &UiHandler::enableProgressBar);
              f("enableTextLevel", &UiHandler::enableTextLevel);
              f("enableTextOther", &UiHandler::enableTextOther);
              f("enableStartPanel", &UiHandler::enableStartPanel);
              f("progressBarFG", &UiHandler::progressBarFG); f("textCoins", &UiHandler::textCoins);
              f("textCoinsLevelCompleted", &UiHandler::textCoinsLevelCompleted);
              f("textOther", &UiHandler::textOther); f("buttonRetry", &UiHandler::buttonRetry);
              f("panelLevelCompleted", &UiHandler::panelLevelCompleted);
              f("panelStart", &UiHandler::panelStart);
              f("panelLevelGameOver", &UiHandler::panelLevelGameOver);
              f("panelCoins", &UiHandler::panelCoins);
              f("panelCoinsLevelCompleted", &UiHandler::panelCoinsLevelCompleted);
              f("panelProgressBar", &UiHandler::panelProgressBar);
              f("panelTextLevel", &UiHandler::panelTextLevel);
              f("pickUpFeedbackImagePrefab", &UiHandler::pickUpFeedbackImagePrefab););

namespace {
void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
  // An unset panel is skipped, so a scene may leave out the ones it does not use.
  if (go) go->SetActive(on);
}
}  // namespace

void UiHandler::Awake() {
  if (!Instance) Instance = this;
}

void UiHandler::OnDestroy() {
  // A duplicate handler never took Instance, so its end must not clear the live one.
  if (Instance == this) Instance = nullptr;
  // wired_ is set only once Start has added the listener; a handler destroyed before that has
  // nothing to remove.
  if (wired_ && buttonRetry) buttonRetry->onClick.Remove<&UiHandler::OnClickRetry>(this);
}

void UiHandler::Start() {
  SetActive(panelCoins, enableCoins);
  // Follows the flag of the handler in Instance, which may be another one than this; the own flag
  // counts only when there is none.
  SetActive(panelCoinsLevelCompleted, Instance ? Instance->enableCoins : enableCoins);
  if (textOther) textOther->gameObject().SetActive(enableTextOther);
  SetActive(panelProgressBar, enableProgressBar);
  SetActive(panelTextLevel, enableTextLevel);
  if (buttonRetry) {
    buttonRetry->onClick.Add<&UiHandler::OnClickRetry>(this);
    wired_ = true;
  }
  if (enableStartPanel) StartCoroutine(DelayStart());
}

eng::Routine UiHandler::DelayStart() {
  SetActive(panelStart, true);
  co_await eng::Seconds(3.0f);
  SetActive(panelStart, false);
}

void UiHandler::CoinsSetValue(const std::string& value) {
  Instance->textCoins->text = value;
}

void UiHandler::OtherTextSetValue(const std::string& value) {
  Instance->textOther->text = value;
}

void UiHandler::ProgressBarSetValue(float value, bool invert) {
  // Nothing is clamped here, so callers pass 0 to 1; inverted, 0.25 fills 0.75 of the bar.
  Instance->progressBarFG->fillAmount = invert ? 1.0f - value : value;
}

void UiHandler::ShowLevelComplete() {
  // Copies the coin text as it stands now, so the final count must be set before this call: "12"
  // shows as "+12".
  Instance->textCoinsLevelCompleted->text = "+" + Instance->textCoins->text;
  SetActive(Instance->panelLevelCompleted, true);
}

void UiHandler::ShowLevelGameOver() {
  SetActive(Instance->panelLevelGameOver, true);
}

eng::Tween UiHandler::ShowPickUpFeedback(const glm::vec3& worldSpaceOrigin,
                                         const glm::vec3& targetAnchoredPosition) {
  return ShowPickUpFeedback(worldSpaceOrigin, targetAnchoredPosition,
                            Instance->pickUpFeedbackImagePrefab.get());
}

eng::Tween UiHandler::ShowPickUpFeedback(const glm::vec3& worldSpaceOrigin,
                                         const glm::vec3& targetAnchoredPosition,
                                         eng::GameObject* feedbackImagePrefab) {
  UiHandler& self = *Instance;
  eng::Camera* camera = eng::Camera::main();
  // Without a prefab or a main camera nothing is created and the caller gets an empty tween.
  if (!feedbackImagePrefab || !camera) return {};
  const glm::vec3 screen = camera->WorldToScreenPoint(worldSpaceOrigin);
  eng::GameObject* copy = eng::Current().Instantiate(*feedbackImagePrefab, &self.transform());
  copy->SetActive(true);
  auto* rect = copy->GetComponent<eng::RectTransform>();
  if (!rect) {
    // The copy already exists here, so it is destroyed rather than left lying on the HUD.
    eng::Destroy(copy);
    return {};
  }
  // The flight needs its start and target as anchored positions, so the screen point is converted
  // once the copy has its parent.
  rect->anchoredPosition = rect->AnchoredPositionAt({screen.x, screen.y});
  eng::Tween flight =
      eng::Tween::AnchorPos(rect, {targetAnchoredPosition.x, targetAnchoredPosition.y}, kFlightTime)
          .SetEase(eng::Ease::Linear);
  // The routine runs on the handler, not on the copy that it destroys.
  self.StartCoroutine(self.DespawnFeedbackImage(flight, copy));
  return flight;
}

eng::Tween UiHandler::ShowPickUpFeedback(const glm::vec3& worldSpaceOrigin,
                                         const std::string& targetPanel) {
  UiHandler& self = *Instance;
  glm::vec2 imageSize(0.0f);
  if (self.pickUpFeedbackImagePrefab)
    if (auto* r = self.pickUpFeedbackImagePrefab->GetComponent<eng::RectTransform>())
      imageSize = r->sizeDelta;
  const glm::vec2 target = self.PanelTarget(targetPanel, imageSize);
  return ShowPickUpFeedback(worldSpaceOrigin, glm::vec3(target.x, target.y, 0.0f));
}

glm::vec2 UiHandler::PanelTarget(const std::string& targetPanel, glm::vec2 imageSize) const {
  const eng::RectTransform* panel = nullptr;
  if (targetPanel == "coin" && panelCoins) panel = panelCoins->GetComponent<eng::RectTransform>();
  if (targetPanel == "other" && textOther) panel = textOther->GetComponent<eng::RectTransform>();
  // An unknown name, an unset panel and a panel without a RectTransform all end here.
  if (!panel) return {0.0f, 0.0f};
  const glm::vec2 p = panel->anchoredPosition, size = panel->sizeDelta;
  // Treats both rectangles as centred on their positions. A panel at (100, 50) sized 80 × 40 and
  // an image of 20 × 20 give (50, 40): the image touches the panel's left edge from outside, with
  // their bottoms level.
  if (targetPanel == "coin")
    return {p.x - size.x / 2 - imageSize.x / 2, p.y - size.y / 2 + imageSize.y / 2};
  // With the same numbers this gives (130, 60): the image's right and top edges meet those of the
  // text.
  return {p.x + size.x / 2 - imageSize.x / 2, p.y + size.y / 2 - imageSize.y / 2};
}

eng::Routine UiHandler::DespawnFeedbackImage(eng::Tween tweener,
                                             eng::Ref<eng::GameObject> prefabInstance) {
  co_await eng::Until([tweener] { return !tweener.IsActive(); });
  // Tested again after the wait, since the copy may be gone by then.
  if (prefabInstance) eng::Destroy(prefabInstance.get());
}

void UiHandler::OnClickRetry() {
  eng::SceneManager& scenes = eng::Current().scenes;
  eng::Scene* active = scenes.GetActiveScene();
  // The boot scene holds the whole game: reloading it beside itself would
  // start a second one. Only a level scene is reloaded.
  if (!active || active->buildIndex() <= 0) {
    eng::LogWarning("UiHandler: retry ignored, the active scene is not a level scene.");
  } else {
    // Read before the unload is asked for, as the scene should not be used after that.
    const int index = active->buildIndex();
    scenes.UnloadSceneAsync(active);
    scenes.LoadSceneAsync(index);
  }
  // Runs in both branches, so a stopped clock starts again even when the retry is ignored.
  eng::GameTime().timeScale = 1.0f;
}
