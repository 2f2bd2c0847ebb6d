/*
 * Drives one shop cell. Init fills in the skin's data, sets the look for its state and hooks the
 * two buttons; Select and Unlock then answer the presses, raise their events and redraw the cell.
 * Each look starts from HideAllButton and switches on what the state needs. Unlock itself changes
 * the saved coins and owned skins, while Select only tells the listeners of OnSelect. OnDisable
 * unhooks both buttons.
 */
#include "shop/ShopItem.h"

#include <algorithm>
#include <string>

#include "engine/Registry.h"
#include "persistence/SLS.h"
#include "persistence/SLSController.h"
#include "persistence/SaveLoadSystem.h"

ENG_COMPONENT(ShopItem, f("unlockButton", &ShopItem::unlockButton);
              f("selectButton", &ShopItem::selectButton);
              f("lockedButton", &ShopItem::lockedButton); f("shadowImage", &ShopItem::shadowImage);
              f("characterImage", &ShopItem::characterImage); f("priceText", &ShopItem::priceText);
              f("lockImage", &ShopItem::lockImage); f("selectImage", &ShopItem::selectImage);
              f("noSelectImage", &ShopItem::noSelectImage); f("skinIndex", &ShopItem::skinIndex);
              f("skinPrice", &ShopItem::skinPrice););

// A null part is skipped, so a cell template may leave out some of its buttons or images.
void ShopItem::SetOn(eng::Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

void ShopItem::Init(const std::string& shadowSprite, const std::string& characterSprite,
                    ButtonType skinType, int index, int price, glm::vec4 characterColor) {
  InitButtonType(skinType);
  if (priceText) priceText->text = std::to_string(price);
  if (shadowImage) shadowImage->sprite = shadowSprite;
  if (characterImage) {
    characterImage->sprite = characterSprite;
    characterImage->color = characterColor;
  }
  skinIndex = index;
  skinPrice = price;
  if (selectButton) selectButton->onClick.Add<&ShopItem::Select>(this);
  if (unlockButton) unlockButton->onClick.Add<&ShopItem::Unlock>(this);
}

void ShopItem::InitButtonType(ButtonType skinType) {
  HideAllButton();
  switch (skinType) {
    case ButtonType::SelectedSkin:
      SetOn(selectButton.get(), true);
      SetOn(selectImage.get(), true);
      SetOn(shadowImage.get(), false);
      SetOn(noSelectImage.get(), false);
      // The worn skin keeps its choose button in view but can't be chosen again.
      if (selectButton) selectButton->interactable = false;
      break;
    case ButtonType::OpenedSkin:
      SetOn(selectButton.get(), true);
      SetOn(shadowImage.get(), false);
      if (selectButton) selectButton->interactable = true;
      break;
    case ButtonType::ClosedSkin:
      SetOn(lockImage.get(), true);
      SetOn(unlockButton.get(), true);
      SetOn(shadowImage.get(), false);
      break;
    case ButtonType::HidenSkin:
      // Unlike the other states, this one leaves shadowImage alone, so on a fresh cell the
      // silhouette stays as the template has it.
      SetOn(lockedButton.get(), true);
      SetOn(lockImage.get(), true);
      if (lockedButton) lockedButton->interactable = false;
      break;
  }
}

void ShopItem::HideAllButton() {
  // On by default; the SelectedSkin case switches it off again. shadowImage is not part of this
  // reset.
  SetOn(noSelectImage.get(), true);
  SetOn(unlockButton.get(), false);
  SetOn(selectButton.get(), false);
  SetOn(lockedButton.get(), false);
  SetOn(lockImage.get(), false);
  SetOn(selectImage.get(), false);
}

void ShopItem::Select() {
  // Raised before the redraw, so whatever buttons a listener sets on this cell, the ones below are
  // what remain.
  OnSelect.Raise(skinIndex);
  HideAllButton();
  SetOn(selectButton.get(), true);
  SetOn(selectImage.get(), true);
  if (selectButton) selectButton->interactable = false;
}

void ShopItem::Unlock() {
  auto& coins = SLS::Data().Game.Coins;
  // An exact amount is enough: 300 coins buy a skin priced 300 and leave 0. With too few, it
  // returns before anything is changed or raised.
  if (coins.Value() < skinPrice) return;
  // One purchase, one write: the skin joins the owned ones before the coins
  // change, so the save that the coin change asks for carries both.
  if (SLSController* store = SLSController::Instance()) {
    std::vector<int>& owned = store->GetUnlockedSkins();
    // The search keeps an index from entering the owned list twice.
    if (std::find(owned.begin(), owned.end(), skinIndex) == owned.end()) owned.push_back(skinIndex);
  }
  if (skinPrice > 0)
    coins.SetValue(coins.Value() - skinPrice);
  else if (SaveLoadSystem* save = SaveLoadSystem::Instance())
    save->Save();             // a free skin changes no coins: ask for the write ourselves
  OnUnlock.Raise(skinIndex);  // the shop's unlock finds the skin owned already
  HideAllButton();
  SetOn(selectButton.get(), true);
  // Set explicitly, because an earlier look may have left the button inert.
  if (selectButton) selectButton->interactable = true;
}

void ShopItem::OnDisable() {
  // Removes by owner, so all of this cell's hooks go, however many times Init added them.
  if (selectButton) selectButton->onClick.RemoveAll(this);
  if (unlockButton) unlockButton->onClick.RemoveAll(this);
}
