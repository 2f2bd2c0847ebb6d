/*
 * Wires the shop's buttons and turns a player's choice into a worn skin and a sliding wheel. Show
 * asks ShopIniter for the cells and listens to each one's OnSelect and OnUnlock; those handlers
 * pass the index on to SkinController or the store. That one index addresses ShopItems,
 * ShopIniter's skinObjects and SkinController's skins, so the three lists must keep the same
 * order. ResetEvents has to run while ShopItems still holds the old cells, which is why Show calls
 * it before anything else.
 */
#include "shop/ShopUI.h"

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/ui/RectTransform.h"
#include "persistence/SLSController.h"
#include "shop/SkinController.h"

ENG_COMPONENT(ShopUI, f("shopIniter", &ShopUI::shopIniter);
              f("wheelMoveDuration", &ShopUI::wheelMoveDuration);
              f("shopContent", &ShopUI::shopContent); f("openButton", &ShopUI::openButton);
              f("closeButton", &ShopUI::closeButton););

void ShopUI::Awake() {
  if (!shopIniter) shopIniter = GetComponent<ShopIniter>();
}

void ShopUI::Start() {
  if (openButton) openButton->onClick.Add<&ShopUI::OpenShop>(this);
  if (closeButton) closeButton->onClick.Add<&ShopUI::CloseShop>(this);
  bound_ = true;
  if (shopContent) shopContent->SetActive(false);
  // The wheel starts on the skin worn; after that it moves only on a choice.
  if (shopIniter && shopIniter->wheelContent) {
    const int current = SkinController::WearableSkinIndex();
    const auto& skins = shopIniter->skinObjects;
    // WearableSkinIndex checks ownership, not the length of this list, so a stored index past its
    // end leaves the wheel where the scene put it.
    if (current >= 0 && current < static_cast<int>(skins.size()))
      shopIniter->wheelContent->anchoredPosition.x = skins[current].wheelXposition;
  }
}

void ShopUI::OnDestroy() {
  wheelMove.Kill();
  ResetEvents();
  // Without a completed Start there are no button listeners to take off.
  if (!bound_) return;
  if (openButton) openButton->onClick.Remove<&ShopUI::OpenShop>(this);
  if (closeButton) closeButton->onClick.Remove<&ShopUI::CloseShop>(this);
}

void ShopUI::Show() {
  ResetEvents();
  if (shopContent) shopContent->SetActive(true);
  eng::GameTime().timeScale = 0.0f;
  ShopItems = shopIniter ? shopIniter->Init() : std::vector<eng::Ref<ShopItem>>{};
  for (auto& cell : ShopItems) {
    cell->OnSelect.Add<&ShopUI::ShopUI_OnSelect>(this);
    cell->OnUnlock.Add<&ShopUI::ShopUI_OnUnlock>(this);
  }
}

void ShopUI::CloseShop() {
  if (shopContent) shopContent->SetActive(false);
  eng::GameTime().timeScale = 1.0f;
}

void ShopUI::ResetEvents() {
  for (auto& cell : ShopItems) {
    if (!cell) continue;
    cell->OnSelect.Remove<&ShopUI::ShopUI_OnSelect>(this);
    cell->OnUnlock.Remove<&ShopUI::ShopUI_OnUnlock>(this);
  }
}

void ShopUI::ShopUI_OnUnlock(int index) {
  if (SLSController* store = SLSController::Instance()) store->UnlockSkin(index);
}

int ShopUI::CurrentSkin() {
  if (SkinController* skins = SkinController::InstanceOrNull())
    return skins->CurrentSkinItemIndex();
  return SkinController::WearableSkinIndex();
}

// Null for an index outside the list, which covers every index before the first Show, when
// ShopItems is still empty.
ShopItem* ShopUI::Cell(int index) const {
  if (index < 0 || index >= static_cast<int>(ShopItems.size())) return nullptr;
  return ShopItems[index].get();
}

void ShopUI::ShopUI_OnSelect(int index) {
  // The old cell must be relabelled before the new index is set, since CurrentSkin would then
  // already name the chosen one. Choosing the worn skin again relabels one cell twice and leaves
  // it selected.
  if (ShopItem* old = Cell(CurrentSkin())) old->InitButtonType(ButtonType::OpenedSkin);
  if (ShopItem* chosen = Cell(index)) chosen->InitButtonType(ButtonType::SelectedSkin);
  if (SkinController* skins = SkinController::InstanceOrNull())
    skins->SetCurrentSkinItemIndex(index);
  else if (SLSController* store = SLSController::Instance())
    store->SetSkinIndex(index);  // no runner yet: the next one puts it on

  // A quick second choice stops the first slide, so two tweens never pull the wheel at once.
  wheelMove.Kill();
  if (!shopIniter || !shopIniter->wheelContent) return;
  const auto& skins = shopIniter->skinObjects;
  if (index < 0 || index >= static_cast<int>(skins.size())) return;
  eng::RectTransform* wheel = shopIniter->wheelContent.get();
  wheelMove = eng::Tween::AnchorPos(wheel, {skins[index].wheelXposition, wheel->anchoredPosition.y},
                                    wheelMoveDuration)
                  .SetEase(eng::Ease::InOutCubic)
                  .SetIgnoreTimeScale();
  OnWheelMove.Raise();
}
