/*
 * Swaps the runner's skin objects and keeps the stored index in step with the one shown. Init
 * checks the stored index for ownership and range, then hands it to SetCurrentSkinItemIndex, which
 * swaps the objects, stores the index and raises OnSkinChanged. WearableSkinIndex is static, so
 * the shop can ask it without a runner.
 */
#include "shop/SkinController.h"

#include <algorithm>
#include <string>

#include "core/GameC.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "persistence/SLSController.h"

ENG_COMPONENT(SkinController, f("skinItems", &SkinController::skinItems);
              f("currentSkinItemIndex", &SkinController::currentSkinItemIndex););

void SkinController::Awake() {
  Register();
  for (std::size_t i = 0; i < skinItems.size(); ++i)
    if (SkinItem* s = skinItems[i].get())
      s->gameObject().SetActive(static_cast<int>(i) == currentSkinItemIndex);
}

SkinItem* SkinController::CurrentSkinItem() const {
  return Valid(currentSkinItemIndex) ? skinItems[currentSkinItemIndex].get() : nullptr;
}

int SkinController::WearableSkinIndex() {
  SLSController* store = SLSController::Instance();
  if (!store) return 0;
  const int stored = store->SkinIndex();
  const std::vector<int>& owned = store->GetUnlockedSkins();
  // With skins 1 and 2 owned, a stored 2 gives 2 and a stored 3 gives 0. The range is not checked,
  // as a static method has no skin list to check against.
  return stored == 0 || std::find(owned.begin(), owned.end(), stored) != owned.end() ? stored : 0;
}

void SkinController::Init() {
  SLSController* store = SLSController::Instance();
  if (!store) return;
  const int stored = store->SkinIndex();
  if (WearableSkinIndex() != stored) {
    eng::LogWarning("SkinController: stored skin " + std::to_string(stored) +
                    " is not owned; wearing skin 0");
    // Stored here explicitly because the setter returns early when skin 0 is already worn and
    // would leave the bad index in the store.
    store->SetSkinIndex(0);
    SetCurrentSkinItemIndex(0);
    return;
  }
  // The setter would merely refuse such an index: with 4 skins, an owned 5 would stay stored.
  if (!Valid(stored)) {
    eng::LogWarning("SkinController: stored skin " + std::to_string(stored) +
                    " is not one of the " + std::to_string(skinItems.size()) +
                    " skins; wearing skin 0");
    store->SetSkinIndex(0);
    SetCurrentSkinItemIndex(0);
    return;
  }
  SetCurrentSkinItemIndex(stored);
}

void SkinController::SetCurrentSkinItemIndex(int value) {
  if (value == currentSkinItemIndex) return;
  if (!Valid(value)) {
    eng::LogWarning("SkinController: there is no skin " + std::to_string(value));
    return;
  }
  // Fetched while currentSkinItemIndex still names the old skin; its Run flag is read before the
  // swap switches it off.
  SkinItem* oldSkin = CurrentSkinItem();
  // The newly shown skin picks up the run where the old one was.
  const bool running = oldSkin && oldSkin->Animator() && oldSkin->Animator()->controller &&
                       oldSkin->Animator()->controller->FindParameter("Run") >= 0 &&
                       oldSkin->Animator()->GetBool("Run");
  ChangeSkin(oldSkin, skinItems[value].get());
  if (SLSController* store = SLSController::Instance()) store->SetSkinIndex(value);
  currentSkinItemIndex = value;
  if (running) {
    eng::Animator* a = skinItems[value]->Animator();
    if (a && a->controller && a->controller->FindParameter("Run") >= 0) a->SetBool("Run", true);
  }
  // Raised last, so a listener asking for CurrentSkinItem gets the new skin, already shown and
  // stored.
  if (GameC* game = GameC::Instance()) game->OnSkinChanged.Raise();
}

void SkinController::ChangeSkin(SkinItem* oldSkin, SkinItem* newSkin) {
  if (oldSkin) oldSkin->gameObject().SetActive(false);
  if (newSkin) newSkin->gameObject().SetActive(true);
}
