#pragma once
// The swipe detector, on a full-screen transparent input surface of the user
// interface (an image that takes pointer rays). It reports presses, releases
// and drags on the surface, and classifies a finished stroke by its dominant
// direction on the main camera's near plane, as the camera stands at the
// release and along the camera's own axes, so the direction is the one the
// player saw: there is no minimum length and no time limit, and a stroke as
// wide as it is high (a tap included) is no swipe.
// Without a main camera it ignores the pointer altogether.

#include <glm/glm.hpp>

#include "core/MonoSingleton.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "player/SwipeDirection.h"

class InputSystem : public MonoSingleton<InputSystem>,
                    public eng::IPointerDownHandler,
                    public eng::IPointerUpHandler,
                    public eng::IDragHandler {
 public:
  eng::Ref<eng::Camera> mainCamera;    ///< fetched again whenever it is missing
  glm::vec3 startTouchPosition{0.0f};  ///< world point under the pointer when it went down
  glm::vec3 endTouchPosition{0.0f};    ///< world point under the pointer when it went up

  eng::Event<> OnTouch;                ///< the pointer went down
  eng::Event<> OnRelease;              ///< the pointer went up (before the swipe is classified)
  eng::Event<SwipeDirection> OnSwipe;  ///< a finished stroke was a swipe
  eng::Event<glm::vec2> OnDragAction;  ///< every drag, with its screen delta

  /// The main camera, fetched first if the field is empty.
  eng::Camera* MainCamera();
  bool IsCameraIncluded() { return MainCamera() != nullptr; }

  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;

  /// The world point under the current pointer at the main camera's near plane.
  void GetSwipePoints(glm::vec3& point);
  /// Classifies the stroke from startTouchPosition to endTouchPosition.
  void Swipe();

  void Awake() override;

 private:
  glm::vec2 startScreen_{0.0f};  // screen point where the stroke began
};
