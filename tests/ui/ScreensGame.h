#pragma once
// The real game with its screens at hand, for tests that press the screens'
// buttons with a finger at their places in the 720x1280 design.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "persistence/SLS.h"
#include "tests/support/GameRun.h"
#include "ui/ElementProgress.h"
#include "ui/LevelUI.h"
#include "ui/LoseUI.h"
#include "ui/MenuUI.h"
#include "ui/WinUI.h"

namespace test {

class ScreensGame {
 public:
  explicit ScreensGame(AdsMode ads = AdsMode::Fill, std::string saveDir = "")
      : run(ads, std::move(saveDir)) {}

  GameC& game() { return *GameC::Instance(); }
  MenuUI& menu() { return *MenuUI::Instance(); }
  WinUI& win() { return *menu().winUI; }
  LoseUI& lose() { return *menu().loseUI; }
  LevelUI& hud() { return *menu().levelUI; }
  ElementProgress& element() { return *eng::FindObjectOfType<ElementProgress>(true); }

  int Coins() { return SLS::Data().Game.Coins.Value(); }
  int Level() { return SLS::Data().Game.Level.Value(); }
  float StoredProgress() { return run.engine().prefs().GetFloat("ElementProgress"); }
  int StoredElements() { return run.engine().prefs().GetInt("ElementalNum"); }

  /// The centre of a button in design pixels (origin top left).
  glm::vec2 DesignPointOf(const eng::Button& b) {
    const eng::Rect r = b.GetComponent<eng::RectTransform>()->screenRect();
    const glm::vec2 screen = r.center();
    const glm::vec2 top = run.engine().input.FromDesign({0, 0});
    const glm::vec2 unit = run.engine().input.FromDesign({1, 1}) - top;
    return {(screen.x - top.x) / unit.x, (screen.y - top.y) / unit.y};
  }
  /// A finger down and, a frame later, up at a design point; then `framesAfter`
  /// frames (at least one, so that a next tap is a press of its own).
  void Tap(glm::vec2 design, int framesAfter = 1) {
    eng::Input& input = run.engine().input;
    const glm::vec2 p = input.FromDesign(design);
    input.Push({eng::PointerEvent::Type::Down, p, true, 0});
    run.Frames(1);
    input.Push({eng::PointerEvent::Type::Up, p, true, 0});
    run.Frames(framesAfter < 1 ? 1 : framesAfter);
  }
  void Tap(const eng::Button& b, int framesAfter = 1) { Tap(DesignPointOf(b), framesAfter); }

  /// Runs the start-up and the first level's load.
  void Start() { run.RunUntilLevelLoaded(1); }
  /// Ends the level as the fights do, after a multiplier report (none when `mult` is 0).
  void Win(float mult) {
    if (mult > 0) menu().OnSetMultiplier.Raise(mult);
    game().LevelEnd(true);
    run.Frames(40);  // the screen has faded in
  }
  int Count(const std::string& event) {
    int n = 0;
    for (auto& e : run.Events()) n += e.rfind(event, 0) == 0;
    return n;
  }
  int LoadsSoFar() { return Count("OnLevelLoaded"); }
  bool WaitForLoad(int count) { return run.RunUntilLevelLoaded(count, 900); }
  std::size_t Interstitials() { return run.KitCalls("NimboMax.ShowInterstitial").size(); }
  std::size_t Rewardeds() { return run.KitCalls("NimboMax.ShowRewarded").size(); }

  GameRun run;
};

}  // namespace test
