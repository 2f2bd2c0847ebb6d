#include "track/HazardBreak.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/render/MeshRenderer.h"

ENG_COMPONENT(HazardBreak, f("debris", &HazardBreak::debris);
              f("pieceTime", &HazardBreak::pieceTime); f("pieceSpeed", &HazardBreak::pieceSpeed);
              f("push", &HazardBreak::push); f("lift", &HazardBreak::lift);
              f("spin", &HazardBreak::spin); f("gravity", &HazardBreak::gravity););

namespace {

// A fixed scatter per piece (0..1), so that a break looks the same every run
// and takes nothing from the engine's random numbers.
float Scatter(std::uint32_t i, std::uint32_t salt) {
  std::uint32_t x = i * 0x9E3779B9u ^ salt * 0x85EBCA6Bu;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return static_cast<float>(x & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

}  // namespace

void HazardBreak::Break(eng::GameObject& hazard, const glm::vec3& blow,
                        const glm::vec3& runnerVelocity) {
  if (broken()) return;
  age_ = 0.0f;
  floor_ = hazard.transform().position().y;
  eng::Transform& t = transform();
  t.SetParent(nullptr, true);
  t.SetPosition(blow);
  t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale(glm::vec3(1.0f));
  AddPieces(hazard, blow, runnerVelocity);
  if (debris) debris->Play();
}

std::vector<eng::Ref<eng::GameObject>>& HazardBreak::SparePieces() {
  static std::vector<eng::Ref<eng::GameObject>> spares;
  return spares;
}

void HazardBreak::Start() {
  // Enough spare pieces for two breaks of this hazard at once, made now rather
  // than in the frame of the blow.
  const eng::Transform* up = transform().parent();
  if (!up) return;
  std::size_t pieces = 0;
  up->gameObject().GetComponentsInChildren(false, renderers_);
  for (const eng::MeshRenderer* r : renderers_)
    if (r->isActiveAndEnabled() && !r->sharedMaterials.empty())
      pieces += r->mesh.shape.primitive == eng::Primitive::Compound ? r->mesh.parts.size() : 1;
  auto& spares = SparePieces();
  std::erase_if(spares, [](const eng::Ref<eng::GameObject>& g) { return !g; });
  while (spares.size() < 2 * pieces) spares.emplace_back(MakePiece());
  pieces_.reserve(pieces);
  transform().ReserveChildren(transform().children().size() + pieces);
}

eng::GameObject* HazardBreak::MakePiece() {
  eng::GameObject* go = eng::GameObject::Create("Piece", gameObject().scene());
  go->SetActive(false);
  go->AddComponent<eng::MeshRenderer>()->sharedMaterials.reserve(1);
  return go;
}

eng::GameObject* HazardBreak::TakePiece() {
  auto& spares = SparePieces();
  while (!spares.empty()) {
    eng::GameObject* go = spares.back().get();
    spares.pop_back();
    if (go && !go->destroyed()) return go;
  }
  return MakePiece();  // more breaks at once than made for
}

void HazardBreak::AddPieces(eng::GameObject& hazard, const glm::vec3& blow,
                            const glm::vec3& runnerVelocity) {
  // The pieces keep up with the runner that punched them (a raging runner is
  // fast), so that they fly on ahead of it instead of past the camera.
  const glm::vec3 carry(runnerVelocity.x, 0.0f, runnerVelocity.z);
  const glm::vec3 ahead =
      glm::length(carry) > 1e-4f ? glm::normalize(carry) : glm::vec3(0.0f, 0.0f, 1.0f);
  std::uint32_t n = 0;
  hazard.GetComponentsInChildren(false, renderers_);
  for (eng::MeshRenderer* r : renderers_) {
    if (!r->isActiveAndEnabled() || r->sharedMaterials.empty()) continue;
    const eng::Transform& rt = r->transform();
    const glm::vec3 at = rt.position();
    const glm::quat turn = rt.rotation();
    const glm::vec3 scale = rt.lossyScale();
    const bool compound = r->mesh.shape.primitive == eng::Primitive::Compound;
    const eng::MeshPart whole{r->mesh.shape};
    const std::size_t count = compound ? r->mesh.parts.size() : 1;
    for (std::size_t i = 0; i < count; ++i) {
      const eng::MeshPart& part = compound ? r->mesh.parts[i] : whole;
      // A spare piece, switched on where a new one would be made.
      eng::GameObject* go = TakePiece();
      go->transform().SetParent(&transform(), false);
      const glm::vec3 where = at + turn * (scale * part.position);
      go->transform().SetPosition(where);
      go->transform().SetRotation(turn * eng::Transform::FromEuler(part.rotation));
      const glm::vec3 size = scale * part.scale;
      go->transform().SetLocalScale(size);
      go->SetActive(true);
      auto* mr = go->GetComponent<eng::MeshRenderer>();
      mr->mesh.shape = part.shape;
      const std::size_t slot = std::min<std::size_t>(
          static_cast<std::size_t>(std::max(part.slot, 0)), r->sharedMaterials.size() - 1);
      mr->sharedMaterials.assign(1, r->sharedMaterials[slot]);
      mr->castShadows = false;

      // Away from the blow, mostly sideways, with a scatter of its own.
      glm::vec3 away = where - blow;
      away.y *= 0.3f;
      const float a = 6.2831853f * Scatter(n, 1);
      if (glm::length(away) < 0.2f) away = glm::vec3(std::cos(a), 0.0f, std::sin(a));
      away = glm::normalize(away);
      const float strength = 0.6f + 0.6f * Scatter(n, 2);
      Piece p;
      p.object = go;
      p.velocity = carry * (0.95f + 0.25f * Scatter(n, 9)) + away * pieceSpeed * strength +
                   ahead * push * (0.5f + Scatter(n, 3)) +
                   glm::vec3(0.0f, lift * (0.6f + 0.8f * Scatter(n, 4)), 0.0f);
      glm::vec3 axis = glm::cross(away, glm::vec3(0, 1, 0)) +
                       glm::vec3(Scatter(n, 5) - 0.5f, Scatter(n, 6) - 0.5f, Scatter(n, 7) - 0.5f);
      p.axis = glm::length(axis) > 1e-4f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
      p.turn = spin * (0.4f + 0.6f * Scatter(n, 8));
      p.scale = size;
      pieces_.push_back(p);
      ++n;
    }
  }
}

void HazardBreak::Update() {
  if (!broken()) return;
  const float dt = eng::Current().time.deltaTime;
  age_ += dt;
  const float life = std::max(pieceTime, 1e-3f);
  if (age_ >= life) {
    // The pieces go back to the spares (switched off, at the top of the
    // scene) for the next break.
    for (const Piece& p : pieces_) {
      p.object->SetActive(false);
      p.object->transform().SetParent(nullptr, false);
      SparePieces().emplace_back(p.object);
    }
    pieces_.clear();
    if (!debris || !debris->IsAlive()) eng::Destroy(&gameObject());
    return;
  }
  // Full size for the first part of the flight, then shrinking to nothing.
  const float k = 1.0f - glm::smoothstep(0.35f, 1.0f, age_ / life);
  for (Piece& p : pieces_) {
    eng::Transform& t = p.object->transform();
    p.velocity.y -= gravity * dt;
    glm::vec3 pos = t.position() + p.velocity * dt;
    if (pos.y < floor_ && p.velocity.y < 0.0f) {  // a bounce off the track
      pos.y = floor_;
      p.velocity.y *= -0.35f;
      p.velocity.x *= 0.7f;
      p.velocity.z *= 0.7f;
    }
    t.SetPosition(pos);
    t.SetRotation(glm::angleAxis(glm::radians(p.turn * dt), p.axis) * t.rotation());
    t.SetLocalScale(p.scale * k);
  }
}
