#pragma once
// Base of the end screens: they fade in and out through the opacity of the
// whole screen. A new fade stops the one still running, so a quick hide and
// show never ends with the screen switched off under the player.

#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/BaseUIBehaviour.h"

class BaseEndScreenUI : public BaseUIBehaviour {
 public:
  float fadeTime = 0.5f;                   ///< seconds of a fade in or out
  eng::Ref<eng::CanvasGroup> canvasGroup;  ///< on the same object; taken when created

  /// Takes the screen's canvas group.
  void Awake() override;
  void OnDestroy() override;
  /// Switches the widgets on and fades them in.
  void Show() override;
  /// Fades the widgets out, then switches them off.
  void Hide() override;

  /// True from Show until Hide.
  bool shown() const { return shown_; }

 protected:
  /// Hides when asked to, then makes the screen transparent at once; and
  /// hides the screen whenever a level starts loading.
  void Init() override;

 private:
  void OnLevelStartLoading(int levelNumber);
  eng::Tween fade_;
  bool shown_ = false;
  bool listening_ = false;
};

#define BASE_END_SCREEN_FIELDS(T) BASE_UI_FIELDS(T) f("fadeTime", &T::fadeTime);
