// Trigger reporting: after each step, which colliders touch which triggers,
// and the enter and exit calls for what changed.

#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

// The convex parts of a collision object (itself, or the children of a
// compound) with their world transforms and child indices (-1: itself).
template <class F>
void ForEachPart(const btCollisionObject* o, F&& each) {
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

// What a pair of parts with a round side (a sphere or capsule, against a box,
// sphere or capsule) clearly does, measured the way GJK measures it: between
// the shapes' cores (a sphere's is its centre, a capsule's its axis, a box's
// the box less its margin), the margins being the rest of the way. Within
// rounding of the surface it is not clear, and GJK decides as before. Two
// boxes are left to GJK: it can stop early on them and call overlapping
// boxes apart, and the reports keep to what it says.
enum class Clearly { Unsure, Apart, Touching };

Clearly Judge(float gap, float reach, float scale) {
  // GJK stops within 1e-4 of the distance; the slack is well beyond that and
  // beyond the rounding of placing the shapes far out on the track.
  const float slack = 1e-3f * (1.0f + reach + std::abs(gap)) + 1e-5f * scale;
  if (gap < reach - slack) return Clearly::Touching;
  if (gap > reach + slack) return Clearly::Apart;
  return Clearly::Unsure;
}

Clearly SphereAndBox(const btConvexShape* box, const btTransform& tb, const btConvexShape* sphere,
                     const btTransform& ts) {
  const btVector3& h = static_cast<const btBoxShape*>(box)->getHalfExtentsWithoutMargin();
  const btVector3 p = tb.invXform(ts.getOrigin());
  const btVector3 nearest(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()),
                          btClamped(p.z(), -h.z(), h.z()));
  const float scale = tb.getOrigin().length() + ts.getOrigin().length() + p.length();
  return Judge((p - nearest).length(), box->getMargin() + sphere->getMargin(), scale);
}

Clearly TwoSpheres(const btConvexShape* s0, const btTransform& t0, const btConvexShape* s1,
                   const btTransform& t1) {
  const float scale = t0.getOrigin().length() + t1.getOrigin().length();
  return Judge(t0.getOrigin().distance(t1.getOrigin()), s0->getMargin() + s1->getMargin(), scale);
}

// The ends of a capsule's core, a segment along its axis, in world space.
void CoreOf(const btConvexShape* capsule, const btTransform& t, btVector3& a, btVector3& b) {
  auto* c = static_cast<const btCapsuleShape*>(capsule);
  btVector3 end(0, 0, 0);
  end[c->getUpAxis()] = c->getHalfHeight();
  a = t * end;
  b = t * -end;
}

// Distance from `p` to the box of half size `h` about the origin.
float PointBoxDistance(const btVector3& p, const btVector3& h) {
  const btVector3 nearest(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()),
                          btClamped(p.z(), -h.z(), h.z()));
  return (p - nearest).length();
}

// Distance from the segment `a`-`b` to the box of half size `h` about the
// origin. Between the points where the segment crosses the planes of the
// box's faces, the squared distance is one quadratic; the least of their
// lowest points is the answer.
float SegmentBoxDistance(const btVector3& a, const btVector3& b, const btVector3& h) {
  const btVector3 d = b - a;
  float cuts[8] = {0.0f, 1.0f};
  int n = 2;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) continue;
    for (float side : {-h[i], h[i]}) {
      const float t = (side - a[i]) / d[i];
      if (t > 0.0f && t < 1.0f) cuts[n++] = t;
    }
  }
  for (int i = 1; i < n; ++i)  // at most eight: put in order by hand
    for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  float best = PointBoxDistance(a, h);
  for (int k = 0; k + 1 < n; ++k) {
    const float lo = cuts[k], hi = cuts[k + 1];
    const btVector3 mid = a + d * (0.5f * (lo + hi));
    float slope = 0.0f, lean = 0.0f;  // of the squared distance: t^2 slope + 2 t lean + ...
    for (int i = 0; i < 3; ++i) {
      if (std::abs(mid[i]) <= h[i]) continue;
      const float face = mid[i] > 0.0f ? h[i] : -h[i];
      slope += d[i] * d[i];
      lean += d[i] * (a[i] - face);
    }
    const float t = slope > 0.0f ? btClamped(-lean / slope, lo, hi) : lo;
    best = std::min(best, PointBoxDistance(a + d * t, h));
  }
  return std::min(best, PointBoxDistance(b, h));
}

float PointSegmentDistance(const btVector3& p, const btVector3& a, const btVector3& b) {
  const btVector3 d = b - a;
  const float length2 = d.length2();
  const float t = length2 > 0.0f ? btClamped((p - a).dot(d) / length2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + d * t)).length();
}

Clearly CapsuleAndBox(const btConvexShape* box, const btTransform& tb, const btConvexShape* capsule,
                      const btTransform& tc) {
  btVector3 a, b;
  CoreOf(capsule, tc, a, b);
  const btVector3& h = static_cast<const btBoxShape*>(box)->getHalfExtentsWithoutMargin();
  const btVector3 la = tb.invXform(a), lb = tb.invXform(b);
  const float scale = tb.getOrigin().length() + tc.getOrigin().length() + la.length() + lb.length();
  return Judge(SegmentBoxDistance(la, lb, h), box->getMargin() + capsule->getMargin(), scale);
}

Clearly CapsuleAndSphere(const btConvexShape* sphere, const btTransform& ts,
                         const btConvexShape* capsule, const btTransform& tc) {
  btVector3 a, b;
  CoreOf(capsule, tc, a, b);
  const float scale = ts.getOrigin().length() + a.length() + b.length();
  return Judge(PointSegmentDistance(ts.getOrigin(), a, b),
               sphere->getMargin() + capsule->getMargin(), scale);
}

Clearly Judge(const btConvexShape* s0, const btTransform& t0, const btConvexShape* s1,
              const btTransform& t1) {
  constexpr int kSphere = SPHERE_SHAPE_PROXYTYPE, kBox = BOX_SHAPE_PROXYTYPE,
                kCapsule = CAPSULE_SHAPE_PROXYTYPE;
  const int k0 = s0->getShapeType(), k1 = s1->getShapeType();
  if (k0 == kSphere && k1 == kSphere) return TwoSpheres(s0, t0, s1, t1);
  if (k0 == kBox && k1 == kSphere) return SphereAndBox(s0, t0, s1, t1);
  if (k0 == kSphere && k1 == kBox) return SphereAndBox(s1, t1, s0, t0);
  if (k0 == kBox && k1 == kCapsule) return CapsuleAndBox(s0, t0, s1, t1);
  if (k0 == kCapsule && k1 == kBox) return CapsuleAndBox(s1, t1, s0, t0);
  if (k0 == kSphere && k1 == kCapsule) return CapsuleAndSphere(s0, t0, s1, t1);
  if (k0 == kCapsule && k1 == kSphere) return CapsuleAndSphere(s1, t1, s0, t0);
  return Clearly::Unsure;
}

// Calls `found(part0, part1)` for every pair of parts of the two objects that
// overlap or touch: one exact distance test (GJK) per pair whose bounds meet
// and whose answer is not clear by itself, with no contact points made.
template <class F>
void ForEachOverlap(const btCollisionObject* o0, const btCollisionObject* o1, F&& found) {
  ForEachPart(o0, [&](const btConvexShape* s0, const btTransform& t0, int i0) {
    btVector3 min0, max0;
    s0->getAabb(t0, min0, max0);
    ForEachPart(o1, [&](const btConvexShape* s1, const btTransform& t1, int i1) {
      btVector3 min1, max1;
      s1->getAabb(t1, min1, max1);
      if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) return;
      const Clearly clearly = Judge(s0, t0, s1, t1);
      if (clearly != Clearly::Unsure) {
        if (clearly == Clearly::Touching) found(i0, i1);
        return;
      }
      btGjkEpaSolver2::sResults r;
      const bool apart =
          btGjkEpaSolver2::Distance(s0, t0, s1, t1, t1.getOrigin() - t0.getOrigin(), r);
      // The distance is between the shapes' cores; their margins are the rest.
      if (!apart || r.distance <= s0->getMargin() + s1->getMargin()) found(i0, i1);
    });
  });
}

}  // namespace

int PhysicsWorld::Impl::Parts(const btCollisionObject* o) {
  const btCollisionShape* s = o->getCollisionShape();
  if (s->isCompound()) return static_cast<const btCompoundShape*>(s)->getNumChildShapes();
  return s->isConvex() ? 1 : 0;
}

int PhysicsWorld::Impl::First(const btCollisionObject* o) {
  return o->getCollisionShape()->isCompound() ? 0 : -1;
}

// The step's own contact pass leaves pairs with a trigger alone.
void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                      const btDispatcherInfo& info) {
  auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (KindOfObject(o0) == Kind::Trigger || KindOfObject(o1) == Kind::Trigger) return;
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

void PhysicsWorld::Impl::KeepTriggerBuffers() {
  // Room for every trigger contact of a busy level at once; more only grows them.
  constexpr std::size_t kContacts = 1024, kChanges = 256, kTargets = 64;
  for (auto* list : {&found, &sorted, &fresh, &lastFresh}) list->reserve(kContacts);
  triggerPairs.reserve(kContacts);
  lastPairs.reserve(kContacts);
  kept.reserve(kContacts);
  touching.reserve(kContacts);
  next.reserve(kContacts);
  left.reserve(kChanges);
  entered.reserve(kChanges);
  for (auto& list : targets) list.reserve(kTargets);
}

void PhysicsWorld::Impl::ReportTriggers() {
  fresh.clear();
  triggerPairs.clear();
  kept.clear();
  bool flipped = false;  // a remembered pair tested afresh came out the other way
  auto dynamic = [](const Info& i) { return i.kind == Kind::Body && !i.body->kinematic; };
  // Pairs from the step's broadphase: nothing in them moved since, but
  // dynamic bodies, which the step moved; those look for triggers below.
  btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
  for (int i = 0, n = pairs.size(); i < n; ++i) {
    btBroadphasePair& pair = pairs[i];
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (KindOfObject(o0) != Kind::Trigger && KindOfObject(o1) != Kind::Trigger) continue;
    triggerPairs.emplace_back(pair.m_pProxy0, pair.m_pProxy1);
    // Two single shapes that neither moved since they were last tested
    // touch as they did then; the pair remembers when and what. Only such
    // pairs carry the memo: a body or shape that changes comes back as a new
    // object, in new pairs; a dynamic body moves every step.
    const auto memo = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1);
    const std::uint64_t tested = memo >> 1;
    if (tested > 0 && MovedAt(o0) <= tested && MovedAt(o1) <= tested) {
      if (memo & 1) kept.push_back(i);
      continue;
    }
    const Info a = InfoOf(o0), b = InfoOf(o1);
    if (dynamic(a) || dynamic(b)) continue;
    const bool single = Parts(o0) == 1 && Parts(o1) == 1;
    bool touched = false;
    ForEachOverlap(o0, o1, [&](int i0, int i1) {
      touched = true;
      Touching(a, i0, b, i1, fresh);
    });
    if (single) {
      flipped = flipped || (tested > 0 && (memo & 1) != (touched ? 1u : 0u));
      pair.m_internalInfo1 =
          reinterpret_cast<void*>(static_cast<std::uintptr_t>(steps << 1 | (touched ? 1 : 0)));
    }
  }
  struct FromBody : TriggerContacts {
    const btCollisionObject* self = nullptr;
    bool needsCollision(btBroadphaseProxy* p) const override {
      auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      return KindOfObject(o) == Kind::Trigger && Pairs(self, o);
    }
  } fromBody;
  fromBody.out = &fresh;
  for (auto& b : bodies) {
    if (!b->live || !b->inWorld || b->kinematic || b->empty()) continue;
    fromBody.self = b->body.get();
    world.contactTest(b->body.get(), fromBody);
  }
  // The same pairs as last step, none of them turned over, and the same
  // fresh contacts in the same order: nothing came or went.
  const bool same = foundValid && !flipped && triggerPairs == lastPairs && fresh == lastFresh;
  std::swap(triggerPairs, lastPairs);
  std::swap(fresh, lastFresh);
  foundValid = true;
  if (same) return;

  // Every contact: the remembered pairs' and the fresh ones.
  found.clear();
  for (int i : kept) {
    auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    Touching(InfoOf(o0), First(o0), InfoOf(o1), First(o1), found);
  }
  found.insert(found.end(), lastFresh.begin(), lastFresh.end());
  sorted.assign(found.begin(), found.end());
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

void PhysicsWorld::Impl::Send(bool enter, const Ref<Collider>& self, const Ref<Collider>& other) {
  if (!self || !other) return;
  // A handler may add components or report into another sync: the targets
  // are taken first, into the kept list of this depth of reporting.
  std::vector<Ref<Component>> own;
  const int depth = reporting++;
  std::vector<Ref<Component>>& targets =
      depth < static_cast<int>(this->targets.size()) ? this->targets[depth] : own;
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

void PhysicsWorld::Impl::Notify(bool enter, const Ref<Collider>& a, const Ref<Collider>& b) {
  Send(enter, a, b);
  Send(enter, b, a);
}

}  // namespace eng
