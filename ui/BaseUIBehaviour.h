#pragma once
// Base of the game's screens. A screen owns the root object of its widgets
// (`content`): showing and hiding the screen switches that object on and off,
// so the screen's own component keeps running while it is hidden. Each screen
// is set up once, by the game controller's OnInitComplite, which it subscribes
// to when it first runs; a screen that first runs after that never gets it.
//
// Kinds register the two base fields with BASE_UI_FIELDS(Kind) in their
// ENG_COMPONENT line.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace eng {
class Button;
}

class BaseUIBehaviour : public eng::Component {
 public:
  bool hideOnInit = false;            ///< Init hides the screen
  eng::Ref<eng::GameObject> content;  ///< root of the screen's widgets

  /// The creation hook (empty here; kinds take their own parts in it).
  void Awake() override;
  /// The first-run hook: subscribes Init (the kind's own) to OnInitComplite.
  void Start() override;
  void OnDestroy() override;

  virtual void Show();
  virtual void Hide();

  static void SetButtonInteractible(eng::Button* button, bool enable);

 protected:
  BaseUIBehaviour() = default;
  /// The one-time set-up: hides the screen when hideOnInit says so.
  virtual void Init();

 private:
  void InitFromGame() { Init(); }
};

#define BASE_UI_FIELDS(T)          \
  f("hideOnInit", &T::hideOnInit); \
  f("content", &T::content);
