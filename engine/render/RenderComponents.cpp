/*
 * Converts points between world, viewport and screen for cameras, keeps the current engine's lists
 * of enabled cameras, lights, settings and mesh renderers, and makes a renderer's own material
 * copies. Components join their list in OnEnable and leave it in OnDisable; the static lookups
 * read those lists and answer null, or an empty list, without a current engine. Screen conversions
 * go through the viewport ones, which hold the projection arithmetic. The registrations at the end
 * tie the names used in files to the members they fill.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace eng {

// ---- Camera ----------------------------------------------------------------

int Camera::pixelWidth() const {
  return Engine::HasCurrent() ? Engine::Current().input.screenSize().x : 720;
}
int Camera::pixelHeight() const {
  return Engine::HasCurrent() ? Engine::Current().input.screenSize().y : 1280;
}

float Camera::aspect() const {
  // A positive aspect_ overrides the screen's ratio.
  if (aspect_ > 0) return aspect_;
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  glm::mat4 camToWorld = glm::mat4_cast(transform().rotation());
  camToWorld[3] = glm::vec4(transform().position(), 1.0f);
  // Rotation and position alone enter the matrix, so a scale on the camera's transform does not
  // stretch the view.
  return glm::inverse(camToWorld);
}

glm::mat4 Camera::ProjectionMatrix(float a) const {
  // Camera space is left-handed (z forward), as the world is.
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * a;
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

// The result's x and y run from 0 to 1 across the view, from the left and the bottom; z is the
// depth along the view in world units. With a 90 degree field of view and aspect 1, a point 10
// ahead and 5 to the right has ndc.x 0.5 and lands at x = 0.75.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec3 v = glm::inverse(transform().rotation()) * (world - transform().position());
  float a = aspect();
  glm::vec2 ndc;
  if (orthographic) {
    ndc = {v.x / (orthographicSize * a), v.y / orthographicSize};
  } else {
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Keeps the division defined at the camera's own depth. A point behind the camera keeps its
    // negative z, which mirrors x and y, so callers must look at z before using them.
    float z = std::abs(v.z) < 1e-7f ? 1e-7f : v.z;
    ndc = {v.x / (z * t * a), v.y / (z * t)};
  }
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z};
}

// Undoes WorldToViewportPoint; p.z is the depth wanted. In perspective a depth of 0 gives the
// camera's position whatever x and y are.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& p) const {
  glm::vec2 ndc(p.x * 2.0f - 1.0f, p.y * 2.0f - 1.0f);
  float a = aspect();
  glm::vec3 v;
  if (orthographic) {
    v = {ndc.x * orthographicSize * a, ndc.y * orthographicSize, p.z};
  } else {
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    v = {ndc.x * p.z * t * a, ndc.y * p.z * t, p.z};
  }
  return transform().position() + transform().rotation() * v;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 vp = WorldToViewportPoint(world);
  return {vp.x * static_cast<float>(pixelWidth()), vp.y * static_cast<float>(pixelHeight()), vp.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
  return ViewportToWorldPoint(
      {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z});
}

// A perspective ray runs through the same pixel at two depths one unit apart; an orthographic one
// starts at its pixel and shares the camera's direction.
Ray Camera::ScreenPointToRay(const glm::vec3& s) const {
  glm::vec3 from = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
  if (orthographic) return {from, transform().forward()};
  glm::vec3 to = ScreenToWorldPoint({s.x, s.y, nearClipPlane + 1.0f});
  return {from, glm::normalize(to - from)};
}

// The first enabled camera tagged MainCamera wins, or else the first in the list.
Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  const auto& cameras = Engine::Current().enabled.cameras;
  for (Camera* c : cameras)
    if (c->CompareTag("MainCamera")) return c;
  return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() {
  EnabledComponents::InOrder(Engine::Current().enabled.cameras, this);
}

void Camera::OnDisable() {
  EnabledComponents::Drop(Engine::Current().enabled.cameras, this);
}

// ---- Light and render settings -----------------------------------------------

Light* Light::main() {
  if (!Engine::HasCurrent()) return nullptr;
  const auto& lights = Engine::Current().enabled.lights;
  return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() {
  EnabledComponents::InOrder(Engine::Current().enabled.lights, this);
}

void Light::OnDisable() {
  EnabledComponents::Drop(Engine::Current().enabled.lights, this);
}

RenderSettings* RenderSettings::Active() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine& e = Engine::Current();
  const auto& all = e.enabled.renderSettings;
  for (RenderSettings* s : all)
    if (s->gameObject().scene() == e.scenes.GetActiveScene()) return s;
  return all.empty() ? nullptr : all.front();
}

void RenderSettings::OnEnable() {
  EnabledComponents::InOrder(Engine::Current().enabled.renderSettings, this);
}

void RenderSettings::OnDisable() {
  EnabledComponents::Drop(Engine::Current().enabled.renderSettings, this);
}

// ---- Mesh renderer ---------------------------------------------------------

MeshRenderer::MeshRenderer() = default;

MeshRenderer::~MeshRenderer() {
  // Takes a renderer destroyed while still listed out of the list, which would otherwise keep a
  // dangling pointer.
  if (listed_ && Engine::HasCurrent()) OnDisable();
}

void MeshRenderer::OnEnable() {
  // listed_ keeps a repeated call from entering the renderer twice, which would draw it twice.
  if (listed_) return;
  Engine::Current().enabled.meshRenderers.push_back(this);
  listed_ = true;
}

void MeshRenderer::OnDisable() {
  if (!listed_) return;
  EnabledComponents::Drop(Engine::Current().enabled.meshRenderers, this);
  listed_ = false;
}

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() {
  static const std::vector<MeshRenderer*> none;
  return Engine::HasCurrent() ? Engine::Current().enabled.meshRenderers : none;
}

// Puts the copies into sharedMaterials itself, so drawing picks them up. Entries found in own_ are
// copies already; a material assigned later is not among them and is copied on the next call. One
// material in two slots becomes two separate copies.
const std::vector<MaterialPtr>& MeshRenderer::materials() {
  for (MaterialPtr& m : sharedMaterials) {
    if (!m || std::find(own_.begin(), own_.end(), m) != own_.end()) continue;
    m = m->Instance();
    own_.push_back(m);
  }
  return sharedMaterials;
}

Material* MeshRenderer::material() {
  const auto& list = materials();
  return list.empty() ? nullptr : list[0].get();
}

// ---- Registration ------------------------------------------------------------

ENG_COMPONENT(MeshRenderer, f("mesh", &MeshRenderer::mesh);
              f("materials", &MeshRenderer::sharedMaterials);
              f("castShadows", &MeshRenderer::castShadows);
              f("receiveShadows", &MeshRenderer::receiveShadows););
ENG_COMPONENT(Camera, f("fieldOfView", &Camera::fieldOfView);
              f("orthographic", &Camera::orthographic);
              f("orthographicSize", &Camera::orthographicSize);
              f("nearClipPlane", &Camera::nearClipPlane); f("farClipPlane", &Camera::farClipPlane);
              f("clearFlags", &Camera::clearFlags);
              f("backgroundColor", &Camera::backgroundColor););
ENG_COMPONENT(Light, f("color", &Light::color); f("intensity", &Light::intensity);
              f("shadows", &Light::shadows); f("shadowStrength", &Light::shadowStrength);
              f("shadowDistance", &Light::shadowDistance););
ENG_COMPONENT(RenderSettings, f("ambientColor", &RenderSettings::ambientColor);
              f("ambientGroundColor", &RenderSettings::ambientGroundColor);
              f("fog", &RenderSettings::fog); f("fogColor", &RenderSettings::fogColor);
              f("fogStartDistance", &RenderSettings::fogStartDistance);
              f("fogEndDistance", &RenderSettings::fogEndDistance);
              f("skybox", &RenderSettings::skybox););

}  // namespace eng
