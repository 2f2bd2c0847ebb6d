#pragma once
// Runs the two hints of a level: the start hint over the start button, shown
// when a level has loaded, whose first tap starts the run; and the tapping
// hint of the finale.

#include <vector>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "ui/TutorialItem.h"

class TutorialController : public eng::Component {
 public:
  /// 0: the start hint; 1: the finale hint; any others stay stopped.
  std::vector<eng::Ref<TutorialItem>> tutorialItems;
  /// The start button: its first tap while the start hint shows starts the run.
  eng::Ref<eng::Button> hideTutorial;

  void Start() override;
  void OnDestroy() override;

  /// Plays the start hint and makes the start button live (the level number is not used).
  void ShowStartTutorial(int levelNumber);
  /// While the start hint shows: locks the start button, stops the hint and
  /// raises StartRun. Otherwise nothing.
  void HideStartTutorial();
  void ShowTapTutorial();
  void HideTapTutorial();

 private:
  void SetStartButtonLive(bool live);
};
