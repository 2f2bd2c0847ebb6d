/*
 * Rebuilds the shop from the skin list and the saved data. Init clears the last build, reads the
 * owned and buyable lists and the worn index, then for each skin clones a cell and a wheel
 * picture, places both, and passes the state found by StateOf to ShopItem::Init. objectTransform
 * and wheelImages_ remember what was built so that ClearContent can remove it at the next opening.
 */
#include "shop/ShopIniter.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "persistence/SLSController.h"
#include "shop/SkinController.h"

ENG_COMPONENT(ShopIniter, f("skinObjects", &ShopIniter::skinObjects);
              f("shopnItemPrefab", &ShopIniter::shopnItemPrefab);
              f("wheelImagePrefab", &ShopIniter::wheelImagePrefab);
              f("wheelContent", &ShopIniter::wheelContent);
              f("shopContent", &ShopIniter::shopContent);
              f("cellSpacing", &ShopIniter::cellSpacing););

namespace {

bool Contains(const std::vector<int>& list, int i) {
  return std::find(list.begin(), list.end(), i) != list.end();
}

void Remove(eng::GameObject* go) {
  if (!go) return;
  go->SetActive(false);  // gone from the screen at once; destroyed at the frame's end
  eng::Destroy(go);
}

}  // namespace

ButtonType ShopIniter::StateOf(int i, int current, const std::vector<int>& unlocked,
                               const std::vector<int>& openToUnlock) {
  // The order matters because an index can be in several places: ShopItem::Unlock adds a skin to
  // the owned list without taking it off the buyable one. With current 2, unlocked {0, 2} and
  // openToUnlock {1, 2}, skins 0 to 3 come out as opened, closed, selected and hidden.
  if (i == current) return ButtonType::SelectedSkin;
  if (Contains(unlocked, i)) return ButtonType::OpenedSkin;
  if (Contains(openToUnlock, i)) return ButtonType::ClosedSkin;
  return ButtonType::HidenSkin;
}

void ShopIniter::ClearContent() {
  // The reference is tested here because it is followed to its object; for the pictures the null
  // test inside Remove is enough.
  for (auto& t : objectTransform)
    if (t) Remove(&t->gameObject());
  for (auto& w : wheelImages_) Remove(w.get());
  objectTransform.clear();
  wheelImages_.clear();
}

std::vector<eng::Ref<ShopItem>> ShopIniter::Init() {
  // Cleared before the checks below, so a build that can't go ahead leaves an empty shop and an
  // empty result, not the cells of the previous opening.
  ClearContent();
  std::vector<eng::Ref<ShopItem>> cells;
  SLSController* store = SLSController::Instance();
  if (!store || !shopnItemPrefab || !wheelImagePrefab || !shopContent || !wheelContent) {
    eng::LogWarning("ShopIniter on \"" + gameObject().name +
                    "\" needs the saved data, both templates and both parents");
    return cells;
  }
  const std::vector<int>& unlocked = store->GetUnlockedSkins();
  const std::vector<int>& openToUnlock = store->GetOpenToUnlockSkins();
  const int current = SkinController::WearableSkinIndex();
  const int n = static_cast<int>(skinObjects.size());
  eng::Engine& engine = eng::Engine::Current();
  for (int i = 0; i < n; ++i) {
    const SkinObject& skin = skinObjects[i];
    eng::GameObject* cellObject =
        engine.Instantiate(shopnItemPrefab->gameObject(), shopContent.get());
    eng::GameObject* picture =
        engine.Instantiate(wheelImagePrefab->gameObject(), &wheelContent->transform());
    cellObject->name = shopnItemPrefab->gameObject().name + " " + std::to_string(i);
    picture->name = wheelImagePrefab->gameObject().name + " " + std::to_string(i);
    // Switched on explicitly, so that cells and pictures show even when their templates are kept
    // inactive.
    cellObject->SetActive(true);
    picture->SetActive(true);
    // Centres the row on x = 0. At a spacing of 220, three skins stand at -220, 0 and 220, and
    // four at -330, -110, 110 and 330.
    if (auto* rt = cellObject->GetComponent<eng::RectTransform>())
      rt->anchoredPosition.x = (static_cast<float>(i) - (n - 1) * 0.5f) * cellSpacing;
    if (auto* rt = picture->GetComponent<eng::RectTransform>())
      rt->anchoredPosition.x = -skin.wheelXposition;

    const ButtonType state = StateOf(i, current, unlocked, openToUnlock);
    if (state == ButtonType::SelectedSkin)
      eng::Log("<color=green>Selected</color>");
    else if (state == ButtonType::OpenedSkin)
      eng::Log("<color=yellow>Open</color>");
    else if (state == ButtonType::HidenSkin)
      eng::Log("<color=red>Closed</color>");

    // The template is held as a ShopItem, so its clone has that component and the pointer is used
    // without a null test.
    ShopItem* cell = cellObject->GetComponent<ShopItem>();
    cell->Init(skin.shadowSprite, skin.characterSprite, state, i, skin.skinPrice,
               skin.characterColor);
    if (auto* image = picture->GetComponent<eng::Image>()) {
      image->sprite = skin.characterSprite;
      image->color = skin.characterColor;
    }
    cells.push_back(cell);
    objectTransform.push_back(&cellObject->transform());
    wheelImages_.push_back(picture);
  }
  return cells;
}
