/*
 * Converts between reference and screen pixels, and places world-space panels where the main
 * camera sees their point. Scale and rectangle are worked out afresh at each call from the current
 * screen and camera, so a resize or camera move needs no notification. Enabling and disabling keep
 * the canvas on the engine's list, and listed_ tells the destructor whether an entry is left to
 * remove.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <optional>

#include "engine/Engine.h"
#include "engine/render/Camera.h"

namespace eng {

namespace {
glm::ivec2 CurrentScreen() {
  if (!Engine::HasCurrent()) return glm::ivec2(720, 1280);
  return Engine::Current().input.screenSize();
}

/// Where the main camera sees a world point: screen pixels and depth; nothing
/// when the point is behind it or there is no camera.
std::optional<glm::vec3> SeenAt(const glm::vec3& world) {
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  const glm::vec3 p = camera->WorldToScreenPoint(world);
  if (p.z <= 0.0f) return std::nullopt;
  return p;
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
  // A 1080x2400 screen has scale 1.5 and gives a rectangle of 720x1600.
  return Rect{{0.0f, 0.0f}, {kReferenceResolution.x, height}};
}

float Canvas::scaleFactor() const {
  const float screen = ScaleFor(CurrentScreen());
  if (!worldSpace || referenceDistance <= 0.0f) return screen;
  const std::optional<glm::vec3> seen = SeenAt(transform().position());
  if (!seen || seen->z <= referenceDistance) return screen;
  // Falls off as one over depth: with a referenceDistance of 10, a panel seen at depth 20 gets
  // half the screen's scale.
  return screen * referenceDistance / seen->z;
}

Rect Canvas::rect() const {
  if (!worldSpace) return RectFor(CurrentScreen());
  // The seen pixel is divided by the same scale ToScreen multiplies by, so the panel stays centred
  // on its point while it shrinks.
  const std::optional<glm::vec3> seen = SeenAt(transform().position());
  // Far off when unseen.
  const glm::vec2 centre = seen ? glm::vec2(*seen) / scaleFactor() : glm::vec2(-1e6f);
  return Rect{centre - size * 0.5f, centre + size * 0.5f};
}

bool Canvas::onScreen() const {
  if (!worldSpace) return true;
  const std::optional<glm::vec3> seen = SeenAt(transform().position());
  return seen && (maxDistance <= 0.0f || seen->z <= maxDistance);
}

Canvas::~Canvas() {
  // The engine may already be gone here, and its list with it.
  if (listed_ && Engine::HasCurrent())
    EnabledComponents::Drop(Engine::Current().enabled.canvases, this);
}

void Canvas::OnEnable() {
  EnabledComponents::InOrder(Engine::Current().enabled.canvases, this);
  listed_ = true;
}

void Canvas::OnDisable() {
  EnabledComponents::Drop(Engine::Current().enabled.canvases, this);
  listed_ = false;
}

Rect Canvas::ToScreen(const Rect& r) const {
  const float s = scaleFactor();
  return Rect{r.min * s, r.max * s};
}

}  // namespace eng
