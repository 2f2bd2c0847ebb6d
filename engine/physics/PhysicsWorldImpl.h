#pragma once
// Inside the physics world: the records it keeps beside Bullet's objects and
// the world's own state, shared by its parts (PhysicsWorld.cpp: set-up and
// registration; PhysicsShapes.cpp: collider shapes; PhysicsSync.cpp: bodies,
// joints and the step; PhysicsTriggers.cpp: trigger reporting;
// PhysicsQueries.cpp: rays and the character mover). Nothing outside
// engine/physics/ includes it.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

class Component;
class GameObject;

namespace physics {

inline btVector3 Bt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}

inline glm::vec3 Glm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

inline btQuaternion Bt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

inline glm::quat Glm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

inline btTransform Bt(const glm::vec3& p, const glm::quat& q) {
  return btTransform(Bt(q), Bt(p));
}

inline float MaxAbs(float a, float b) {
  return std::max(std::abs(a), std::abs(b));
}

constexpr float kTiny = 1e-4f;  // smallest extent of a shape, in units

struct Pose {
  glm::vec3 pos{0.0f};
  glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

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

// The concrete type of a collider, found once.
enum class ColliderKind { Unknown, Box, Sphere, Capsule, Character };

// The measures game code may change on a collider, as the last sync saw them.
struct Measures {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
  float radius = 0.0f, height = 0.0f;
  int direction = 0;
  bool trigger = false;
  bool operator==(const Measures&) const = default;
};

// What a Bullet collision object stands for (its user index), and so where a
// collider lives: on an object of its own (static, trigger or character), or
// as a part of a body's object.
enum class Kind : int { None = 0, Static = 1, Trigger = 2, Character = 3, Body = 4 };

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
  const Transform* t = nullptr;  // the collider's own, once a sync has seen it
  ColliderKind kind =
      ColliderKind::Unknown;  // found at the first sync (not yet known when registered)
  Kind place = Kind::None;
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
  // A body on the collider's own object, live or not, as found while the
  // world's `bodyRegistrations` read `nextToAt` (0: not looked for yet).
  BodyRec* nextTo = nullptr;
  std::uint64_t nextToAt = 0;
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
  int framed = -1;   // the revision Bullet's frame of a kinematic body was last set for
  Pose pose;         // the transform's world pose at the last sync
  std::uint64_t revisionNow = 0;  // its transform's world revision as this sync found it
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

// A new world (or one going) starts the memo of parent poses afresh.
void ForgetWorldPoses();

// World pose of a transform, composed without matrices (the same way every time).
Pose WorldPose(const Transform& t);

Capsule CharacterCapsule(const CharacterController& cc, const Pose& p);

ColliderKind KindOf(const Collider& c);

Measures MeasuresOf(const Collider& c, ColliderKind kind);

// Whether the collider still measures `m` (the same as MeasuresOf(c, kind) == m,
// without making a copy: a sync asks this of every collider, so it is always
// written out in place).
[[gnu::always_inline]] inline bool SameMeasures(const Collider& c, ColliderKind kind,
                                                const Measures& m) {
  // glm compares vectors bit for bit, and so does this.
  auto same = [](const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0;
  };
  if (c.isTrigger != m.trigger) return false;
  switch (kind) {
    case ColliderKind::Box: {
      auto& b = static_cast<const BoxCollider&>(c);
      return same(b.center, m.center) && same(b.size, m.size);
    }
    case ColliderKind::Sphere: {
      auto& sp = static_cast<const SphereCollider&>(c);
      return same(sp.center, m.center) && sp.radius == m.radius;
    }
    case ColliderKind::Capsule: {
      auto& cap = static_cast<const CapsuleCollider&>(c);
      return same(cap.center, m.center) && cap.radius == m.radius && cap.height == m.height &&
             cap.direction == m.direction;
    }
    case ColliderKind::Character: {
      auto& cc = static_cast<const CharacterController&>(c);
      return same(cc.center, m.center) && cc.radius == m.radius && cc.height == m.height;
    }
    case ColliderKind::Unknown:
      break;
  }
  return MeasuresOf(c, kind) == m;
}

WorldShape ShapeOf(const Collider& c, ColliderKind kind, const Pose& p);

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& k);

float Volume(const ShapeKey& k);

inline Kind KindOfObject(const btCollisionObject* o) {
  return static_cast<Kind>(o->getUserIndex());
}

// Orders kept pairs against a step's contacts.
inline int Compare(const TriggerPair& kept, const Contact& c) {
  if (kept.idA != c.idA) return kept.idA < c.idA ? -1 : 1;
  if (kept.idB != c.idB) return kept.idB < c.idB ? -1 : 1;
  return 0;
}

}  // namespace physics

// The world's parts all work with these records.
using namespace physics;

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
  std::vector<ColliderRec*> characters;                 // the ones in the world
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<std::unique_ptr<JointRec>> joints;
  std::unordered_map<const Collider*, ColliderRec*> colliderOf;
  std::unordered_map<const Rigidbody*, BodyRec*> bodyOf;
  // The live bodies by the object they are on, rebuilt when a body comes or
  // goes (a sorted list: rebuilding it allocates nothing once it has grown).
  struct LiveBody {
    const GameObject* object;
    int seq;  // registration order
    BodyRec* body;
    static bool Before(const LiveBody& x, const LiveBody& y) {
      return std::less<const GameObject*>()(x.object, y.object);
    }
  };
  std::vector<LiveBody> liveBodyOn;
  BodyRec* LiveBodyOn(const GameObject* g) const {
    auto it = std::lower_bound(liveBodyOn.begin(), liveBodyOn.end(), LiveBody{g, 0, nullptr},
                               LiveBody::Before);
    return it != liveBodyOn.end() && it->object == g ? it->body : nullptr;
  }
  std::uint64_t bodyRevision = 1;     // counts the changes of which bodies are live
  std::vector<TriggerPair> touching;  // sorted
  // Kept between steps so that a step allocates nothing. `fresh` is the
  // step's contacts of the pairs tested afresh (and of the moving bodies),
  // in the order they were found, and `triggerPairs` the broadphase's pairs
  // with a trigger; `lastFresh` and `lastPairs` the previous step's, which
  // `touching` holds (with the remembered pairs) exactly while `foundValid`
  // is set. `found` is every contact of a step that changed something.
  std::vector<Contact> found, sorted, fresh, lastFresh;
  std::vector<std::pair<const void*, const void*>> triggerPairs, lastPairs;
  std::vector<int> kept;  // the remembered pairs that touch, by index
  bool foundValid = false;
  std::vector<TriggerPair> next, left, entered;
  // What a report calls: a kept list for each report in progress (a handler
  // may report into another sync), up to a depth no game reaches.
  std::array<std::vector<Ref<Component>>, 4> targets;
  struct Written {
    int depth, seq;  // parents first; then in registration order
    BodyRec* body;
  };
  std::vector<Written> writeOrder;
  int reporting = 0;
  // The broadphase tree is rebuilt once after many objects came in (a level
  // was built), when they have settled: a tree grown in track order is badly shaped.
  int addedSinceRebuild = 0;
  std::uint64_t steps = 1;  // counts the steps; syncs before the first report see 1
  int settleSteps = 0;
  // A sync looks at every collider once a step, and again only when something
  // was moved, switched or registered since it last looked. The character
  // mover's sync looks only at what can block it: it leaves triggers to the
  // step's sync (rays look at everything).
  enum Scope { kAll = 0, kSolids = 1 };
  struct Scanned {
    std::uint64_t clock = 0;          // the transform clock then
    std::uint64_t registrations = 0;  // `registrations` then
    std::uint64_t bodyRevision = 0;   // `bodyRevision` then
    bool thisStep = false;
  };
  Scanned scanned[2];
  std::uint64_t registrations = 1;      // counts the components that came or went
  std::uint64_t bodyRegistrations = 1;  // counts the bodies that came or went

  Impl() {
    world.setGravity(Bt(gravity));
    // Objects that stand still sleep, and Bullet leaves their bounds alone;
    // the sync refreshes the bounds of what it moves.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
    ForgetWorldPoses();
    KeepTriggerBuffers();
  }

  ~Impl();

  // ---- identifying Bullet objects ----

  struct Info {
    Kind kind = Kind::None;
    ColliderRec* col = nullptr;
    BodyRec* body = nullptr;  // the body, or the one carrying a trigger
  };

  static Info InfoOf(const btCollisionObject* o) {
    Info i;
    i.kind = KindOfObject(o);
    if (i.kind == Kind::Body) {
      i.body = static_cast<BodyRec*>(o->getUserPointer());
    } else {
      i.col = static_cast<ColliderRec*>(o->getUserPointer());
      if (i.col) i.body = i.col->owner;
    }
    return i;
  }

  static Transform* TransformOf(const Info& i);

  static bool Pairs(const btCollisionObject* o0, const btCollisionObject* o1);

  /// The collider behind a contact or ray hit on `o` (`child`: compound index).
  static Collider* ColliderAt(const btCollisionObject* o, int child) {
    return ColliderAt(InfoOf(o), child);
  }
  static Collider* ColliderAt(const Info& i, int child) {
    if (i.kind != Kind::Body) return i.col ? i.col->c : nullptr;
    auto& kids = i.body->children;
    return child >= 0 && child < static_cast<int>(kids.size())
               ? kids[static_cast<std::size_t>(child)].c
               : nullptr;
  }

  // ---- registration ----

  void Add(Collider* c);

  void Remove(Collider* c);

  void Add(Rigidbody* rb);

  void Remove(Rigidbody* rb);

  void Add(ConfigurableJoint* j);

  void Remove(ConfigurableJoint* j);

  // ---- keeping Bullet in step with the scene ----

  void Detach(ColliderRec& r);

  BodyRec* OwnerOf(const Collider& c) const;

  void Standalone(ColliderRec& r, Kind place, BodyRec* owner, const WorldShape& s);

  void RemoveConstraint(JointRec& j);

  void TakeOutOfWorld(BodyRec& b);

  btTransform BodyFrame(const BodyRec& b) const;

  // Builds or rebuilds the body's shape and mass; it goes back into the world.
  void Rebuild(BodyRec& b, bool shapeChanged);

  void Sync(float dt, Scope scope = kAll);

  // Puts a kinematic body to sleep, or wakes it, by how lately it moved.
  void Rest(BodyRec& b);

  void SyncJoint(JointRec& jr);

  // ---- the step ----

  void Step(float dt);

  /// Whether the step has something to solve: a dynamic body (a joint between
  /// kinematic bodies holds nothing).
  bool Solves() const;

  void WriteBack();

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
      bool t0 = KindOfObject(o0) == Kind::Trigger, t1 = KindOfObject(o1) == Kind::Trigger;
      // The trigger goes first; of two triggers, the older one.
      if (!t0 || (t1 && c1->GetInstanceID() < c0->GetInstanceID())) std::swap(c0, c1);
      out->push_back(Contact{c0->GetInstanceID(), c1->GetInstanceID(), c0, c1});
      return 0;
    }
  };

  static int Parts(const btCollisionObject* o);
  static int First(const btCollisionObject* o);
  static std::uint64_t MovedAt(const btCollisionObject* o) {
    if (KindOfObject(o) == Kind::Body)
      return static_cast<const BodyRec*>(o->getUserPointer())->movedAt;
    auto* col = static_cast<const ColliderRec*>(o->getUserPointer());
    return col ? col->movedAt : 0;
  }

  // Records that part `p0` of `a` and part `p1` of `b` touch (one of them a trigger).
  static void Touching(const Info& a, int p0, const Info& b, int p1, std::vector<Contact>& out) {
    Collider* c0 = ColliderAt(a, p0);
    Collider* c1 = ColliderAt(b, p1);
    if (!c0 || !c1) return;
    const bool t0 = a.kind == Kind::Trigger, t1 = b.kind == Kind::Trigger;
    // The trigger goes first; of two triggers, the older one.
    if (!t0 || (t1 && c1->GetInstanceID() < c0->GetInstanceID())) std::swap(c0, c1);
    out.push_back(Contact{c0->GetInstanceID(), c1->GetInstanceID(), c0, c1});
  }

  // The step's own contact pass leaves pairs with a trigger alone.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                           const btDispatcherInfo& info);

  // Gives the trigger reports' lists room up front: a running step grows none.
  void KeepTriggerBuffers();

  void ReportTriggers();

  void Send(bool enter, const Ref<Collider>& self, const Ref<Collider>& other);

  void Notify(bool enter, const Ref<Collider>& a, const Ref<Collider>& b);

  // ---- queries ----

  bool Blocks(const btCollisionObject* o, const Transform& self) const;

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit& hit, bool hitTriggers);

  struct SweepHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
  };

  // Sweeps the character's capsule from `centre` along unit `dir` for `length`.
  bool Sweep(const ColliderRec& r, const glm::vec3& centre, const glm::vec3& dir, float length,
             SweepHit& out) const;

  // Pushes the capsule at `centre` out of whatever solid it overlaps.
  glm::vec3 Depenetrate(ColliderRec& r, glm::vec3 centre);

  static int Classify(const glm::vec3& n);

  // Collide and slide: up to four legs, each stopping short of what it hits
  // by the skin and sliding the rest along the surface.
  glm::vec3 Slide(const ColliderRec& r, glm::vec3 centre, glm::vec3 motion, float skin,
                  int& flags) const;

  CollisionFlags Move(CharacterController& cc, const glm::vec3& motion);

  glm::vec3 CenterOfMass(const Rigidbody& rb) const;
};

}  // namespace eng
