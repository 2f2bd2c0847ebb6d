#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/Camera.h"

namespace eng {

namespace {
glm::ivec2 CurrentScreen() {
  if (!Engine::HasCurrent()) return glm::ivec2(720, 1280);
  return Engine::Current().input.screenSize();
}
}  // namespace

float Canvas::ScaleFor(glm::ivec2 screen) {
  // A zero-width window (minimised) keeps the reference scale.
  if (screen.x <= 0) return 1.0f;
  return static_cast<float>(screen.x) / kReferenceResolution.x;
}

Rect Canvas::RectFor(glm::ivec2 screen) {
  const float scale = ScaleFor(screen);
  const float height =
      screen.x <= 0 ? kReferenceResolution.y : static_cast<float>(std::max(screen.y, 0)) / scale;
  return Rect{{0.0f, 0.0f}, {kReferenceResolution.x, height}};
}

float Canvas::scaleFactor() const {
  return ScaleFor(CurrentScreen());
}
Rect Canvas::rect() const {
  if (!worldSpace) return RectFor(CurrentScreen());
  const Camera* camera = Camera::main();
  glm::vec2 centre{-1e6f};  // far off the screen when unseen
  if (camera) {
    const glm::vec3 p = camera->WorldToScreenPoint(transform().position());
    if (p.z > 0.0f) centre = glm::vec2(p) / scaleFactor();
  }
  return Rect{centre - size * 0.5f, centre + size * 0.5f};
}

bool Canvas::onScreen() const {
  if (!worldSpace) return true;
  const Camera* camera = Camera::main();
  return camera && camera->WorldToScreenPoint(transform().position()).z > 0.0f;
}

Rect Canvas::ToScreen(const Rect& r) const {
  const float s = scaleFactor();
  return Rect{r.min * s, r.max * s};
}

}  // namespace eng
