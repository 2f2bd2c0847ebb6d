#pragma once
// Builds the shop's cells and its wheel of skin pictures from the list of
// skins and the saved data, afresh at every opening: one cell and one wheel
// picture per skin, the previous opening's removed.
//
// Cells stand in a row centred under `shopContent`, `cellSpacing` apart; wheel
// picture i stands at local x = -wheelXposition of skin i, so that the wheel
// at wheelXposition shows that skin in the middle.

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shop/ShopItem.h"
#include "shop/SkinObject.h"

class ShopIniter : public eng::Component {
 public:
  std::vector<SkinObject> skinObjects;        ///< every skin, in skin-index order
  eng::Ref<ShopItem> shopnItemPrefab;         ///< template of a cell
  eng::Ref<eng::Image> wheelImagePrefab;      ///< template of a wheel picture
  eng::Ref<eng::RectTransform> wheelContent;  ///< parent of the pictures; it slides
  eng::Ref<eng::Transform> shopContent;       ///< parent of the cells
  float cellSpacing = 220.0f;                 ///< reference pixels between cell centres
  /// The cells of the last build.
  std::vector<eng::Ref<eng::Transform>> objectTransform;

  eng::RectTransform* WheelContent() const { return wheelContent.get(); }
  const std::vector<SkinObject>& SkinObjects() const { return skinObjects; }

  /// Builds the cells and the wheel; the cells in skin-index order.
  std::vector<eng::Ref<ShopItem>> Init();
  /// Removes the cells and wheel pictures of the last build.
  void ClearContent();

  /// The state of skin `i`'s cell, first match wins: worn, owned, buyable, hidden.
  static ButtonType StateOf(int i, int current, const std::vector<int>& unlocked,
                            const std::vector<int>& openToUnlock);

 private:
  std::vector<eng::Ref<eng::GameObject>> wheelImages_;
};
