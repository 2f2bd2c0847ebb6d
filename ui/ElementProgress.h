#pragma once
// The element meter between levels. Every won level adds a share to the
// meter ("ElementProgress"); when a win fills it, the element opens: the
// count of opened elements ("ElementalNum") grows and the meter starts again
// from empty, both written in the same store write, and the new-element offer
// shows. Its time (timeToSkipRW) passed, the win screen's skip is released.
//
// The screen shows with every win and hides once the next level has loaded.
// Its widgets sit under `content`, a child of this object, so hiding them
// never ends an opening that is still running.

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/BaseUIBehaviour.h"

class WinUI;

class ElementProgress : public BaseUIBehaviour {
 public:
  static constexpr const char* ElementNumKey = "ElementalNum";

  eng::Ref<eng::Image> elementProgressBar;  ///< the filled picture of the element
  float fillSpeed = 2.0f;                   ///< seconds the meter takes to fill
  eng::Ref<eng::Image> openedElement;       ///< the unfilled picture behind it
  eng::Ref<eng::Image> completeImage;
  std::vector<std::string> elements;            ///< filled pictures, in opening order
  std::vector<std::string> elementsBackground;  ///< unfilled pictures, same order
  eng::Ref<eng::Button> showRewarded;           ///< the new-element offer
  float timeToSkipRW = 10.0f;                   ///< seconds from the offer to the release of skip
  eng::Ref<WinUI> winUi;                        ///< found in the scene when created
  bool started = false;                         ///< an opening runs

  float ProgressAmount() const;

  /// Finds the win screen.
  void Awake() override;
  /// Shows and fills with every win; hides once the next level has loaded.
  void Start() override;
  void OnDestroy() override;

  void SetBarFill();
  void SetElement();
  eng::Routine NewElementOpened();

 protected:
  /// Also sets the meter to the stored value and the element being filled.
  void Init() override;

 private:
  void ShowOnWin() { Show(); }
  void HideOnLoaded() { Hide(); }
  bool wired_ = false;
  eng::Tween fill_;
};
