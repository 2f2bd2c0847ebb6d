#pragma once
// One skin's cell in the shop: the skin's picture (or its silhouette while
// hidden), the buy button with the price, the choose button and the markers.
//
// Buying takes the price from the coins and adds the skin to the owned ones in
// one step, so the store gets both in the same write; too few coins change
// nothing. A bought skin is owned, not yet worn: its choose button shows.

#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shop/ButtonType.h"

class ShopItem : public eng::Component {
 public:
  eng::Event<int> OnSelect;  ///< the choose button was pressed: the skin index
  eng::Event<int> OnUnlock;  ///< the skin has been paid for: the skin index

  eng::Ref<eng::Button> unlockButton;  ///< buy (carries the price)
  eng::Ref<eng::Button> selectButton;  ///< choose
  eng::Ref<eng::Button> lockedButton;  ///< inert, on hidden skins
  eng::Ref<eng::Image> shadowImage;
  eng::Ref<eng::Image> characterImage;
  eng::Ref<eng::Text> priceText;
  eng::Ref<eng::Transform> lockImage;
  eng::Ref<eng::Transform> selectImage;    ///< marker of the worn skin
  eng::Ref<eng::Transform> noSelectImage;  ///< marker of a skin not worn
  int skinIndex = 0;
  int skinPrice = 0;

  void Init(const std::string& shadowSprite, const std::string& characterSprite,
            ButtonType skinType, int skinIndex, int skinPrice,
            glm::vec4 characterColor = glm::vec4(1.0f));
  /// The cell's look for a state.
  void InitButtonType(ButtonType skinType);
  void HideAllButton();
  /// The choose button: raises OnSelect, then shows the cell as chosen.
  void Select();
  /// The buy button: pays and unlocks when the coins suffice.
  void Unlock();

  void OnDisable() override;

 private:
  static void SetOn(eng::Component* c, bool on);
};
