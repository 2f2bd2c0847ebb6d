#pragma once
// The hub of the screens between levels: shows the win or the lose screen
// when a level ends, and carries the callback through which the finish
// segments report the multiplier the beaten enemy reached.

#include "core/MonoSingleton.h"
#include "engine/Event.h"
#include "engine/Object.h"

class SettingsUI;
class WinUI;
class LoseUI;
class LevelUI;
class CoinsUI;
class FinalUI;

class MenuUI : public MonoSingleton<MenuUI> {
 public:
  eng::Ref<SettingsUI> settingsUI;
  eng::Ref<WinUI> winUI;
  eng::Ref<LoseUI> loseUI;
  eng::Ref<LevelUI> levelUI;
  eng::Ref<CoinsUI> coinsUI;
  eng::Ref<FinalUI> finalUI;

  /// Raised by a finish segment as the enemy passes it, with its multiplier.
  eng::Event<float> OnSetMultiplier;

  /// Registers the hub; its multiplier reports show in the run's trace.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Init();
  void OnLevelEnd(bool playerWon);

 private:
  void TraceMultiplier(float mult);
  bool wired_ = false;
};
