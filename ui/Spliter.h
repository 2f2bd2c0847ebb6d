#pragma once
// An organising object of a scene file, drawn by the editor as a titled
// separator: while the game runs it lets its children go to the scene root,
// where they keep their world positions.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/Text.h"

class Spliter : public eng::Component {
 public:
  glm::vec4 textColor{1.0f};
  glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  eng::TextAnchor textAlignment = eng::TextAnchor::MiddleCenter;
  bool extend = false;

  glm::vec4 TextColor() const { return textColor; }
  glm::vec4 BackgroundColor() const { return backgroundColor; }
  eng::TextAnchor TextAlignment() const { return textAlignment; }
  bool Extend() const { return extend; }

  void Update() override;
};
