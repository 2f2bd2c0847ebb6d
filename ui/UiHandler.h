#pragma once
// A simple stand-alone HUD handler, reached through its static Instance: the
// coin, level, progress and "other" panels switched by flags, a retry button
// that reloads the scene, a start panel shown for three seconds of game time,
// the level-complete and game-over panels, and the pick-up feedback: a small
// image that flies from a point of the world to a corner of the HUD.
//
// The boot scene's HUD is LevelUI and CoinsUI; this handler serves scenes
// that want the simpler set.

#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UiHandler : public eng::Component {
 public:
  /// The live handler: the first one created while none is, cleared when it goes.
  static inline eng::Ref<UiHandler> Instance;

  bool enableCoins = true;
  bool enableProgressBar = true;
  bool enableTextLevel = true;
  bool enableTextOther = true;
  bool enableStartPanel = true;  ///< show the start panel for three seconds at the first run
  eng::Ref<eng::Image> progressBarFG;
  eng::Ref<eng::Text> textCoins;
  eng::Ref<eng::Text> textCoinsLevelCompleted;
  eng::Ref<eng::Text> textOther;
  eng::Ref<eng::Button> buttonRetry;
  eng::Ref<eng::GameObject> panelLevelCompleted;
  eng::Ref<eng::GameObject> panelStart;
  eng::Ref<eng::GameObject> panelLevelGameOver;
  eng::Ref<eng::GameObject> panelCoins;  ///< its rectangle is a flight target ("coin")
  eng::Ref<eng::GameObject> panelCoinsLevelCompleted;
  eng::Ref<eng::GameObject> panelProgressBar;
  eng::Ref<eng::GameObject> panelTextLevel;
  eng::Ref<eng::GameObject> pickUpFeedbackImagePrefab;

  /// Seconds a feedback image takes to fly to its target.
  static constexpr float kFlightTime = 0.5f;

  static void CoinsSetValue(const std::string& value);
  static void OtherTextSetValue(const std::string& value);
  /// The bar's fill: `value`, or 1 − `value` when inverted.
  static void ProgressBarSetValue(float value, bool invert);
  /// "+" and the coin text on the level-complete panel, which shows.
  static void ShowLevelComplete();
  static void ShowLevelGameOver();

  /// Flies a copy of the feedback image from the screen point of a world
  /// point to an anchored position (x, y; z is not used).
  static eng::Tween ShowPickUpFeedback(const glm::vec3& worldSpaceOrigin,
                                       const glm::vec3& targetAnchoredPosition);
  static eng::Tween ShowPickUpFeedback(const glm::vec3& worldSpaceOrigin,
                                       const glm::vec3& targetAnchoredPosition,
                                       eng::GameObject* feedbackImagePrefab);
  /// The same to a panel: "coin" (beside the coin panel) or "other" (inside
  /// the other text's top-right corner); any other name flies to (0, 0).
  static eng::Tween ShowPickUpFeedback(const glm::vec3& worldSpaceOrigin,
                                       const std::string& targetPanel);
  /// The anchored position a flying image of `imageSize` ends at for a panel name.
  glm::vec2 PanelTarget(const std::string& targetPanel, glm::vec2 imageSize) const;

  /// Reloads the active level scene, then puts the time scale back to 1.
  void OnClickRetry();
  eng::Routine DelayStart();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine DespawnFeedbackImage(eng::Tween tweener, eng::Ref<eng::GameObject> prefabInstance);
  bool wired_ = false;
};
