// Collider shapes: what a collider measures in the world, and the Bullet shape
// made of it.

#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace eng::physics {

// World pose of a transform, composed without matrices (the same way every time).
namespace {

// The world poses of the parents last composed, while no transform anywhere
// has changed since: the limbs of one body share their ancestors.
struct PoseMemo {
  // A slot is valid only for this parent at this clock value; any transform change anywhere makes
  // it stale.
  const Transform* t = nullptr;
  std::uint64_t clock = 0;
  Pose pose;
};
std::array<PoseMemo, 64> poseMemo;

}  // namespace

// Makes the next WorldPose compose its parents again, even if the clock has not moved.
void ForgetWorldPoses() {
  poseMemo.fill(PoseMemo{});
}

// Scales combine axis by axis, so no shear arises. A parent at (1, 0, 0) with scale 2 puts a child
// at local (3, 0, 0) at (7, 0, 0).
Pose WorldPose(const Transform& t) {
  if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  const Transform& parent = *t.parent();
  PoseMemo& memo = poseMemo[(reinterpret_cast<std::uintptr_t>(&parent) >> 4) % poseMemo.size()];
  const std::uint64_t clock = Transform::Clock();
  if (memo.t != &parent || memo.clock != clock) {
    // The recursion may use this same slot for an ancestor, so the parent and clock are written
    // only after it returns.
    memo.pose = WorldPose(parent);
    memo.t = &parent;
    memo.clock = clock;
  }
  const Pose& p = memo.pose;
  return {p.pos + p.rot * (p.scale * t.localPosition()), p.rot * t.localRotation(),
          p.scale * t.localScale()};
}

Capsule CharacterCapsule(const CharacterController& cc, const Pose& p) {
  float r = std::max(cc.radius * MaxAbs(p.scale.x, p.scale.z), kTiny);
  float h = std::abs(cc.height * p.scale.y);
  return {r, std::max(0.0f, h - 2.0f * r), p.pos + p.rot * (p.scale * cc.center)};
}

// MeasuresOf and ShapeOf cast without checking, so the kind given to them must be the one found
// here for the same collider.
ColliderKind KindOf(const Collider& c) {
  if (dynamic_cast<const CharacterController*>(&c)) return ColliderKind::Character;
  if (dynamic_cast<const BoxCollider*>(&c)) return ColliderKind::Box;
  if (dynamic_cast<const SphereCollider*>(&c)) return ColliderKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return ColliderKind::Capsule;
  return ColliderKind::Unknown;
}

// Copies the collider's own numbers, without any scale. Fields its kind does not use keep their
// defaults.
Measures MeasuresOf(const Collider& c, ColliderKind kind) {
  Measures m;
  m.trigger = c.isTrigger;
  if (kind == ColliderKind::Character) {
    auto* cc = static_cast<const CharacterController*>(&c);
    m.center = cc->center;
    m.radius = cc->radius;
    m.height = cc->height;
  } else if (kind == ColliderKind::Box) {
    auto* b = static_cast<const BoxCollider*>(&c);
    m.center = b->center;
    m.size = b->size;
  } else if (kind == ColliderKind::Sphere) {
    auto* sp = static_cast<const SphereCollider*>(&c);
    m.center = sp->center;
    m.radius = sp->radius;
  } else if (kind == ColliderKind::Capsule) {
    auto* cap = static_cast<const CapsuleCollider*>(&c);
    m.center = cap->center;
    m.radius = cap->radius;
    m.height = cap->height;
    m.direction = cap->direction;
  }
  return m;
}

WorldShape ShapeOf(const Collider& c, ColliderKind kind, const Pose& p) {
  WorldShape s;
  s.rot = p.rot;
  if (kind == ColliderKind::Character) {
    auto* cc = static_cast<const CharacterController*>(&c);
    Capsule cap = CharacterCapsule(*cc, p);
    s.key = {ShapeKind::CapsuleY, {cap.radius, cap.straight, 0.0f}};
    s.pos = cap.centre;
    // Drops the object's turn, which keeps the capsule upright; the turn has already gone into its
    // centre.
    s.rot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  } else if (kind == ColliderKind::Box) {
    auto* b = static_cast<const BoxCollider*>(&c);
    // Holds half extents, made positive for mirrored scales: size (2, 1, 1) with scale (1, -3, 1)
    // gives (1, 1.5, 0.5). A flat box keeps a thickness of kTiny.
    s.key = {ShapeKind::Box, glm::max(glm::abs(b->size * p.scale) * 0.5f, glm::vec3(kTiny))};
    s.pos = p.pos + p.rot * (p.scale * b->center);
  } else if (kind == ColliderKind::Sphere) {
    auto* sp = static_cast<const SphereCollider*>(&c);
    float m = std::max(MaxAbs(p.scale.x, p.scale.y), std::abs(p.scale.z));
    s.key = {ShapeKind::Sphere, {std::max(sp->radius * m, kTiny), 0.0f, 0.0f}};
    s.pos = p.pos + p.rot * (p.scale * sp->center);
  } else if (kind == ColliderKind::Capsule) {
    auto* cap = static_cast<const CapsuleCollider*>(&c);
    // An out-of-range direction goes to the nearest axis, as it indexes the scale and picks the
    // shape kind below.
    int d = std::clamp(cap->direction, 0, 2);
    float across = d == 0   ? MaxAbs(p.scale.y, p.scale.z)
                   : d == 1 ? MaxAbs(p.scale.x, p.scale.z)
                            : MaxAbs(p.scale.x, p.scale.y);
    // The radius follows the two axes across the capsule, the height the one along it. Upright
    // with radius 0.5, height 2 and scale (1, 3, 2), the radius is 1, the full height 6 and the
    // straight part 4.
    float r = std::max(cap->radius * across, kTiny);
    float h = std::abs(cap->height * p.scale[d]);
    // Relies on CapsuleX, CapsuleY and CapsuleZ following each other in this order in the enum.
    s.key = {static_cast<ShapeKind>(static_cast<int>(ShapeKind::CapsuleX) + d),
             {r, std::max(0.0f, h - 2 * r), 0}};
    s.pos = p.pos + p.rot * (p.scale * cap->center);
  }
  return s;
}

// The dims mean what Bullet's constructors expect: half extents for a box, and for a capsule the
// radius and the length without the round ends.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& k) {
  switch (k.kind) {
    case ShapeKind::Box:
      return std::make_unique<btBoxShape>(Bt(k.dims));
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(k.dims.x);
    case ShapeKind::CapsuleX:
      return std::make_unique<btCapsuleShapeX>(k.dims.x, k.dims.y);
    case ShapeKind::CapsuleY:
      return std::make_unique<btCapsuleShape>(k.dims.x, k.dims.y);
    case ShapeKind::CapsuleZ:
      return std::make_unique<btCapsuleShapeZ>(k.dims.x, k.dims.y);
  }
  return nullptr;
}

float Volume(const ShapeKey& k) {
  constexpr float kPi = 3.14159265f;
  switch (k.kind) {
    case ShapeKind::Box:
      // The factor 8 comes from dims being half extents, doubled on three axes.
      return 8.0f * k.dims.x * k.dims.y * k.dims.z;
    case ShapeKind::Sphere:
      return 4.0f / 3.0f * kPi * k.dims.x * k.dims.x * k.dims.x;
    default:
      // Serves all three capsule kinds: a cylinder plus the two ends, which make one sphere.
      // Radius 0.5 and straight part 1 give about 1.31.
      return kPi * k.dims.x * k.dims.x * (k.dims.y + 4.0f / 3.0f * k.dims.x);
  }
}

}  // namespace eng::physics
