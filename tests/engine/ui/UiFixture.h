#pragma once
// Builds small user-interface trees in code for the UI tests.

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace uitest {

inline eng::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
  eng::GameObject* go = eng::GameObject::Create(name);
  go->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
  return go;
}

/// A child with a RectTransform: point anchors at the parent's bottom left,
/// pivot bottom left, so `min` and `size` are its rectangle inside the parent.
inline eng::RectTransform* MakeRect(eng::GameObject* parent, const std::string& name, glm::vec2 min,
                                    glm::vec2 size) {
  eng::GameObject* go = eng::GameObject::Create(name);
  go->transform().SetParent(&parent->transform(), false);
  auto* rt = go->AddComponent<eng::RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
  rt->anchoredPosition = min;
  rt->sizeDelta = size;
  return rt;
}

inline eng::Image* MakeImage(eng::GameObject* parent, const std::string& name, glm::vec2 min,
                             glm::vec2 size) {
  return MakeRect(parent, name, min, size)->gameObject().AddComponent<eng::Image>();
}

}  // namespace uitest
