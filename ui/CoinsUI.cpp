/*
 * Keeps a text equal to the saved coin balance by listening to the value's change event from Init
 * until OnDestroy.
 */
#include "ui/CoinsUI.h"

#include <string>

#include "engine/Registry.h"
#include "persistence/SLS.h"
#include "persistence/SaveLoadSystem.h"

ENG_COMPONENT(CoinsUI, BASE_UI_FIELDS(CoinsUI) f("coinsText", &CoinsUI::coinsText););

void CoinsUI::Init() {
  if (hideOnInit) Hide();
  auto& coins = SLS::Data().Game.Coins;
  coins.OnValueChanged.Add<&CoinsUI::SetCoinsText>(this);
  subscribed_ = true;
  // The event reports changes only, so the balance already stored is written once by hand.
  SetCoinsText(coins.Value());
}

void CoinsUI::OnDestroy() {
  BaseUIBehaviour::OnDestroy();
  if (!subscribed_) return;
  if (SaveLoadSystem* save = SaveLoadSystem::InstanceOrNull())
    save->Data()->Game.Coins.OnValueChanged.Remove<&CoinsUI::SetCoinsText>(this);
}

void CoinsUI::SetCoinsText(int coinsCount) {
  coinsText->text = std::to_string(coinsCount);
}
