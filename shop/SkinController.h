#pragma once
// The skins the runner can wear: each one a child object of the runner with its
// own animation controller, ragdoll and breath effects, exactly one switched on
// at a time. Owns the worn skin's index, stores it in the saved data and tells
// the game through GameC's OnSkinChanged.

#include <vector>

#include "core/MonoSingleton.h"
#include "engine/Object.h"
#include "shop/SkinItem.h"

class SkinController : public MonoSingleton<SkinController> {
 public:
  std::vector<eng::Ref<SkinItem>> skinItems;  ///< every skin, in skin-index order
  int currentSkinItemIndex = 0;               ///< the skin worn

  int CurrentSkinItemIndex() const { return currentSkinItemIndex; }
  /// The swap: shows skin `value`, stores it and raises OnSkinChanged; nothing
  /// at all for the skin already worn. An index outside the list is refused.
  void SetCurrentSkinItemIndex(int value);
  /// The skin worn (null when the list is empty).
  SkinItem* CurrentSkinItem() const;

  /// Puts on the stored skin. A stored index the player does not own (a
  /// tampered or half-written save), or one outside the list (a scene whose
  /// skin list got shorter), falls back to skin 0 and stores that.
  void Init();
  /// The stored skin index when the player owns it (skin 0 always counts as
  /// owned), else 0: the skin a runner wears at load.
  static int WearableSkinIndex();
  /// Switches the old skin's object off and the new one's on.
  void ChangeSkin(SkinItem* oldSkin, SkinItem* newSkin);

  /// Shows skin 0 and hides the others, whatever the scene left on.
  void Awake() override;

 private:
  bool Valid(int index) const {
    return index >= 0 && index < static_cast<int>(skinItems.size()) && skinItems[index];
  }
};
