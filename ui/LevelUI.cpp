/*
 * Reacts to the game controller's events, each handler changing one or two widgets. Init makes the
 * subscriptions and OnDestroy removes the same set. The restart button is the one widget that also
 * sends control back, through RestartLevel. Its lock is shared by several handlers: loading, a
 * press and the level's end close it, and OnLevelLoaded alone opens it.
 */
#include "ui/LevelUI.h"

#include "core/GameC.h"
#include "engine/Registry.h"
#include "ui/TextFormat.h"

ENG_COMPONENT(LevelUI, BASE_UI_FIELDS(LevelUI) f("levelText", &LevelUI::levelText);
              f("progressBar", &LevelUI::progressBar); f("shopButton", &LevelUI::shopButton);
              f("levelFormat", &LevelUI::levelFormat); f("restartButton", &LevelUI::restartButton);
              f("progressBG", &LevelUI::progressBG); f("progressFill", &LevelUI::progressFill););

void LevelUI::Init() {
  BaseUIBehaviour::Init();
  // Tells OnDestroy that the subscriptions below exist; a HUD destroyed before its set-up has none
  // to remove.
  initialised_ = true;
  restartButton->onClick.Add<&LevelUI::OnRestartButtonClicked>(this);
  GameC* game = GameC::Instance();
  game->OnLevelLoaded.Add<&LevelUI::OnLevelLoaded>(this);
  game->OnLevelStartLoading.Add<&LevelUI::OnLevelStartLoading>(this);
  game->OnProgress.Add<&LevelUI::Progress>(this);
  game->StartRun.Add<&LevelUI::HideShopButton>(this);
  game->OnStartFight.Add<&LevelUI::HideProgressBar>(this);
  game->OnLevelEnd.Add<&LevelUI::OnLevelEnd>(this);
}

void LevelUI::OnDestroy() {
  BaseUIBehaviour::OnDestroy();
  if (!initialised_) return;
  if (restartButton) restartButton->onClick.Remove<&LevelUI::OnRestartButtonClicked>(this);
  if (GameC* game = GameC::InstanceOrNull()) {
    game->OnLevelLoaded.Remove<&LevelUI::OnLevelLoaded>(this);
    game->OnLevelStartLoading.Remove<&LevelUI::OnLevelStartLoading>(this);
    game->OnProgress.Remove<&LevelUI::Progress>(this);
    game->StartRun.Remove<&LevelUI::HideShopButton>(this);
    game->OnStartFight.Remove<&LevelUI::HideProgressBar>(this);
    game->OnLevelEnd.Remove<&LevelUI::OnLevelEnd>(this);
  }
}

void LevelUI::OnLevelLoaded(int levelNumber) {
  SetButtonInteractible(restartButton.get(), true);
  SetLevel(levelNumber);
}

void LevelUI::SetLevel(int levelNumber) {
  // The number fills the {0} of the format, so level 3 reads "Level 3" with the default one.
  levelText->text = TextFormat::Format(levelFormat, levelNumber);
}

void LevelUI::OnLevelStartLoading(int /*levelNumber*/) {
  shopButton->gameObject().SetActive(true);
  SetButtonInteractible(restartButton.get(), false);
  // The bar went with the previous fight: the new level starts it empty.
  Progress(0.0f);
  // Undoes HideProgressBar from the last fight; the bar is emptied first, so it does not come back
  // with the old fill.
  progressBar->gameObject().SetActive(true);
}

void LevelUI::OnRestartButtonClicked() {
  // Locked before the call: if a load finished inside RestartLevel, locking afterwards would
  // cancel the release made by OnLevelLoaded.
  SetButtonInteractible(restartButton.get(), false);
  GameC::Instance()->RestartLevel();
}

void LevelUI::Progress(float curProgress) {
  // The value is used as the fill fraction unchanged, so 0.25 fills a quarter.
  progressFill->fillAmount = curProgress;
}

void LevelUI::HideShopButton() {
  shopButton->gameObject().SetActive(false);
}

void LevelUI::HideProgressBar() {
  progressBar->gameObject().SetActive(false);
}

void LevelUI::OnLevelEnd(bool /*playerWon*/) {
  SetButtonInteractible(restartButton.get(), false);
}
