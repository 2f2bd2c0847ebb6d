#pragma once
// One-line helpers used all over the game.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"

class Extensions {
 public:
  Extensions() = delete;

  /// Activates the scene object that carries `component`.
  static void SetActive(eng::Component* component) { component->gameObject().SetActive(true); }
  static void SetActive(eng::GameObject* object) { object->SetActive(true); }
  /// Deactivates the scene object that carries `component`.
  static void SetInactive(eng::Component* component) { component->gameObject().SetActive(false); }
  static void SetInactive(eng::GameObject* object) { object->SetActive(false); }

  /// `color` with its alpha replaced.
  static glm::vec4 WithAlpha(glm::vec4 color, float alpha) {
    color.w = alpha;
    return color;
  }
  /// `v` with each component made non-negative.
  static glm::vec3 Abs(glm::vec3 v) { return glm::abs(v); }
};
