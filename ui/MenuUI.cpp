/*
 * Chooses the win or the lose screen when a level ends. Start only waits for GameC's
 * OnInitComplite; Init then subscribes to OnLevelEnd and sets wired_, which tells OnDestroy
 * whether that second subscription was made and has to be removed.
 */
#include "ui/MenuUI.h"

#include "core/GameC.h"
#include "core/GameEvent.h"
#include "engine/Registry.h"
#include "ui/CoinsUI.h"
#include "ui/FinalUI.h"
#include "ui/LevelUI.h"
#include "ui/LoseUI.h"
#include "ui/SettingsUI.h"
#include "ui/WinUI.h"

ENG_COMPONENT(MenuUI, f("settingsUI", &MenuUI::settingsUI); f("winUI", &MenuUI::winUI);
              f("loseUI", &MenuUI::loseUI); f("levelUI", &MenuUI::levelUI);
              f("coinsUI", &MenuUI::coinsUI); f("finalUI", &MenuUI::finalUI););

void MenuUI::Awake() {
  MonoSingleton<MenuUI>::Awake();
  OnSetMultiplier.Add<&MenuUI::TraceMultiplier>(this);
}

void MenuUI::TraceMultiplier(float mult) {
  if (game_event_detail::Tracing()) game_event_detail::TraceRaise("OnSetMultiplier", mult);
}

void MenuUI::Start() {
  if (GameC* game = GameC::Instance()) game->OnInitComplite.Add<&MenuUI::Init>(this);
}

void MenuUI::OnDestroy() {
  // InstanceOrNull lets teardown cope with a GameC that is already gone; there is then nothing to
  // unsubscribe from.
  if (GameC* game = GameC::InstanceOrNull()) {
    game->OnInitComplite.Remove<&MenuUI::Init>(this);
    if (wired_) game->OnLevelEnd.Remove<&MenuUI::OnLevelEnd>(this);
  }
}

void MenuUI::Init() {
  GameC::Instance()->OnLevelEnd.Add<&MenuUI::OnLevelEnd>(this);
  wired_ = true;
}

void MenuUI::OnLevelEnd(bool playerWon) {
  if (playerWon) {
    if (winUI) winUI->Show();
  } else if (loseUI) {
    loseUI->Show();
  }
}
