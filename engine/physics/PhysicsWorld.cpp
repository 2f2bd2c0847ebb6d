#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

btVector3 Bt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
glm::quat Glm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
btTransform Bt(const glm::vec3& p, const glm::quat& q) {
  return btTransform(Bt(q), Bt(p));
}

constexpr float kTiny = 1e-4f;  // smallest extent of a shape, in units

struct Pose {
  glm::vec3 pos{0.0f};
  glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

// World pose of a transform, composed without matrices (the same way every time).
Pose WorldPose(const Transform& t) {
  if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  Pose p = WorldPose(*t.parent());
  return {p.pos + p.rot * (p.scale * t.localPosition()), p.rot * t.localRotation(),
          p.scale * t.localScale()};
}

float MaxAbs(float a, float b) {
  return std::max(std::abs(a), std::abs(b));
}

enum class ShapeKind { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ };

// What a collider's Bullet shape is made of, in world units.
struct ShapeKey {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 dims{0.0f};  // box: half extents; sphere: radius; capsule: radius, straight length
  bool operator==(const ShapeKey& o) const { return kind == o.kind && dims == o.dims; }
};

struct WorldShape {
  ShapeKey key;
  glm::vec3 pos{0.0f};
  glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Capsule {
  float radius, straight;  // straight: length of the cylinder between the round ends
  glm::vec3 centre;
};

Capsule CharacterCapsule(const CharacterController& cc, const Pose& p) {
  float r = std::max(cc.radius * MaxAbs(p.scale.x, p.scale.z), kTiny);
  float h = std::abs(cc.height * p.scale.y);
  return {r, std::max(0.0f, h - 2.0f * r), p.pos + p.rot * (p.scale * cc.center)};
}

// The concrete type of a collider, found once.
enum class ColliderKind { Unknown, Box, Sphere, Capsule, Character };

ColliderKind KindOf(const Collider& c) {
  if (dynamic_cast<const CharacterController*>(&c)) return ColliderKind::Character;
  if (dynamic_cast<const BoxCollider*>(&c)) return ColliderKind::Box;
  if (dynamic_cast<const SphereCollider*>(&c)) return ColliderKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return ColliderKind::Capsule;
  return ColliderKind::Unknown;
}

// The measures game code may change on a collider, as the last sync saw them.
struct Measures {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
  float radius = 0.0f, height = 0.0f;
  int direction = 0;
  bool trigger = false;
  bool operator==(const Measures&) const = default;
};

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
    s.rot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  } else if (kind == ColliderKind::Box) {
    auto* b = static_cast<const BoxCollider*>(&c);
    s.key = {ShapeKind::Box, glm::max(glm::abs(b->size * p.scale) * 0.5f, glm::vec3(kTiny))};
    s.pos = p.pos + p.rot * (p.scale * b->center);
  } else if (kind == ColliderKind::Sphere) {
    auto* sp = static_cast<const SphereCollider*>(&c);
    float m = std::max(MaxAbs(p.scale.x, p.scale.y), std::abs(p.scale.z));
    s.key = {ShapeKind::Sphere, {std::max(sp->radius * m, kTiny), 0.0f, 0.0f}};
    s.pos = p.pos + p.rot * (p.scale * sp->center);
  } else if (kind == ColliderKind::Capsule) {
    auto* cap = static_cast<const CapsuleCollider*>(&c);
    int d = std::clamp(cap->direction, 0, 2);
    float across = d == 0   ? MaxAbs(p.scale.y, p.scale.z)
                   : d == 1 ? MaxAbs(p.scale.x, p.scale.z)
                            : MaxAbs(p.scale.x, p.scale.y);
    float r = std::max(cap->radius * across, kTiny);
    float h = std::abs(cap->height * p.scale[d]);
    s.key = {static_cast<ShapeKind>(static_cast<int>(ShapeKind::CapsuleX) + d),
             {r, std::max(0.0f, h - 2 * r), 0}};
    s.pos = p.pos + p.rot * (p.scale * cap->center);
  }
  return s;
}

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
      return 8.0f * k.dims.x * k.dims.y * k.dims.z;
    case ShapeKind::Sphere:
      return 4.0f / 3.0f * kPi * k.dims.x * k.dims.x * k.dims.x;
    default:
      return kPi * k.dims.x * k.dims.x * (k.dims.y + 4.0f / 3.0f * k.dims.x);
  }
}

// What a Bullet collision object stands for (its user index).
enum ObjectKind { kStaticObject = 1, kTriggerObject = 2, kCharacterObject = 3, kBodyObject = 4 };

enum class Place { None, Static, Trigger, Character, InBody };

struct BodyRec;

struct Child {
  Collider* c;
  ShapeKey key;
  glm::vec3 pos;  // relative to the body's transform, unscaled
  glm::quat rot;
  bool operator==(const Child& o) const {
    return c == o.c && key == o.key && pos == o.pos && rot == o.rot;
  }
};

struct ColliderRec {
  Collider* c = nullptr;
  ColliderKind kind =
      ColliderKind::Unknown;  // found at the first sync (not yet known when registered)
  Place place = Place::None;
  BodyRec* owner = nullptr;  // the body it is part of, or the body carrying this trigger
  ShapeKey key;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // standalone objects only
  // What the standalone object was last built from: nothing of it changed
  // since, and the object stands as it is.
  std::uint64_t syncedAt = 0;  // the transform clock then
  std::uint64_t movedAt = 0;   // the step in which the object was last placed
  Child part{};                // in a body: the part it makes
  std::uint64_t ownersAt = 0;  // the world's body revision then
  std::uint64_t offAt = 0;     // found switched off at this clock reading (0: not off)
  Measures measures;
};

struct BodyRec {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> shape;  // a compound, or empty without solid colliders
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::vector<Child> children, wanted;
  glm::vec3 com{0.0f};  // centre of mass relative to the transform, in its turned frame
  bool live = false;
  bool inWorld = false;
  bool kinematic = false;
  float mass = -1.0f;
  bool listed = false;       // seen by a sync since it was registered
  std::uint64_t liveAt = 0;  // `live` holds for transform revisions up to this
  bool posed = false;        // `pose` is the transform's as of the clock reading `posedAt`
  std::uint64_t posedAt = 0;
  float dampedFor[3] = {-1.0f, -1.0f, -1.0f};  // drag, angular drag, step the damping is for
  bool settled = false;  // gravity and frozen axes are set as `useGravity` and `constraints` say
  bool useGravity = true;
  RigidbodyConstraints constraints{};
  int revision = 0;  // counts rebuilds: joints re-anchor on a change
  Pose pose;         // the transform's world pose at the last sync
  bool placed = false;
  std::uint64_t movedAt = 0;  // the step in which the world last moved or rebuilt it
  glm::vec3 lastPos{0.0f};    // the transform as the world last left it
  glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
  bool empty() const { return children.empty(); }
};

struct JointRec {
  ConfigurableJoint* j = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  BodyRec* a = nullptr;
  BodyRec* b = nullptr;
  int revA = -1, revB = -1;
  std::array<float, 18> settings{};
};

// A trigger and what touches it, as one step found them: the colliders are
// alive while the step looks.
struct Contact {
  int idA, idB;
  Collider* a;
  Collider* b;
  bool operator<(const Contact& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
  bool operator==(const Contact& o) const { return idA == o.idA && idB == o.idB; }
};

// A contact kept from step to step: either collider may be gone by the next.
struct TriggerPair {
  int idA, idB;
  Ref<Collider> a, b;
  bool operator<(const TriggerPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
  bool operator==(const TriggerPair& o) const { return idA == o.idA && idB == o.idB; }
};

// Orders kept pairs against a step's contacts.
int Compare(const TriggerPair& kept, const Contact& c) {
  if (kept.idA != c.idA) return kept.idA < c.idA ? -1 : 1;
  if (kept.idB != c.idB) return kept.idB < c.idB ? -1 : 1;
  return 0;
}

}  // namespace

struct PhysicsWorld::Impl {
  // What the broadphase pairs: solid contacts only where something is dynamic,
  // trigger contacts only where something moves.
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      // Things that stand still never pair with each other.
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      return Impl::Pairs(static_cast<btCollisionObject*>(p0->m_clientObject),
                         static_cast<btCollisionObject*>(p1->m_clientObject));
    }
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  Filter filter;  // outlives the world that calls it
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  const glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<std::unique_ptr<ColliderRec>> colliders;  // registration order
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<std::unique_ptr<JointRec>> joints;
  std::unordered_map<const Collider*, ColliderRec*> colliderOf;
  std::unordered_map<const Rigidbody*, BodyRec*> bodyOf;
  std::unordered_map<const GameObject*, BodyRec*> liveBodyOn;  // rebuilt when a body comes or goes
  std::uint64_t bodyRevision = 1;     // counts the changes of which bodies are live
  std::vector<TriggerPair> touching;  // sorted
  // Kept between steps so that a step allocates nothing. `found` is the
  // step's contacts in the order they were found; `lastFound` the previous
  // step's, which `touching` holds exactly while `foundValid` is set.
  std::vector<Contact> found, lastFound;
  bool foundValid = false;
  std::vector<TriggerPair> next, left, entered;
  std::vector<Ref<Component>> targets;
  std::vector<std::pair<int, BodyRec*>> writeOrder;
  int reporting = 0;
  // The broadphase tree is rebuilt once after many objects came in (a level
  // was built), when they have settled: a tree grown in track order is badly shaped.
  int addedSinceRebuild = 0;
  std::uint64_t steps = 1;  // counts the steps; syncs before the first report see 1
  int settleSteps = 0;
  // A sync looks at every collider once a step, and again only when something
  // was moved, switched or registered since it last looked.
  std::uint64_t scannedAt = 0;  // the transform clock when the colliders were last looked at
  bool scannedThisStep = false;
  bool registered = true;  // a component came or went since

  Impl() {
    world.setGravity(Bt(gravity));
    // Objects that stand still sleep, and Bullet leaves their bounds alone;
    // the sync refreshes the bounds of what it moves.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
  }

  ~Impl() {
    for (auto& j : joints) RemoveConstraint(*j);
    for (auto& b : bodies)
      if (b->inWorld) world.removeRigidBody(b->body.get());
    for (auto& r : colliders)
      if (r->object) world.removeCollisionObject(r->object.get());
  }

  // ---- identifying Bullet objects ----

  struct Info {
    int kind = 0;
    ColliderRec* col = nullptr;
    BodyRec* body = nullptr;  // the body, or the one carrying a trigger
  };

  static Info InfoOf(const btCollisionObject* o) {
    Info i;
    i.kind = o->getUserIndex();
    if (i.kind == kBodyObject) {
      i.body = static_cast<BodyRec*>(o->getUserPointer());
    } else {
      i.col = static_cast<ColliderRec*>(o->getUserPointer());
      if (i.col) i.body = i.col->owner;
    }
    return i;
  }

  static Transform* TransformOf(const Info& i) {
    if (i.kind == kBodyObject) return &i.body->rb->transform();
    return i.col ? &i.col->c->transform() : nullptr;
  }

  static bool Pairs(const btCollisionObject* o0, const btCollisionObject* o1) {
    Info a = InfoOf(o0), b = InfoOf(o1);
    if (a.body && a.body == b.body) return false;
    if ((a.kind == kBodyObject && a.body->empty()) || (b.kind == kBodyObject && b.body->empty()))
      return false;
    // A character neither touches nor reports the things below it (its limbs).
    if (a.kind == kCharacterObject && TransformOf(b)->IsChildOf(&a.col->c->transform()))
      return false;
    if (b.kind == kCharacterObject && TransformOf(a)->IsChildOf(&b.col->c->transform()))
      return false;
    auto moving = [](const Info& i) { return i.kind == kCharacterObject || i.body != nullptr; };
    auto dynamic = [](const Info& i) { return i.kind == kBodyObject && !i.body->kinematic; };
    if (a.kind == kTriggerObject || b.kind == kTriggerObject) return moving(a) || moving(b);
    return dynamic(a) || dynamic(b);
  }

  /// The collider behind a contact or ray hit on `o` (`child`: compound index).
  static Collider* ColliderAt(const btCollisionObject* o, int child) {
    Info i = InfoOf(o);
    if (i.kind != kBodyObject) return i.col ? i.col->c : nullptr;
    auto& kids = i.body->children;
    return child >= 0 && child < static_cast<int>(kids.size())
               ? kids[static_cast<std::size_t>(child)].c
               : nullptr;
  }

  // ---- registration ----

  void Add(Collider* c) {
    registered = true;
    auto r = std::make_unique<ColliderRec>();
    r->c = c;
    colliderOf[c] = r.get();
    colliders.push_back(std::move(r));
  }

  void Remove(Collider* c) {
    registered = true;
    auto it = colliderOf.find(c);
    if (it == colliderOf.end()) return;
    ColliderRec* r = it->second;
    Detach(*r);
    for (auto& b : bodies) {
      for (auto& ch : b->children)
        if (ch.c == c) ch.c = nullptr;  // rebuilt at the next sync
    }
    int id = c->GetInstanceID();
    std::erase_if(touching, [id](const TriggerPair& p) { return p.idA == id || p.idB == id; });
    foundValid = false;
    colliderOf.erase(it);
    std::erase_if(colliders, [r](const auto& p) { return p.get() == r; });
    ++bodyRevision;  // a body may have lost a part
  }

  void Add(Rigidbody* rb) {
    registered = true;
    auto b = std::make_unique<BodyRec>();
    b->rb = rb;
    bodyOf[rb] = b.get();
    bodies.push_back(std::move(b));
  }

  void Remove(Rigidbody* rb) {
    registered = true;
    auto it = bodyOf.find(rb);
    if (it == bodyOf.end()) return;
    BodyRec* b = it->second;
    for (auto& j : joints)
      if (j->a == b || j->b == b) RemoveConstraint(*j);
    for (auto& r : colliders)
      if (r->owner == b) Detach(*r);
    if (b->inWorld) world.removeRigidBody(b->body.get());
    std::erase_if(liveBodyOn, [b](const auto& entry) { return entry.second == b; });
    ++bodyRevision;
    bodyOf.erase(it);
    std::erase_if(bodies, [b](const auto& p) { return p.get() == b; });
  }

  void Add(ConfigurableJoint* j) {
    registered = true;
    auto r = std::make_unique<JointRec>();
    r->j = j;
    joints.push_back(std::move(r));
  }

  void Remove(ConfigurableJoint* j) {
    registered = true;
    for (auto& r : joints)
      if (r->j == j) RemoveConstraint(*r);
    std::erase_if(joints, [j](const auto& r) { return r->j == j; });
  }

  // ---- keeping Bullet in step with the scene ----

  void Detach(ColliderRec& r) {
    if (r.object) world.removeCollisionObject(r.object.get());
    r.object.reset();
    r.shape.reset();
    r.place = Place::None;
    r.owner = nullptr;
  }

  BodyRec* OwnerOf(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      if (auto it = liveBodyOn.find(&t->gameObject()); it != liveBodyOn.end()) return it->second;
    return nullptr;
  }

  void Standalone(ColliderRec& r, Place place, BodyRec* owner, const WorldShape& s) {
    if (r.place != place || r.owner != owner || !r.object || !(r.key == s.key)) {
      Detach(r);
      r.place = place;
      r.owner = owner;
      r.key = s.key;
      r.shape = MakeShape(s.key);
      r.object = std::make_unique<btCollisionObject>();
      r.object->setCollisionShape(r.shape.get());
      r.object->setUserIndex(place == Place::Static    ? kStaticObject
                             : place == Place::Trigger ? kTriggerObject
                                                       : kCharacterObject);
      r.object->setUserPointer(&r);
      // Static colliders and body-less triggers stand still (they never pair
      // with each other); the rest are moved by hand. All but the character
      // sleep: the step leaves their bounds alone, and whoever moves them
      // refreshes them.
      const bool still = !(place == Place::Character || owner);
      int flags =
          still ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
      if (place == Place::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      r.object->setCollisionFlags(flags);
      r.object->forceActivationState(place == Place::Character ? DISABLE_DEACTIVATION
                                                               : ISLAND_SLEEPING);
      btTransform t = Bt(s.pos, s.rot);
      r.object->setWorldTransform(t);
      r.object->setInterpolationWorldTransform(t);
      const int all = btBroadphaseProxy::AllFilter, fixed = btBroadphaseProxy::StaticFilter;
      world.addCollisionObject(r.object.get(), still ? fixed : btBroadphaseProxy::DefaultFilter,
                               still ? all ^ fixed : all);
      ++addedSinceRebuild;
      settleSteps = 3;
      r.movedAt = steps;
      return;
    }
    r.movedAt = steps;
    btTransform t = Bt(s.pos, s.rot);
    r.object->setWorldTransform(t);
    r.object->setInterpolationWorldTransform(t);
    if (!r.object->isActive()) world.updateSingleAabb(r.object.get());
  }

  void RemoveConstraint(JointRec& j) {
    if (j.constraint) world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
  }

  void TakeOutOfWorld(BodyRec& b) {
    if (!b.inWorld) return;
    for (auto& j : joints)
      if (j->a == &b || j->b == &b) RemoveConstraint(*j);
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
  }

  btTransform BodyFrame(const BodyRec& b) const {
    return Bt(b.pose.pos + b.pose.rot * b.com, b.pose.rot);
  }

  // Builds or rebuilds the body's shape and mass; it goes back into the world.
  void Rebuild(BodyRec& b, bool shapeChanged) {
    Rigidbody& rb = *b.rb;
    TakeOutOfWorld(b);
    if (shapeChanged || !b.body) {
      b.children = b.wanted;
      std::unique_ptr<btCollisionShape> shape;
      std::vector<std::unique_ptr<btCollisionShape>> kids;
      glm::vec3 com(0.0f);
      if (b.children.empty()) {
        shape = std::make_unique<btEmptyShape>();
      } else {
        float total = 0.0f;
        for (auto& ch : b.children) {
          float v = std::max(Volume(ch.key), 1e-9f);
          com += ch.pos * v;
          total += v;
        }
        com /= total;
        auto compound = std::make_unique<btCompoundShape>();
        for (auto& ch : b.children) {
          kids.push_back(MakeShape(ch.key));
          compound->addChildShape(Bt(ch.pos - com, ch.rot), kids.back().get());
        }
        shape = std::move(compound);
      }
      glm::vec3 oldCom = b.com;
      b.com = com;
      if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.dampedFor[0] = b.dampedFor[1] = b.dampedFor[2] = -1.0f;
        b.body->setUserIndex(kBodyObject);
        b.body->setUserPointer(&b);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.body->setLinearVelocity(Bt(rb.velocity_));
        b.body->setAngularVelocity(Bt(rb.angularVelocity_));
        b.body->setWorldTransform(BodyFrame(b));
        b.body->setInterpolationWorldTransform(BodyFrame(b));
      } else {
        // Keep the transform where it is while the centre of mass shifts.
        btTransform t = b.body->getWorldTransform();
        glm::quat q = Glm(t.getRotation());
        t.setOrigin(t.getOrigin() + Bt(q * (com - oldCom)));
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.body->setCollisionShape(shape.get());
      }
      b.shape = std::move(shape);
      b.childShapes = std::move(kids);
    }
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    // Mass props first: a zero mass marks the body static, which a kinematic body is not.
    int flags = b.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
      b.body->setMassProps(0.0f, btVector3(0, 0, 0));
      b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
      rb.velocity_ = rb.angularVelocity_ = glm::vec3(0.0f);
    } else {
      float m = std::max(rb.mass, 1e-6f);
      btVector3 inertia(m / 6.0f, m / 6.0f, m / 6.0f);
      if (!b.children.empty()) b.shape->calculateLocalInertia(m, inertia);
      b.body->setMassProps(m, inertia);
      b.body->setCollisionFlags(flags);
      b.body->setLinearVelocity(Bt(rb.velocity_));
      b.body->setAngularVelocity(Bt(rb.angularVelocity_));
    }
    b.body->updateInertiaTensor();
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    b.settled = false;  // the mass props set the factors' effect afresh
    ++b.revision;
    b.movedAt = steps;
    world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                       btBroadphaseProxy::AllFilter);
    b.inWorld = true;
  }

  void Sync(float dt) {
    // Bodies first: which are live, and where their transforms stand.
    bool liveChanged = false;
    const std::uint64_t clock = Transform::Clock();
    for (auto& b : bodies) {
      Rigidbody& rb = *b->rb;
      // Switching on or off touches the transform: untouched, it is as it was.
      const std::uint64_t revision = rb.transform().worldRevision();
      const bool live = b->listed && b->liveAt >= revision ? b->live : rb.isActiveAndEnabled();
      b->liveAt = clock;
      liveChanged = liveChanged || live != b->live || !b->listed;
      b->live = live;
      b->listed = true;
      if (!b->live) continue;
      if (rb.movePosition_) rb.transform().SetPosition(rb.movePositionTo_);
      rb.movePosition_ = false;
      const std::uint64_t moved = rb.transform().worldRevision();
      if (!b->posed || moved > b->posedAt) b->pose = WorldPose(rb.transform());
      b->posed = true;
      b->posedAt = Transform::Clock();
    }
    const bool scan =
        !scannedThisStep || registered || liveChanged || scannedAt != Transform::Clock();
    if (scan)
      for (auto& b : bodies) b->wanted.clear();
    if (liveChanged) {
      ++bodyRevision;
      liveBodyOn.clear();
      for (auto& b : bodies)
        if (b->live) liveBodyOn.emplace(&b->rb->gameObject(), b.get());
    }

    // Colliders: standalone objects, or parts of a body.
    for (std::size_t i = 0, n = scan ? colliders.size() : 0; i < n; ++i) {
      auto& rp = colliders[i];
      ColliderRec& r = *rp;
      Collider& c = *r.c;
      // A standalone object whose collider nothing has touched since it was
      // built stays as it is (switching things on or off touches the transform).
      // A part of a body the same: it is the same part again.
      if ((r.object || r.place == Place::InBody) && r.ownersAt == bodyRevision &&
          r.syncedAt >= c.transform().worldRevision() && r.measures == MeasuresOf(c, r.kind)) {
        if (r.place == Place::InBody) r.owner->wanted.push_back(r.part);
        continue;
      }
      // Off, and nothing switched since it was found off.
      if (r.offAt && r.offAt >= c.transform().worldRevision()) continue;
      r.offAt = 0;
      if (!c.isActiveAndEnabled()) {
        Detach(r);
        r.offAt = Transform::Clock();
        continue;
      }
      if (r.kind == ColliderKind::Unknown) r.kind = KindOf(c);
      if (r.kind == ColliderKind::Unknown) continue;
      const Measures measures = MeasuresOf(c, r.kind);
      r.syncedAt = Transform::Clock();
      r.ownersAt = bodyRevision;
      r.measures = measures;
      WorldShape s = ShapeOf(c, r.kind, WorldPose(c.transform()));
      if (r.kind == ColliderKind::Character) {
        Standalone(r, Place::Character, nullptr, s);
        continue;
      }
      BodyRec* owner = OwnerOf(c);
      if (c.isTrigger) {
        Standalone(r, Place::Trigger, owner, s);
      } else if (owner) {
        if (r.place != Place::InBody) Detach(r);
        r.place = Place::InBody;
        r.owner = owner;
        glm::quat inv = glm::inverse(owner->pose.rot);
        r.part = {&c, s.key, inv * (s.pos - owner->pose.pos), glm::normalize(inv * s.rot)};
        owner->wanted.push_back(r.part);
      } else {
        Standalone(r, Place::Static, nullptr, s);
      }
    }

    // Bodies: shape, mass, switches, pose.
    for (auto& bp : bodies) {
      BodyRec& b = *bp;
      Rigidbody& rb = *b.rb;
      if (!b.live) {
        TakeOutOfWorld(b);
        b.placed = false;
        rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ = rb.pendingVelocity_ =
            glm::vec3(0.0f);
        continue;
      }
      bool shapeChanged = !b.body || b.wanted != b.children;
      if (shapeChanged || !b.inWorld || rb.isKinematic != b.kinematic || rb.mass != b.mass)
        Rebuild(b, shapeChanged);
      btRigidBody& body = *b.body;
      if (!b.settled || b.useGravity != rb.useGravity || b.constraints != rb.constraints) {
        body.setGravity(rb.useGravity ? Bt(gravity) : btVector3(0, 0, 0));
        auto freeze = [&](RigidbodyConstraints f) {
          return HasFlag(rb.constraints, f) ? 0.0f : 1.0f;
        };
        body.setLinearFactor({freeze(RigidbodyConstraints::FreezePositionX),
                              freeze(RigidbodyConstraints::FreezePositionY),
                              freeze(RigidbodyConstraints::FreezePositionZ)});
        body.setAngularFactor({freeze(RigidbodyConstraints::FreezeRotationX),
                               freeze(RigidbodyConstraints::FreezeRotationY),
                               freeze(RigidbodyConstraints::FreezeRotationZ)});
        b.useGravity = rb.useGravity;
        b.constraints = rb.constraints;
        b.settled = true;
      }
      if (dt > 0) {
        // Bullet scales velocity by (1 - d)^dt per step; drag asks for 1 / (1 + drag dt).
        auto damping = [dt](float drag) {
          return std::clamp(1.0f - std::pow(1.0f + std::max(drag, 0.0f) * dt, -1.0f / dt), 0.0f,
                            1.0f);
        };
        if (b.dampedFor[0] != rb.drag || b.dampedFor[1] != rb.angularDrag || b.dampedFor[2] != dt) {
          body.setDamping(damping(rb.drag), damping(rb.angularDrag));
          b.dampedFor[0] = rb.drag;
          b.dampedFor[1] = rb.angularDrag;
          b.dampedFor[2] = dt;
        }
      }
      btTransform frame = BodyFrame(b);
      if (b.kinematic) {
        if (!b.placed || b.pose.pos != b.lastPos || b.pose.rot != b.lastRot) b.movedAt = steps;
        body.setWorldTransform(frame);
        if (!b.placed) body.setInterpolationWorldTransform(frame);
        // A kinematic body that has stood still for two steps (so the last step
        // found it at rest, with no speed) sleeps: the step leaves its bounds
        // and speed alone until it moves again.
        if (dt > 0) {
          const int state = steps - b.movedAt >= 2 ? ISLAND_SLEEPING : DISABLE_DEACTIVATION;
          if (body.getActivationState() != state) body.forceActivationState(state);
        }
        rb.velocitySet_ = rb.angularVelocitySet_ = false;
        rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ = rb.pendingVelocity_ =
            glm::vec3(0.0f);
      } else {
        if (!b.placed || b.pose.pos != b.lastPos || b.pose.rot != b.lastRot) {
          body.setWorldTransform(frame);  // game code moved it: teleport
          b.movedAt = steps;
          body.setInterpolationWorldTransform(frame);
        }
        if (rb.velocitySet_) body.setLinearVelocity(Bt(rb.velocity_));
        if (rb.angularVelocitySet_) body.setAngularVelocity(Bt(rb.angularVelocity_));
        rb.velocitySet_ = rb.angularVelocitySet_ = false;
        if (dt > 0) {
          float m = std::max(rb.mass, 1e-6f);
          glm::vec3 dv = (rb.pendingForce_ / m + rb.pendingAcceleration_) * dt +
                         rb.pendingImpulse_ / m + rb.pendingVelocity_;
          body.setLinearVelocity(body.getLinearVelocity() + Bt(dv) * body.getLinearFactor());
          rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ = rb.pendingVelocity_ =
              glm::vec3(0.0f);
        }
        rb.velocity_ = Glm(body.getLinearVelocity());
        rb.angularVelocity_ = Glm(body.getAngularVelocity());
      }
      b.placed = true;
      b.lastPos = b.pose.pos;
      b.lastRot = b.pose.rot;
    }

    for (auto& j : joints) SyncJoint(*j);
    if (scan) {
      scannedAt = Transform::Clock();
      scannedThisStep = true;
      registered = false;
    }
  }

  void SyncJoint(JointRec& jr) {
    ConfigurableJoint& j = *jr.j;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    if (j.isActiveAndEnabled()) {
      if (auto it = liveBodyOn.find(&j.gameObject()); it != liveBodyOn.end() && it->second->inWorld)
        a = it->second;
      if (Rigidbody* other = j.connectedBody.get()) {
        auto it = bodyOf.find(other);
        if (it != bodyOf.end() && it->second->live && it->second->inWorld) b = it->second;
      }
    }
    if (!a || !b || a == b) {
      RemoveConstraint(jr);
      if (!j.connectedBody) j.configuredFor_ = 0;
      return;
    }
    auto scaleOf = [](const Rigidbody& rb) {
      glm::vec3 s = WorldPose(rb.transform()).scale;
      for (int i = 0; i < 3; ++i)
        if (std::abs(s[i]) < 1e-6f) s[i] = 1.0f;
      return s;
    };
    glm::vec3 scaleA = scaleOf(*a->rb), scaleB = scaleOf(*b->rb);
    if (j.configuredFor_ != b->rb->GetInstanceID()) {
      j.configuredFor_ = b->rb->GetInstanceID();
      glm::quat invB = glm::inverse(b->pose.rot);
      j.connectedRotation_ = glm::normalize(invB * a->pose.rot);
      if (j.autoConfigureConnectedAnchor) {
        glm::vec3 world = a->pose.pos + a->pose.rot * (j.anchor * scaleA);
        j.connectedAnchor = (invB * (world - b->pose.pos)) / scaleB;
      }
      RemoveConstraint(jr);
    }
    auto motion = [](ConfigurableJointMotion m) { return static_cast<float>(m); };
    std::array<float, 18> settings = {motion(j.xMotion),
                                      motion(j.yMotion),
                                      motion(j.zMotion),
                                      motion(j.angularXMotion),
                                      motion(j.angularYMotion),
                                      motion(j.angularZMotion),
                                      j.linearLimit,
                                      j.lowAngularXLimit,
                                      j.highAngularXLimit,
                                      j.angularYLimit,
                                      j.angularZLimit,
                                      j.enableCollision ? 1.f : 0.f,
                                      j.anchor.x,
                                      j.anchor.y,
                                      j.anchor.z,
                                      j.connectedAnchor.x,
                                      j.connectedAnchor.y,
                                      j.connectedAnchor.z};
    if (jr.constraint && jr.a == a && jr.b == b && jr.revA == a->revision &&
        jr.revB == b->revision && jr.settings == settings)
      return;
    RemoveConstraint(jr);
    btTransform frameA = Bt(j.anchor * scaleA - a->com, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    btTransform frameB = Bt(j.connectedAnchor * scaleB - b->com, j.connectedRotation_);
    jr.constraint =
        std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, frameA, frameB);
    auto range = [](ConfigurableJointMotion m, float lo, float hi, float& outLo, float& outHi) {
      if (m == ConfigurableJointMotion::Locked)
        outLo = outHi = 0.0f;
      else if (m == ConfigurableJointMotion::Limited)
        outLo = lo, outHi = hi;
      else
        outLo = 1.0f, outHi = -1.0f;  // a lower bound above the upper one frees the axis
    };
    float lo[3], hi[3];
    const ConfigurableJointMotion lin[3] = {j.xMotion, j.yMotion, j.zMotion};
    for (int i = 0; i < 3; ++i) range(lin[i], -j.linearLimit, j.linearLimit, lo[i], hi[i]);
    jr.constraint->setLinearLowerLimit({lo[0], lo[1], lo[2]});
    jr.constraint->setLinearUpperLimit({hi[0], hi[1], hi[2]});
    const float rad = 3.14159265f / 180.0f;
    range(j.angularXMotion, j.lowAngularXLimit * rad, j.highAngularXLimit * rad, lo[0], hi[0]);
    range(j.angularYMotion, -j.angularYLimit * rad, j.angularYLimit * rad, lo[1], hi[1]);
    range(j.angularZMotion, -j.angularZLimit * rad, j.angularZLimit * rad, lo[2], hi[2]);
    jr.constraint->setAngularLowerLimit({lo[0], lo[1], lo[2]});
    jr.constraint->setAngularUpperLimit({hi[0], hi[1], hi[2]});
    world.addConstraint(jr.constraint.get(), !j.enableCollision);
    jr.a = a;
    jr.b = b;
    jr.revA = a->revision;
    jr.revB = b->revision;
    jr.settings = settings;
  }

  // ---- the step ----

  void Step(float dt) {
    Sync(dt);
    if (dt > 0) world.stepSimulation(dt, 0);
    WriteBack();
    ReportTriggers();
    ++steps;
    scannedThisStep = false;
    if (settleSteps > 0 && --settleSteps == 0 && addedSinceRebuild >= 32) {
      broadphase.optimize();
      addedSinceRebuild = 0;
    }
  }

  void WriteBack() {
    // Parents before children: a child's world pose depends on its parent's.
    auto& order = writeOrder;
    order.clear();
    for (auto& b : bodies) {
      if (!b->live || !b->inWorld || b->kinematic) continue;
      int depth = 0;
      for (const Transform* t = b->rb->transform().parent(); t; t = t->parent()) ++depth;
      order.emplace_back(depth, b.get());
    }
    std::stable_sort(order.begin(), order.end(),
                     [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : order) {
      const btTransform& t = b->body->getWorldTransform();
      glm::quat q = glm::normalize(Glm(t.getRotation()));
      Transform& tr = b->rb->transform();
      tr.SetRotation(q);
      tr.SetPosition(Glm(t.getOrigin()) - q * b->com);
      b->rb->velocity_ = Glm(b->body->getLinearVelocity());
      b->rb->angularVelocity_ = Glm(b->body->getAngularVelocity());
      b->movedAt = steps;  // the step moved it
    }
    // What the transforms read now, so the next sync tells game moves from ours.
    for (auto& [depth, b] : order) {
      Pose p = WorldPose(b->rb->transform());
      b->lastPos = p.pos;
      b->lastRot = p.rot;
    }
  }

  static bool Live(const Ref<Collider>& c) { return c && c->isActiveAndEnabled(); }

  // What touches a trigger is decided afresh every step, from the shapes as they
  // stand after it. Bullet's persistent contact points are no help here: a
  // point whose normal runs along the relative motion never drifts sideways and
  // only grows deeper, so it outlives the overlap it came from; and nothing is
  // solved for triggers, so keeping those points buys nothing.
  struct TriggerContacts : btCollisionWorld::ContactResultCallback {
    std::vector<Contact>* out = nullptr;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      if (cp.getDistance() > 0.0f) return 0;
      const btCollisionObject* o0 = w0->getCollisionObject();
      const btCollisionObject* o1 = w1->getCollisionObject();
      Collider* c0 = ColliderAt(o0, i0);
      Collider* c1 = ColliderAt(o1, i1);
      if (!c0 || !c1) return 0;
      bool t0 = o0->getUserIndex() == kTriggerObject, t1 = o1->getUserIndex() == kTriggerObject;
      // The trigger goes first; of two triggers, the older one.
      if (!t0 || (t1 && c1->GetInstanceID() < c0->GetInstanceID())) std::swap(c0, c1);
      out->push_back(Contact{c0->GetInstanceID(), c1->GetInstanceID(), c0, c1});
      return 0;
    }
  };

  // The convex parts of a collision object (itself, or the children of a
  // compound) with their world transforms and child indices (-1: itself).
  template <class F>
  static void ForEachPart(const btCollisionObject* o, F&& each) {
    const btCollisionShape* s = o->getCollisionShape();
    const btTransform& t = o->getWorldTransform();
    if (s->isCompound()) {
      auto* c = static_cast<const btCompoundShape*>(s);
      for (int i = 0, n = c->getNumChildShapes(); i < n; ++i)
        if (c->getChildShape(i)->isConvex())
          each(static_cast<const btConvexShape*>(c->getChildShape(i)), t * c->getChildTransform(i),
               i);
    } else if (s->isConvex()) {
      each(static_cast<const btConvexShape*>(s), t, -1);
    }
  }

  static int Parts(const btCollisionObject* o) {
    const btCollisionShape* s = o->getCollisionShape();
    if (s->isCompound()) return static_cast<const btCompoundShape*>(s)->getNumChildShapes();
    return s->isConvex() ? 1 : 0;
  }
  static int First(const btCollisionObject* o) {
    return o->getCollisionShape()->isCompound() ? 0 : -1;
  }
  static std::uint64_t MovedAt(const btCollisionObject* o) {
    Info i = InfoOf(o);
    if (i.kind == kBodyObject) return i.body->movedAt;
    return i.col ? i.col->movedAt : 0;
  }

  // Calls `found(part0, part1)` for every pair of parts of the two objects that
  // overlap or touch: one exact distance test (GJK) per pair whose bounds meet,
  // with no contact points made.
  template <class F>
  static void ForEachOverlap(const btCollisionObject* o0, const btCollisionObject* o1, F&& found) {
    ForEachPart(o0, [&](const btConvexShape* s0, const btTransform& t0, int i0) {
      btVector3 min0, max0;
      s0->getAabb(t0, min0, max0);
      ForEachPart(o1, [&](const btConvexShape* s1, const btTransform& t1, int i1) {
        btVector3 min1, max1;
        s1->getAabb(t1, min1, max1);
        if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) return;
        btGjkEpaSolver2::sResults r;
        const bool apart =
            btGjkEpaSolver2::Distance(s0, t0, s1, t1, t1.getOrigin() - t0.getOrigin(), r);
        // The distance is between the shapes' cores; their margins are the rest.
        if (!apart || r.distance <= s0->getMargin() + s1->getMargin()) found(i0, i1);
      });
    });
  }

  // Records that part `i0` of `o0` and part `i1` of `o1` touch (one of them a trigger).
  static void Touching(const btCollisionObject* o0, int i0, const btCollisionObject* o1, int i1,
                       std::vector<Contact>& out) {
    Collider* c0 = ColliderAt(o0, i0);
    Collider* c1 = ColliderAt(o1, i1);
    if (!c0 || !c1) return;
    bool t0 = o0->getUserIndex() == kTriggerObject, t1 = o1->getUserIndex() == kTriggerObject;
    // The trigger goes first; of two triggers, the older one.
    if (!t0 || (t1 && c1->GetInstanceID() < c0->GetInstanceID())) std::swap(c0, c1);
    out.push_back(Contact{c0->GetInstanceID(), c1->GetInstanceID(), c0, c1});
  }

  // The step's own contact pass leaves pairs with a trigger alone.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                           const btDispatcherInfo& info) {
    auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (o0->getUserIndex() == kTriggerObject || o1->getUserIndex() == kTriggerObject) return;
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
  }

  void ReportTriggers() {
    std::vector<Contact>& now = found;
    now.clear();
    TriggerContacts cb;
    cb.out = &now;
    auto dynamic = [](const btCollisionObject* o) {
      return o->getUserIndex() == kBodyObject && !InfoOf(o).body->kinematic;
    };
    // Pairs from the step's broadphase: nothing in them moved since, but
    // dynamic bodies, which the step moved; those look for triggers below.
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0, n = pairs.size(); i < n; ++i) {
      auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      if (o0->getUserIndex() != kTriggerObject && o1->getUserIndex() != kTriggerObject) continue;
      if (dynamic(o0) || dynamic(o1)) continue;
      // Two single shapes that neither moved since they were last tested
      // touch as they did then; the pair remembers when and what.
      const bool single = Parts(o0) == 1 && Parts(o1) == 1;
      const auto memo = reinterpret_cast<std::uintptr_t>(pairs[i].m_internalInfo1);
      const std::uint64_t tested = memo >> 1;
      if (single && tested > 0 && MovedAt(o0) <= tested && MovedAt(o1) <= tested) {
        if (memo & 1) Touching(o0, First(o0), o1, First(o1), now);
        continue;
      }
      bool touched = false;
      ForEachOverlap(o0, o1, [&](int i0, int i1) {
        touched = true;
        Touching(o0, i0, o1, i1, now);
      });
      if (single)
        pairs[i].m_internalInfo1 =
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(steps << 1 | (touched ? 1 : 0)));
    }
    struct FromBody : TriggerContacts {
      const btCollisionObject* self = nullptr;
      bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        return o->getUserIndex() == kTriggerObject && Pairs(self, o);
      }
    } fromBody;
    fromBody.out = &now;
    for (auto& b : bodies) {
      if (!b->live || !b->inWorld || b->kinematic || b->empty()) continue;
      fromBody.self = b->body.get();
      world.contactTest(b->body.get(), fromBody);
    }
    // The same contacts found in the same order as last step: nothing came or went.
    const bool same = foundValid && now.size() == lastFound.size() &&
                      std::equal(now.begin(), now.end(), lastFound.begin());
    std::swap(found, lastFound);
    foundValid = true;
    if (same) return;
    std::vector<Contact> sorted;
    sorted.swap(found);  // the buffer of two steps ago, reused
    sorted.assign(lastFound.begin(), lastFound.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    // Merge what touched with what touches: kept, left or entered.
    left.clear();
    entered.clear();
    next.clear();
    std::size_t k = 0;
    for (const Contact& c : sorted) {
      while (k < touching.size() && Compare(touching[k], c) < 0)
        left.push_back(std::move(touching[k++]));
      if (k < touching.size() && Compare(touching[k], c) == 0) {
        next.push_back(std::move(touching[k++]));
      } else {
        next.push_back(TriggerPair{c.idA, c.idB, c.a, c.b});
        entered.push_back(next.back());
      }
    }
    while (k < touching.size()) left.push_back(std::move(touching[k++]));
    std::swap(touching, next);
    next.clear();
    sorted.swap(found);
    if (left.empty() && entered.empty()) return;

    for (auto& p : left)
      if (Live(p.a) && Live(p.b)) Notify(false, p.a, p.b);
    for (auto& p : entered) {
      if (Live(p.a) && Live(p.b)) {
        Notify(true, p.a, p.b);
      } else {
        // Switched off by an earlier report: it has not entered.
        auto it = std::lower_bound(touching.begin(), touching.end(), p);
        if (it != touching.end() && *it == p) touching.erase(it);
        foundValid = false;
      }
    }
    left.clear();
    entered.clear();
  }

  void Send(bool enter, const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!self || !other) return;
    // A handler may add components or report into another sync: the targets
    // are taken first, into the kept list unless a report is already using it.
    std::vector<Ref<Component>> own;
    std::vector<Ref<Component>>& targets = reporting++ == 0 ? this->targets : own;
    targets.clear();
    GameObject& g = self->gameObject();
    for (auto& c : g.components()) targets.emplace_back(c.get());
    if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->gameObject() != &g)
      for (auto& c : rb->gameObject().components()) targets.emplace_back(c.get());
    for (auto& t : targets) {
      Component* c = t.get();
      if (!c || !c->isActiveAndEnabled() || !other) continue;
      if (enter)
        c->OnTriggerEnter(*other);
      else
        c->OnTriggerExit(*other);
    }
    targets.clear();
    --reporting;
  }

  void Notify(bool enter, const Ref<Collider>& a, const Ref<Collider>& b) {
    Send(enter, a, b);
    Send(enter, b, a);
  }

  // ---- queries ----

  bool Blocks(const btCollisionObject* o, const Transform& self) const {
    Info i = InfoOf(o);
    if (i.kind == kTriggerObject) return false;
    if (i.kind == kBodyObject && i.body->empty()) return false;
    return !TransformOf(i)->IsChildOf(&self);
  }

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit& hit, bool hitTriggers) {
    Sync(0.0f);
    float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    glm::vec3 dir = direction / len;
    float dist = std::min(maxDistance, 1e5f);
    btVector3 from = Bt(origin), to = Bt(origin + dir * dist);

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& f, const btVector3& t, bool trig)
          : ClosestRayResultCallback(f, t), triggers(trig) {}
      bool triggers;
      int child = -1;
      bool needsCollision(btBroadphaseProxy* p) const override {
        Info i = InfoOf(static_cast<btCollisionObject*>(p->m_clientObject));
        if (i.kind == kTriggerObject) return triggers;
        return !(i.kind == kBodyObject && i.body->empty());
      }
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                               bool normalInWorldSpace) override {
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
    hit.distance = cb.m_closestHitFraction * dist;
    hit.point = origin + dir * hit.distance;
    glm::vec3 n = Glm(cb.m_hitNormalWorld);
    hit.normal = glm::length(n) > 0 ? glm::normalize(n) : -dir;
    return true;
  }

  struct SweepHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
  };

  // Sweeps the character's capsule from `centre` along unit `dir` for `length`.
  bool Sweep(const ColliderRec& r, const glm::vec3& centre, const glm::vec3& dir, float length,
             SweepHit& out) const {
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
      Callback(const Impl* w, const ColliderRec* s, const btVector3& f, const btVector3& t)
          : ClosestConvexResultCallback(f, t), impl(w), self(s) {}
      const Impl* impl;
      const ColliderRec* self;
      bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        return o != self->object.get() && impl->Blocks(o, self->c->transform());
      }
    };
    btTransform from = Bt(centre, glm::quat(1, 0, 0, 0)),
                to = Bt(centre + dir * length, glm::quat(1, 0, 0, 0));
    Callback cb(this, &r, from.getOrigin(), to.getOrigin());
    world.convexSweepTest(static_cast<const btConvexShape*>(r.shape.get()), from, to, cb);
    if (!cb.hasHit()) return false;
    out.distance = cb.m_closestHitFraction * length;
    out.point = Glm(cb.m_hitPointWorld);
    glm::vec3 n = Glm(cb.m_hitNormalWorld);
    out.normal = glm::length(n) > 0 ? glm::normalize(n) : -dir;
    return true;
  }

  // Pushes the capsule at `centre` out of whatever solid it overlaps.
  glm::vec3 Depenetrate(ColliderRec& r, glm::vec3 centre) {
    struct Callback : btCollisionWorld::ContactResultCallback {
      const Impl* impl;
      const ColliderRec* self;
      glm::vec3 push{0.0f};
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
          push = (w0->getCollisionObject() == self->object.get() ? n : -n) * -d;
        }
        return 0;
      }
    };
    for (int i = 0; i < 4; ++i) {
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

  static int Classify(const glm::vec3& n) {
    if (n.y > 0.3f) return static_cast<int>(CollisionFlags::Below);
    if (n.y < -0.3f) return static_cast<int>(CollisionFlags::Above);
    return static_cast<int>(CollisionFlags::Sides);
  }

  // Collide and slide: up to four legs, each stopping short of what it hits
  // by the skin and sliding the rest along the surface.
  glm::vec3 Slide(const ColliderRec& r, glm::vec3 centre, glm::vec3 motion, float skin,
                  int& flags) const {
    for (int leg = 0; leg < 4; ++leg) {
      float len = glm::length(motion);
      if (len < 1e-6f) break;
      glm::vec3 dir = motion / len;
      SweepHit h;
      if (!Sweep(r, centre, dir, len + skin, h)) {
        centre += motion;
        break;
      }
      float facing = -glm::dot(dir, h.normal);
      float travel = std::clamp(h.distance - skin / std::max(facing, 1e-3f), 0.0f, len);
      centre += dir * travel;
      flags |= Classify(h.normal);
      glm::vec3 rest = dir * (len - travel);
      float into = glm::dot(rest, h.normal);
      if (into < 0) rest -= h.normal * into;
      motion = rest;
    }
    return centre;
  }

  CollisionFlags Move(CharacterController& cc, const glm::vec3& motion) {
    if (!cc.isActiveAndEnabled()) return CollisionFlags::None;
    Sync(0.0f);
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
      return glm::dot(glm::vec3(p.x - start.x, 0, p.z - start.z), flat);
    };
    if (cc.stepOffset > 0 && flatLength > 1e-6f &&
        progress(end) < flatLength * flatLength * 0.99f) {
      int upFlags = 0, acrossFlags = 0;
      glm::vec3 up = Slide(r, start, {0.0f, cc.stepOffset, 0.0f}, skin, upFlags);
      glm::vec3 across = Slide(r, up, flat, skin, acrossFlags);
      float drop = (up.y - start.y) + std::max(0.0f, -motion.y);
      float ground = start.y - cap.straight * 0.5f - cap.radius - skin;
      SweepHit h;
      if (Sweep(r, across, {0.0f, -1.0f, 0.0f}, drop + skin, h) &&
          Classify(h.normal) == static_cast<int>(CollisionFlags::Below) &&
          h.point.y <= ground + cc.stepOffset + 1e-3f) {
        glm::vec3 down =
            across - glm::vec3(0.0f, std::clamp(h.distance - skin / h.normal.y, 0.0f, drop), 0.0f);
        if (progress(down) > progress(end) + 1e-5f) {
          end = down;
          flags = (acrossFlags & ~static_cast<int>(CollisionFlags::Below)) | upFlags |
                  static_cast<int>(CollisionFlags::Below);
        }
      }
    }

    const bool synced = scannedAt == Transform::Clock();
    cc.transform().SetPosition(pose.pos + (end - cap.centre));
    r.syncedAt = Transform::Clock();
    r.movedAt = steps;
    if (synced) scannedAt = r.syncedAt;  // the world holds the move already
    btTransform t = Bt(end, glm::quat(1, 0, 0, 0));
    r.object->setWorldTransform(t);
    cc.flags_ = static_cast<CollisionFlags>(flags);
    return cc.flags_;
  }

  glm::vec3 CenterOfMass(const Rigidbody& rb) const {
    auto it = bodyOf.find(&rb);
    if (it == bodyOf.end() || !it->second->body) return rb.transform().position();
    Pose p = WorldPose(rb.transform());
    return p.pos + p.rot * it->second->com;
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world stop talking to it.
  for (auto& r : impl_->colliders) r->c->world_ = nullptr;
  for (auto& b : impl_->bodies) b->rb->world_ = nullptr;
  for (auto& j : impl_->joints) j->j->world_ = nullptr;
}

void PhysicsWorld::Step(float dt) {
  impl_->Step(dt);
}

glm::vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, bool hitTriggers) {
  return impl_->Raycast(origin, direction, maxDistance, hit, hitTriggers);
}

void PhysicsWorld::Add(Collider* c) {
  impl_->Add(c);
  c->world_ = this;
}
void PhysicsWorld::Remove(Collider* c) {
  impl_->Remove(c);
  c->world_ = nullptr;
}
void PhysicsWorld::Add(Rigidbody* rb) {
  impl_->Add(rb);
  rb->world_ = this;
}
void PhysicsWorld::Remove(Rigidbody* rb) {
  impl_->Remove(rb);
  rb->world_ = nullptr;
}
void PhysicsWorld::Add(ConfigurableJoint* j) {
  impl_->Add(j);
  j->world_ = this;
}
void PhysicsWorld::Remove(ConfigurableJoint* j) {
  impl_->Remove(j);
  j->world_ = nullptr;
}

CollisionFlags PhysicsWorld::Move(CharacterController& cc, const glm::vec3& motion) {
  return impl_->Move(cc, motion);
}

glm::vec3 PhysicsWorld::CenterOfMass(const Rigidbody& rb) const {
  return impl_->CenterOfMass(rb);
}

}  // namespace eng
