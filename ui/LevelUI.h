#pragma once
// The HUD of a level: the level caption, the progress bar along the top, the
// restart button and the shop button.
//
// Through one level: loading starts (shop button shown, restart locked, the
// progress bar back and empty); the level has loaded (restart released,
// caption "Level N"); the run starts (shop button gone); the bar follows the
// run's progress; the fight starts (bar hidden); the level ends (restart
// locked until the next level has loaded, so it cannot cut into the end
// screens). A restart press locks the button at once: one press, one restart.

#include <string>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BaseUIBehaviour.h"

class LevelUI : public BaseUIBehaviour {
 public:
  eng::Ref<eng::Text> levelText;
  eng::Ref<eng::Transform> progressBar;  ///< root of the bar (background and fill)
  eng::Ref<eng::Button> shopButton;      ///< opens the skin shop; only before the run
  std::string levelFormat = "Level {0}";
  eng::Ref<eng::Button> restartButton;
  eng::Ref<eng::Image> progressBG;
  eng::Ref<eng::Image> progressFill;  ///< its fill fraction is the run's progress

  void OnDestroy() override;

  void OnLevelLoaded(int levelNumber);
  void SetLevel(int levelNumber);
  void OnLevelStartLoading(int levelNumber);
  void OnRestartButtonClicked();
  void Progress(float curProgress);
  void HideShopButton();
  void HideProgressBar();
  /// The level has ended, won or lost: no restart from the HUD any more.
  void OnLevelEnd(bool playerWon);

 protected:
  void Init() override;

 private:
  bool initialised_ = false;
};
