#pragma once
// A sliding on/off switch for a toggle control: the handle travels along its
// track and the track takes its active colour while the toggle is on.
//
// The handle is placed on the off side in the scene; the on side is its mirror
// (the anchored x negated). A slide takes 0.2 seconds of game time and goes to
// the side the toggle says. A change during a slide does not start a second
// slide; when the slide ends it looks at the toggle again and slides on if the
// toggle has changed meanwhile, so the handle always ends on the toggle's side.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

class SwitchToggle : public eng::Component {
 public:
  static constexpr float kSlideLength = 0.2f;  ///< seconds of game time

  eng::Ref<eng::RectTransform> uiHandleRectTransform;  ///< the handle; its parent is the track
  glm::vec4 backgroundActiveColor{0.30f, 0.85f, 0.45f, 1.0f};  ///< track colour while on
  glm::vec4 handleActiveColor{1.0f};  ///< handle colour while on (the handle keeps its own)

  eng::Ref<eng::Image> backgroundImage;  ///< the track: the image on the handle's parent
  eng::Ref<eng::Image> handleImage;
  glm::vec4 backgroundDefaultColor{1.0f};  ///< the track's colour at creation (off)
  glm::vec4 handleDefaultColor{1.0f};
  eng::Ref<eng::Toggle> toggle;    ///< on the same object
  glm::vec2 handlePosition{0.0f};  ///< the handle's anchored position at creation: the off side
  bool isRunning = false;          ///< a slide is under way

  void Awake() override;
  void OnDestroy() override;

  /// The toggle changed: slides to its side unless a slide runs already.
  void OnSwitch(bool on);

  /// The handle's anchored x on the side of `on`.
  float SideX(bool on) const { return on ? -handlePosition.x : handlePosition.x; }

 private:
  eng::Routine Anim(double startTime, float length, bool on);
};
