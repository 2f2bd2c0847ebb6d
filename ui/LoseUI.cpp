/*
 * Adds a restart button to the fading end screen, usable only between Show and Hide.
 */
#include "ui/LoseUI.h"

#include "core/GameC.h"
#include "engine/Registry.h"

ENG_COMPONENT(LoseUI, BASE_END_SCREEN_FIELDS(LoseUI) f("restartButton", &LoseUI::restartButton););

void LoseUI::Init() {
  BaseEndScreenUI::Init();
  restartButton->onClick.Add<&LoseUI::OnRestartButtonClicked>(this);
  wired_ = true;
}

void LoseUI::OnDestroy() {
  BaseEndScreenUI::OnDestroy();
  if (wired_ && restartButton) restartButton->onClick.Remove<&LoseUI::OnRestartButtonClicked>(this);
}

void LoseUI::Show() {
  BaseEndScreenUI::Show();
  SetButtonInteractible(restartButton.get(), true);
}

void LoseUI::Hide() {
  BaseEndScreenUI::Hide();
  SetButtonInteractible(restartButton.get(), false);
}

void LoseUI::OnRestartButtonClicked() {
  // Hiding first locks the button and clears the shown state, so the loading event that follows
  // does not start a second fade.
  Hide();
  GameC::Instance()->RestartLevel();
}
