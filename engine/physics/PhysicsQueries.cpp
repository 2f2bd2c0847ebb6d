// Questions put to the physics world: rays, and the character mover's sweeps,
// slides and steps.

#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

// Casts rays and moves characters through the Bullet world, after a Sync that takes over what game
// code did to the transforms. A character move first pushes the capsule out of overlaps, then
// slides it along obstacles in legs, each found by a sweep, and tries a step up if it was held
// back. Sweeps and overlap tests share this filter, which lets the character pass through
// triggers, empty bodies and whatever belongs to its own hierarchy. Positions on the way are
// capsule centres; only the final offset is applied to the transform.
bool PhysicsWorld::Impl::Blocks(const btCollisionObject* o, const Transform& self) const {
  Info i = InfoOf(o);
  if (i.kind == Kind::Trigger) return false;
  if (i.kind == Kind::Body && i.body->empty()) return false;
  return !TransformOf(i)->IsChildOf(&self);
}

bool PhysicsWorld::Impl::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                 float maxDistance, RaycastHit& hit, bool hitTriggers) {
  Sync(0.0f);
  float len = glm::length(direction);
  // Written as negations so that NaN is turned away along with zero and negative values. `hit`
  // stays untouched whenever the result is false.
  if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
  glm::vec3 dir = direction / len;
  // An infinite distance would make the end point infinite or NaN (0 × infinity), so rays reach
  // 100000 units at most.
  float dist = std::min(maxDistance, 1e5f);
  btVector3 from = Bt(origin), to = Bt(origin + dir * dist);

  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& f, const btVector3& t, bool trig)
        : ClosestRayResultCallback(f, t), triggers(trig) {}
    bool triggers;
    int child = -1;
    // Replaces Bullet's own group and mask test, so those filters have no say in which objects a
    // ray meets.
    bool needsCollision(btBroadphaseProxy* p) const override {
      Info i = InfoOf(static_cast<btCollisionObject*>(p->m_clientObject));
      if (i.kind == Kind::Trigger) return triggers;
      return !(i.kind == Kind::Body && i.body->empty());
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
      // For a compound shape Bullet passes the index of the child here. The base class does not
      // keep it, and ColliderAt needs it to tell apart the colliders of one body.
      child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
  } cb(from, to, hitTriggers);
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact on round shapes
  world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  Collider* c = ColliderAt(cb.m_collisionObject, cb.child);
  if (!c) return false;
  hit.collider = c;
  // The fraction is of the capped length, not of maxDistance.
  hit.distance = cb.m_closestHitFraction * dist;
  hit.point = origin + dir * hit.distance;
  glm::vec3 n = Glm(cb.m_hitNormalWorld);
  hit.normal = glm::length(n) > 0 ? glm::normalize(n) : -dir;
  return true;
}

// Sweeps the character's capsule from `centre` along unit `dir` for `length`.
bool PhysicsWorld::Impl::Sweep(const ColliderRec& r, const glm::vec3& centre, const glm::vec3& dir,
                               float length, SweepHit& out) const {
  struct Callback : btCollisionWorld::ClosestConvexResultCallback {
    Callback(const Impl* w, const ColliderRec* s, const btVector3& f, const btVector3& t)
        : ClosestConvexResultCallback(f, t), impl(w), self(s) {}
    const Impl* impl;
    const ColliderRec* self;
    bool needsCollision(btBroadphaseProxy* p) const override {
      auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
      // Without the first test the capsule would meet its own collision object at the very start
      // of the sweep.
      return o != self->object.get() && impl->Blocks(o, self->c->transform());
    }
  };
  btTransform from = Bt(centre, glm::quat(1, 0, 0, 0)),
              to = Bt(centre + dir * length, glm::quat(1, 0, 0, 0));
  Callback cb(this, &r, from.getOrigin(), to.getOrigin());
  world.convexSweepTest(static_cast<const btConvexShape*>(r.shape.get()), from, to, cb);
  if (!cb.hasHit()) return false;
  // How far the centre travels before the capsule touches, not the distance to the contact point.
  out.distance = cb.m_closestHitFraction * length;
  out.point = Glm(cb.m_hitPointWorld);
  glm::vec3 n = Glm(cb.m_hitNormalWorld);
  out.normal = glm::length(n) > 0 ? glm::normalize(n) : -dir;
  return true;
}

// Pushes the capsule at `centre` out of whatever solid it overlaps.
glm::vec3 PhysicsWorld::Impl::Depenetrate(ColliderRec& r, glm::vec3 centre) {
  struct Callback : btCollisionWorld::ContactResultCallback {
    const Impl* impl;
    const ColliderRec* self;
    glm::vec3 push{0.0f};
    // Overlaps up to 0.0001 deep count as mere touching; this also ends the loop below.
    float deepest = -1e-4f;
    bool needsCollision(btBroadphaseProxy* p) const override {
      auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
      return o != self->object.get() && impl->Blocks(o, self->c->transform());
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      float d = cp.getDistance();
      if (d < deepest) {
        deepest = d;
        glm::vec3 n = Glm(cp.m_normalWorldOnB);  // from B towards A
        // The normal points from B to A, so it is flipped when the character is B. The distance is
        // negative in an overlap: -0.05 on a floor gives a push of 0.05 upwards.
        push = (w0->getCollisionObject() == self->object.get() ? n : -n) * -d;
      }
      return 0;
    }
  };
  // Each round undoes only the deepest overlap, and leaving one wall may lead into another, hence
  // several tries.
  for (int i = 0; i < 4; ++i) {
    // contactTest reads the pose from the object itself, so it must be placed first. It is left at
    // a trial pose, which Move overwrites at its end.
    r.object->setWorldTransform(Bt(centre, glm::quat(1, 0, 0, 0)));
    Callback cb;
    cb.impl = this;
    cb.self = &r;
    world.contactTest(r.object.get(), cb);
    if (cb.deepest >= -1e-4f) break;
    centre += cb.push;
  }
  return centre;
}

int PhysicsWorld::Impl::Classify(const glm::vec3& n) {
  // The y of a unit normal is the cosine of the slope, so ground up to about 72 degrees counts as
  // Below: 60 degrees gives 0.5, 80 degrees gives 0.17 and is a side.
  if (n.y > 0.3f) return static_cast<int>(CollisionFlags::Below);
  if (n.y < -0.3f) return static_cast<int>(CollisionFlags::Above);
  return static_cast<int>(CollisionFlags::Sides);
}

// Collide and slide: up to four legs, each stopping short of what it hits
// by the skin and sliding the rest along the surface.
glm::vec3 PhysicsWorld::Impl::Slide(const ColliderRec& r, glm::vec3 centre, glm::vec3 motion,
                                    float skin, int& flags) const {
  for (int leg = 0; leg < 4; ++leg) {
    float len = glm::length(motion);
    if (len < 1e-6f) break;
    glm::vec3 dir = motion / len;
    SweepHit h;
    // Looks further ahead by the skin, to notice a surface that the full move would come too close
    // to.
    if (!Sweep(r, centre, dir, len + skin, h)) {
      centre += motion;
      break;
    }
    float facing = -glm::dot(dir, h.normal);
    // The skin is measured square to the surface, so a slanting approach stops earlier: with a
    // skin of 0.08 it is 0.08 short head-on, but 0.16 at 60 degrees from the normal. The clamp
    // prevents moving backwards when already inside the skin.
    float travel = std::clamp(h.distance - skin / std::max(facing, 1e-3f), 0.0f, len);
    centre += dir * travel;
    flags |= Classify(h.normal);
    glm::vec3 rest = dir * (len - travel);
    float into = glm::dot(rest, h.normal);
    // Drops only the part going into the surface: (1, -1, 0) left over on a flat floor becomes (1,
    // 0, 0).
    if (into < 0) rest -= h.normal * into;
    motion = rest;
  }
  return centre;
}

CollisionFlags PhysicsWorld::Impl::Move(CharacterController& cc, const glm::vec3& motion) {
  if (!cc.isActiveAndEnabled()) return CollisionFlags::None;
  Sync(0.0f, kSolids);
  auto it = colliderOf.find(&cc);
  if (it == colliderOf.end() || !it->second->object) return CollisionFlags::None;
  ColliderRec& r = *it->second;
  Pose pose = WorldPose(cc.transform());
  Capsule cap = CharacterCapsule(cc, pose);
  float skin = std::max(cc.skinWidth, 1e-3f);
  glm::vec3 start = Depenetrate(r, cap.centre);

  int flags = 0;
  glm::vec3 end = Slide(r, start, motion, skin, flags);

  // Held back on the way (the round bottom meets a ledge, or a wall): try
  // lifting by the step offset, moving across and settling straight down. It
  // counts if it gets further and what it lands on is no higher than the
  // step offset above the ground it stood on.
  glm::vec3 flat(motion.x, 0.0f, motion.z);
  float flatLength = glm::length(flat);
  auto progress = [&](const glm::vec3& p) {
    // Distance gained along the wanted direction times flatLength, hence the squared length in the
    // test below. Asked for 0.2 and given 0.1, it is 0.02 against 0.0396, so a step is tried.
    return glm::dot(glm::vec3(p.x - start.x, 0, p.z - start.z), flat);
  };
  if (cc.stepOffset > 0 && flatLength > 1e-6f && progress(end) < flatLength * flatLength * 0.99f) {
    int upFlags = 0, acrossFlags = 0;
    glm::vec3 up = Slide(r, start, {0.0f, cc.stepOffset, 0.0f}, skin, upFlags);
    glm::vec3 across = Slide(r, up, flat, skin, acrossFlags);
    // Takes back the lift really achieved, which a ceiling may have cut short, plus any downward
    // part of the motion.
    float drop = (up.y - start.y) + std::max(0.0f, -motion.y);
    // Where the floor lies if the capsule stands one skin above it: centre 1.08, straight part 1,
    // radius 0.5 and skin 0.08 give 0. With a step offset of 0.3, a ledge at 0.25 passes and one
    // at 0.35 does not.
    float ground = start.y - cap.straight * 0.5f - cap.radius - skin;
    SweepHit h;
    if (Sweep(r, across, {0.0f, -1.0f, 0.0f}, drop + skin, h) &&
        Classify(h.normal) == static_cast<int>(CollisionFlags::Below) &&
        h.point.y <= ground + cc.stepOffset + 1e-3f) {
      glm::vec3 down =
          across - glm::vec3(0.0f, std::clamp(h.distance - skin / h.normal.y, 0.0f, drop), 0.0f);
      if (progress(down) > progress(end) + 1e-5f) {
        end = down;
        // The first slide's flags are dropped, so a ledge that was climbed is not reported as a
        // side hit.
        flags = (acrossFlags & ~static_cast<int>(CollisionFlags::Below)) | upFlags |
                static_cast<int>(CollisionFlags::Below);
      }
    }
  }

  // Read before SetPosition advances the clock: records that were current until now are brought up
  // to the new time, while those already behind stay behind and still get scanned.
  const std::uint64_t before = Transform::Clock();
  cc.transform().SetPosition(pose.pos + (end - cap.centre));
  r.syncedAt = Transform::Clock();
  r.movedAt = steps;
  for (Scanned& s : scanned)
    if (s.clock == before) s.clock = r.syncedAt;  // the world holds the move already
  btTransform t = Bt(end, glm::quat(1, 0, 0, 0));
  r.object->setWorldTransform(t);
  cc.flags_ = static_cast<CollisionFlags>(flags);
  return cc.flags_;
}

glm::vec3 PhysicsWorld::Impl::CenterOfMass(const Rigidbody& rb) const {
  auto it = bodyOf.find(&rb);
  if (it == bodyOf.end() || !it->second->body) return rb.transform().position();
  Pose p = WorldPose(rb.transform());
  // The offset is turned but not scaled, so `com` has to be in world units already.
  return p.pos + p.rot * it->second->com;
}

}  // namespace eng
