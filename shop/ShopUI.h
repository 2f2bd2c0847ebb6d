#pragma once
// The skin shop screen: opened from the HUD before a run, it pauses the game
// (time scale 0) while open, rebuilds its cells from the saved data at every
// opening, and closing puts the time scale back to 1.
//
// Choosing a skin puts it on the runner (or, with no runner in play yet, stores
// the choice for the next one) and slides the wheel to the skin's picture on
// unscaled time, so the wheel moves while the game is paused.

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "shop/ShopIniter.h"
#include "shop/ShopItem.h"

class ShopUI : public eng::Component {
 public:
  eng::Ref<ShopIniter> shopIniter;            ///< the one on this object when not set
  float wheelMoveDuration = 0.5f;             ///< seconds of real time
  eng::Ref<eng::GameObject> shopContent;      ///< the screen's root
  std::vector<eng::Ref<ShopItem>> ShopItems;  ///< the cells of this opening
  eng::Tween wheelMove;
  eng::Event<> OnWheelMove;  ///< the wheel starts sliding to a chosen skin

  /// Buttons that open and close the shop (the HUD's shop button, the close cross).
  eng::Ref<eng::Button> openButton;
  eng::Ref<eng::Button> closeButton;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OpenShop() { Show(); }
  void Show();
  void CloseShop();
  bool IsOpen() const { return shopContent && shopContent->activeSelf(); }

  void ResetEvents();
  void ShopUI_OnUnlock(int index);
  void ShopUI_OnSelect(int index);

 private:
  /// The skin worn now: the runner's, or the stored choice while there is no runner.
  static int CurrentSkin();
  ShopItem* Cell(int index) const;
  bool bound_ = false;
};
