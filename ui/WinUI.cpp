/*
 * Works out the win reward, keeps its texts current and lets one press leave the screen.
 * Multiplier events fill rewardMultiplied, which the skip and x3 paths pay into the stored coins
 * before asking GameC to move on. Both advertisement buttons go through ShowRewardedThen, which
 * takes the press with BeginLeaving and ends either in the given method or in AdNotEarned. What
 * the buttons may do is held in leaving_, x3Allowed_ and skipReleased_, which Show sets anew.
 */
#include "ui/WinUI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "persistence/SLS.h"
#include "services/AdController.h"
#include "ui/MenuUI.h"
#include "ui/TextFormat.h"

ENG_COMPONENT(WinUI, BASE_END_SCREEN_FIELDS(WinUI) f("getX3Button", &WinUI::getX3Button);
              f("skipButton", &WinUI::skipButton);
              f("openNewElementButton", &WinUI::openNewElementButton);
              f("effects", &WinUI::effects); f("coins", &WinUI::coins);
              f("multiplyer", &WinUI::multiplyer); f("total", &WinUI::total);
              f("rewardPerLevel", &WinUI::rewardPerLevel););

namespace {
const char* kRewardName = "GetX3";
}

int WinUI::Reward(int rewardPerLevel, int level, float mult) {
  const std::int64_t base = static_cast<std::int64_t>(rewardPerLevel) * level;
  // Written as !(mult > 0) so that NaN also gives 0, which a plain mult <= 0 test would let
  // through.
  if (base <= 0 || !(mult > 0.0f)) return 0;
  // 1.2f is 1.20000005: its hundredths are exactly 120, and the rest is
  // whole-number arithmetic.
  const std::int64_t hundredths = std::llround(std::min(static_cast<double>(mult), 1.0e6) * 100.0);
  // Adding 99 before the division rounds up: 45 × 110 + 99 = 5049 gives 50, while 45 × 120 + 99 =
  // 5499 gives exactly 54.
  const std::int64_t reward = (base * hundredths + 99) / 100;
  return static_cast<int>(std::min<std::int64_t>(reward, std::numeric_limits<int>::max()));
}

void WinUI::Init() {
  rewardMultiplied = 0;
  BaseEndScreenUI::Init();
  openNewElementButton->onClick.Add<&WinUI::ElementOpened>(this);
  getX3Button->onClick.Add<&WinUI::GetX3Button>(this);
  skipButton->onClick.Add<&WinUI::OnSkipButtonClicked>(this);
  MenuUI::Instance()->OnSetMultiplier.Add<&WinUI::OnSetMultiplier>(this);
  GameC::Instance()->OnLevelStartLoading.Add<&WinUI::OnLevelStartLoading>(this);
  // Set last, so OnDestroy removes listeners only after Init has added them all.
  wired_ = true;
}

void WinUI::OnDestroy() {
  BaseEndScreenUI::OnDestroy();
  if (!wired_) return;
  if (openNewElementButton) openNewElementButton->onClick.Remove<&WinUI::ElementOpened>(this);
  if (getX3Button) getX3Button->onClick.Remove<&WinUI::GetX3Button>(this);
  if (skipButton) skipButton->onClick.Remove<&WinUI::OnSkipButtonClicked>(this);
  // The menu and the game may be gone before this screen, so both are asked for in the form that
  // can return null.
  if (MenuUI* menu = MenuUI::InstanceOrNull())
    menu->OnSetMultiplier.Remove<&WinUI::OnSetMultiplier>(this);
  if (GameC* game = GameC::InstanceOrNull())
    game->OnLevelStartLoading.Remove<&WinUI::OnLevelStartLoading>(this);
}

bool WinUI::ElementFull() const {
  return eng::Current().prefs().GetFloat(GameC::ElementProgressKey, 0.0f) >= 1.0f;
}

void WinUI::Show() {
  BaseEndScreenUI::Show();
  leaving_ = false;
  const bool elementOpens = ElementFull();
  // Kept in fields as well as on the buttons, because AdNotEarned restores the buttons from them.
  x3Allowed_ = !elementOpens;
  skipReleased_ = !elementOpens;
  SetButtonInteractible(getX3Button.get(), x3Allowed_);
  SetButtonInteractible(skipButton.get(), skipReleased_);
  SetButtonInteractible(openNewElementButton.get(), true);
  PlayEffects();
}

void WinUI::Hide() {
  BaseEndScreenUI::Hide();
  SetButtonInteractible(getX3Button.get(), false);
}

void WinUI::PlayEffects() {
  for (auto& effect : effects)
    if (effect) effect->Play();
}

void WinUI::OnLevelStartLoading(int levelNumber) {
  // Until a finish segment reports, the level pays its base.
  (void)levelNumber;
  OnSetMultiplier(1.0f);
}

void WinUI::OnSetMultiplier(float mult) {
  const int base = static_cast<int>(std::min<std::int64_t>(
      static_cast<std::int64_t>(rewardPerLevel) * SLS::Data().Game.Level.Value(),
      std::numeric_limits<int>::max()));
  // At level 3 with 15 coins per level and multiplier 1.2, the texts show 45 as the base and 54 as
  // the total.
  rewardMultiplied = Reward(rewardPerLevel, SLS::Data().Game.Level.Value(), mult);
  coins->text = std::to_string(base);
  multiplyer->text = TextFormat::Format("X{0}", TextFormat::General(mult));
  total->text = std::to_string(rewardMultiplied);
}

bool WinUI::BeginLeaving() {
  // The shown() test also turns away a press that arrives while the screen is hidden.
  if (leaving_ || !shown()) return false;
  leaving_ = true;
  LockButtons();
  return true;
}

void WinUI::LockButtons() {
  SetButtonInteractible(getX3Button.get(), false);
  SetButtonInteractible(skipButton.get(), false);
  SetButtonInteractible(openNewElementButton.get(), false);
}

void WinUI::AdNotEarned() {
  leaving_ = false;
  // On a win that opens an element x3 stays off here too, and skip comes back only if Continue has
  // released it, even if that happened during the advertisement.
  SetButtonInteractible(getX3Button.get(), x3Allowed_);
  SetButtonInteractible(openNewElementButton.get(), true);
  SetButtonInteractible(skipButton.get(), skipReleased_);
}

void WinUI::OnSkipButtonClicked() {
  if (!BeginLeaving()) return;
  Hide();
  // Paid before NextLevel: once a level starts loading, OnLevelStartLoading overwrites
  // rewardMultiplied with the base reward.
  Pay(rewardMultiplied);
  GameC::Instance()->NextLevel();
}

void WinUI::GetX3Button() {
  ShowRewardedThen(&WinUI::AfterReward);
}

// One rewarded advertisement for x3 or the new element: the leaving press is
// taken first; an advertisement that does not pay gives the buttons back.
void WinUI::ShowRewardedThen(void (WinUI::*after)()) {
  AdController* ads = AdController::Instance();
  // Tested before BeginLeaving, so a press with no advertisement ready leaves the buttons usable.
  if (!ads->IsRewardedReady()) return;
  if (!BeginLeaving()) return;
  // The callbacks may come after this screen is destroyed, so they hold a Ref and test it instead
  // of capturing the bare pointer.
  eng::Ref<WinUI> self(this);
  ads->ShowRewarded(
      kRewardName,
      [self, after] {
        if (self) (self.get()->*after)();
      },
      [self] {
        if (self) self->AdNotEarned();
      });
}

// Adds coins to the stored balance, never past the largest balance it can hold.
void WinUI::Pay(std::int64_t coins) {
  auto& balance = SLS::Data().Game.Coins;
  const std::int64_t paid = static_cast<std::int64_t>(balance.Value()) + coins;
  balance.SetValue(static_cast<int>(std::min<std::int64_t>(paid, std::numeric_limits<int>::max())));
}

void WinUI::AfterReward() {
  Hide();
  // 3LL makes the product 64-bit, as three times a large reward may not fit an int; a reward of 54
  // pays 162.
  Pay(3LL * rewardMultiplied);
  GameC::Instance()->NextAfterReward();
}

void WinUI::ElementOpened() {
  ShowRewardedThen(&WinUI::AfterElementOpened);
}

void WinUI::AfterElementOpened() {
  // Adds no coins, unlike AfterReward.
  Hide();
  GameC::Instance()->NextAfterReward();
}

void WinUI::Continue() {
  skipReleased_ = true;
  // During a leaving press only the flag changes; the button stays locked.
  if (!leaving_) SetButtonInteractible(skipButton.get(), true);
}
