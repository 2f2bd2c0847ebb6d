#pragma once
// The win screen: the level's coin reward (coins per level times the level
// number, times the multiplier of the finish segment the beaten enemy landed
// on), and three ways on: take the reward (skip), three times the reward for
// a rewarded advertisement (x3), or, on the win that opens an element, the
// new-element advertisement.
//
// The reward is worked out afresh for every level: base × 1 when the level
// starts loading, then again for each finish segment that reports, so a level
// without segments (a boss level) pays its own base. It is rounded up, in
// whole numbers, from the multiplier taken to its hundredths: an exact product
// is never paid one coin more because of float error (level 3 × 1.2 pays 54),
// while any true fraction still rounds up (level 3 × 1.1 pays 50).
//
// One showing acts on one leaving press: the first press of skip, x3 or
// new-element locks all three. An advertisement that did not succeed gives
// all three back as they were before the press. Skip is usable at every showing
// except a win that opens an element, where the element screen releases it
// (Continue) once its offer has had its time.

#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BaseEndScreenUI.h"

class WinUI : public BaseEndScreenUI {
 public:
  eng::Ref<eng::Button> getX3Button;
  eng::Ref<eng::Button> skipButton;
  eng::Ref<eng::Button> openNewElementButton;
  std::vector<eng::Ref<eng::ParticleSystem>> effects;  ///< played at every showing
  eng::Ref<eng::Text> coins;                           ///< base reward
  eng::Ref<eng::Text> multiplyer;                      ///< "X1.4"
  eng::Ref<eng::Text> total;                           ///< the reward the screen pays
  int rewardPerLevel = 15;
  int rewardMultiplied = 0;

  /// The reward of `level` at multiplier `mult`: ceil(rewardPerLevel × level
  /// × mult), with the multiplier taken to its hundredths (never below 0).
  static int Reward(int rewardPerLevel, int level, float mult);

  void OnDestroy() override;
  void Show() override;
  void Hide() override;

  void PlayEffects();
  /// A finish segment reports its multiplier: the reward and its texts.
  void OnSetMultiplier(float mult);
  void OnSkipButtonClicked();
  void GetX3Button();
  void AfterReward();
  void ElementOpened();
  void AfterElementOpened();
  /// Releases the skip button (the element screen, once its offer has had its time).
  void Continue();

  /// True from the leaving press until the next showing.
  bool leaving() const { return leaving_; }

 protected:
  void Init() override;

 private:
  void OnLevelStartLoading(int levelNumber);
  /// The first leaving press: false (and nothing done) when one came already.
  bool BeginLeaving();
  void LockButtons();
  /// An advertisement that did not succeed: the screen is as it was.
  void AdNotEarned();
  void ShowRewardedThen(void (WinUI::*after)());
  void Pay(std::int64_t coins);
  bool ElementFull() const;

  bool leaving_ = false;
  bool x3Allowed_ = true;     ///< this showing's win does not open an element
  bool skipReleased_ = true;  ///< skip may be used in this showing (once not leaving)
  bool wired_ = false;
};
