/*
 * Runs a particle effect on the CPU: LateUpdate passes the frame time to Simulate, which emits new
 * particles, then ages, moves and recolours the living ones and drops the dead. playing_ says the
 * effect is running and emitting_ that it still makes particles; without looping, emission ends at
 * the duration and playing_ falls once the last particle is gone. Play, Stop, Clear and IsAlive
 * act on the list Family builds, either this effect alone or the ones below it too. While enabled,
 * the component is listed by pointer in the engine, so it must leave that list before it dies. The
 * codecs at the end read its settings from JSON and report bad ones with their path.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/Engine.h"
#include "engine/Random.h"

namespace eng {

namespace {

constexpr float kGravity = 9.81f;

// A point in the unit ball (or disc, with z = 0), by rejection.
glm::vec3 InUnitBall(Random& r, bool flat) {
  // Points of the surrounding cube are drawn until one falls inside, which spreads them evenly;
  // the number of random draws therefore varies.
  for (;;) {
    glm::vec3 p(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), flat ? 0.0f : r.Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

// Where a particle starts and which way it goes, in the effect's local space.
void ShapePoint(const ParticleShape& s, Random& r, glm::vec3& pos, glm::vec3& dir) {
  switch (s.type) {
    case ParticleShapeType::Sphere:
    case ParticleShapeType::Hemisphere: {
      glm::vec3 u = InUnitBall(r, false);
      if (s.type == ParticleShapeType::Hemisphere) u.z = std::fabs(u.z);
      float len = glm::length(u);
      // A point at the very centre has no direction, so it takes +z rather than a division by
      // zero.
      dir = len > 1e-6f ? u / len : glm::vec3(0, 0, 1);
      pos = u * s.radius;
      return;
    }
    case ParticleShapeType::Cone: {
      glm::vec3 u = InUnitBall(r, true);
      float len = glm::length(u);
      // The lean grows from the middle to the rim: with an angle of 30, a point halfway out goes
      // off at 15 degrees and the centre straight along z.
      float tilt = glm::radians(s.angle) * len;
      glm::vec3 out = len > 1e-6f ? u / len : glm::vec3(0.0f);
      dir = glm::vec3(out.x * std::sin(tilt), out.y * std::sin(tilt), std::cos(tilt));
      pos = u * s.radius;
      return;
    }
    case ParticleShapeType::Box:
      // box holds full side lengths: a side of 2 gives positions from -1 to 1.
      pos = glm::vec3(r.Range(-0.5f, 0.5f), r.Range(-0.5f, 0.5f), r.Range(-0.5f, 0.5f)) * s.box;
      dir = glm::vec3(0, 0, 1);
      return;
  }
}

// Refuses keys outside the allowed set, so a misspelt setting is reported instead of quietly
// leaving its default.
void Keys(const json& v, LoadContext& ctx, const std::string& path,
          const std::set<std::string>& allowed, const char* what) {
  if (!v.is_object())
    ctx.Fail(path, std::string("expected ") + what + ", found " + detail::JsonKind(v));
  for (auto& [k, _] : v.items())
    if (!allowed.count(k)) ctx.Fail(path + "/" + k, "unknown key \"" + k + "\"");
}

}  // namespace

float MinMax::Pick(Random& random) const {
  // Equal ends draw nothing, so a fixed value does not advance the engine's shared random
  // sequence.
  return min == max ? min : random.Range(min, max);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) {
    // An effect in full run is left alone. One that was stopped, or only waits for its last
    // particles, starts again from time 0 and keeps the particles still alive.
    if (ps->playing_ && ps->emitting_) continue;
    ps->playing_ = true;
    ps->emitting_ = true;
    ps->time_ = 0;
    ps->rateCarry_ = 0;
    if (ps->maxParticles > 0) ps->particles_.reserve(static_cast<std::size_t>(ps->maxParticles));
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for (ParticleSystem* ps : Family(withChildren)) {
    ps->playing_ = false;
    ps->emitting_ = false;
    ps->time_ = 0;
    // Without the clear, living particles go on moving until they expire, because LateUpdate keeps
    // simulating while there are any.
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->particles_.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) ps->particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (ParticleSystem* ps : Family(withChildren))
    if (ps->playing_ || !ps->particles_.empty()) return true;
  return false;
}

float ParticleSystem::time() const {
  // time_ itself keeps growing over the cycles: with a duration of 5, 12.5 reads as 2.5.
  if (looping && duration > 0)
    return static_cast<float>(std::fmod(time_, static_cast<double>(duration)));
  return static_cast<float>(time_);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == ParticleSimulationSpace::World ? p.position
                                                           : transform().TransformPoint(p.position);
}

// The result is one buffer per object, refilled by each call, so a loop over it must not call
// Family on the same object again.
const std::vector<ParticleSystem*>& ParticleSystem::Family(bool withChildren) const {
  if (!withChildren) {
    family_.assign(1, const_cast<ParticleSystem*>(this));
    return family_;
  }
  // This object first, then the effects below it (inactive ones too).
  gameObject().GetComponentsInChildren(true, family_);
  return family_;
}

void ParticleSystem::Simulate(float seconds) {
  const double dt = static_cast<double>(seconds) * simulationSpeed;
  // Written this way round so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0)) return;
  // Emission comes first, so new particles already age and move by this whole step.
  if (playing_ && emitting_) Emit(dt);

  const float step = static_cast<float>(dt);
  glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  // Local particles turn with the object, so world-down is turned back into the object's space to
  // keep them falling down in the world.
  if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0)
    gravity = glm::inverse(transform().rotation()) * gravity;
  const glm::vec3 dv = gravity * step;
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += step;
    // The last particle takes the place of the dead one and i stays put, so the moved one gets its
    // own update; the order of particles is not kept. Leaving here also means that a lifetime of 0
    // never reaches the division below.
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity changes before position: from rest, with gravityModifier 1 and a step of 0.1, the
    // speed is -0.981 and the fall 0.0981 in this step.
    p.velocity += dv;
    p.position += p.velocity * step;
    const float t = p.age / p.lifetime;
    p.size = p.startSize *
             (sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * t);
    p.color = p.startColor * colorOverLifetime.Evaluate(t);
    ++i;
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Covers the time from t0 up to but not including t1, so a burst on the border of two frames fires
// once, in the later one.
void ParticleSystem::Emit(double dt) {
  const double t0 = time_;
  double t1 = time_ + dt;
  const double d = duration;
  // The last step is cut at the duration: from 4.9 with dt 0.2 and a duration of 5, only 0.1 s
  // emits. The max keeps time from running backwards if the duration was made shorter meanwhile.
  if (!looping && t1 >= d) t1 = std::max(d, t0);
  // k counts cycles. With a duration of 2 and a step from 3.9 to 4.1, k runs over 0, 1 and 2, and
  // a burst at time 0 fires for k = 2, at 4.0. A step longer than a cycle fires a burst once for
  // each start it passes.
  if (looping && d > 0) {
    // Bursts come round every cycle; start a cycle early so that a burst at
    // the very end of the previous cycle is not lost.
    for (double k = std::max(0.0, std::floor(t0 / d) - 1); k * d < t1; k += 1)
      for (const ParticleBurst& b : bursts)
        if (double at = k * d + b.time; at >= t0 && at < t1) Spawn(b.count);
  } else if (!looping) {
    for (const ParticleBurst& b : bursts)
      if (b.time >= t0 && b.time < t1) Spawn(b.count);
  }
  // Fractions carry over between frames: at 0.4 a frame the third frame reaches 1.2, spawns one
  // and keeps 0.2. Particles that Spawn turns away at the cap are not owed later.
  rateCarry_ += rateOverTime * (t1 - t0);
  if (rateCarry_ >= 1) {
    const double n = std::floor(rateCarry_);
    rateCarry_ -= n;
    Spawn(static_cast<int>(n));
  }
  time_ = t1;
  if (!looping && time_ >= d) emitting_ = false;
}

void ParticleSystem::Spawn(int count) {
  // A maxParticles of 0 means no particles, not an unlimited number.
  const std::size_t cap = maxParticles > 0 ? static_cast<std::size_t>(maxParticles) : 0;
  if (count <= 0 || particles_.size() >= cap) return;
  // Awake and Play have usually reserved this already; it matters when maxParticles was raised
  // since.
  if (particles_.capacity() < cap) particles_.reserve(cap);
  Random& random = Engine::Current().random;
  const bool world = simulationSpace == ParticleSimulationSpace::World;
  glm::mat4 toWorld(1.0f);
  glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
  // Positions take the full matrix but directions only the rotation, so the object's scale does
  // not change the speed.
  if (world) {
    toWorld = transform().localToWorldMatrix();
    turn = transform().rotation();
  }
  const glm::vec4 color0 = startColor * colorOverLifetime.Evaluate(0);
  for (int i = 0; i < count && particles_.size() < cap; ++i) {
    Particle p;
    // The order of these draws decides what a given random sequence produces; moving one changes
    // every seeded run.
    p.lifetime = startLifetime.Pick(random);
    const float speed = startSpeed.Pick(random);
    p.startSize = startSize.Pick(random);
    glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    ShapePoint(shape, random, pos, dir);
    if (world) {
      pos = glm::vec3(toWorld * glm::vec4(pos, 1.0f));
      dir = turn * dir;
    }
    p.position = pos;
    p.velocity = dir * speed;
    p.size = p.startSize * sizeOverLifetime.start;
    p.startColor = startColor;
    p.color = color0;
    particles_.push_back(p);
  }
}

const std::vector<ParticleSystem*>& ParticleSystem::Enabled() {
  static const std::vector<ParticleSystem*> none;
  return Engine::HasCurrent() ? Engine::Current().enabled.particleSystems : none;
}

// The list belongs to the engine, so there is nothing to leave once the engine is gone.
ParticleSystem::~ParticleSystem() {
  if (listed_ && Engine::HasCurrent())
    EnabledComponents::Drop(Engine::Current().enabled.particleSystems, this);
}

void ParticleSystem::Awake() {
  if (maxParticles > 0) particles_.reserve(static_cast<std::size_t>(maxParticles));
  family_.reserve(8);  // an effect and the ones under it: playing it allocates nothing
}

void ParticleSystem::OnEnable() {
  // listed_ keeps the object from entering the list twice.
  if (!listed_) {
    Engine::Current().enabled.particleSystems.push_back(this);
    listed_ = true;
  }
  // Starts this effect alone; those below it follow their own playOnAwake when they are enabled.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  if (listed_) {
    EnabledComponents::Drop(Engine::Current().enabled.particleSystems, this);
    listed_ = false;
  }
  // Clears the particles as well, so enabling again begins with an empty effect at time 0.
  Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::LateUpdate() {
  if (!playing_ && particles_.empty()) return;  // an idle effect: nothing to move or emit
  Simulate(GameTime().deltaTime);
}

void Codec<MinMax>::Read(const json& v, MinMax& out, LoadContext& ctx, const std::string& path) {
  if (v.is_number()) {
    out = MinMax(v.get<float>());
    return;
  }
  if (!v.is_array() || v.size() != 2)
    ctx.Fail(path, "expected a number or [min, max], found " + detail::JsonKind(v));
  Codec<float>::Read(v[0], out.min, ctx, path + "/0");
  Codec<float>::Read(v[1], out.max, ctx, path + "/1");
  // Equal ends pass: [1, 1] is a fixed value, while [2, 1] is refused.
  if (out.max < out.min) ctx.Fail(path, "the larger value comes second: [min, max]");
}

void Codec<ParticleBurst>::Read(const json& v, ParticleBurst& out, LoadContext& ctx,
                                const std::string& path) {
  Keys(v, ctx, path, {"time", "count"}, "a burst {\"time\": s, \"count\": n}");
  if (v.contains("time")) Codec<float>::Read(v["time"], out.time, ctx, path + "/time");
  if (!v.contains("count")) ctx.Fail(path, "a burst needs a \"count\"");
  Codec<int>::Read(v["count"], out.count, ctx, path + "/count");
  // Checked after reading, so the limits hold for the final values; a count of 0 is accepted and
  // spawns nothing.
  if (out.time < 0) ctx.Fail(path + "/time", "a burst cannot come before the effect starts");
  if (out.count < 0) ctx.Fail(path + "/count", "a burst cannot emit a negative count");
}

// A key left out keeps what out already holds. Settings the chosen type does not use are accepted
// too, and ShapePoint ignores them.
void Codec<ParticleShape>::Read(const json& v, ParticleShape& out, LoadContext& ctx,
                                const std::string& path) {
  Keys(v, ctx, path, {"type", "radius", "angle", "box"}, "a shape {\"type\": ..., \"radius\": r}");
  if (v.contains("type")) Codec<ParticleShapeType>::Read(v["type"], out.type, ctx, path + "/type");
  if (v.contains("radius")) Codec<float>::Read(v["radius"], out.radius, ctx, path + "/radius");
  if (v.contains("angle")) Codec<float>::Read(v["angle"], out.angle, ctx, path + "/angle");
  if (v.contains("box")) Codec<glm::vec3>::Read(v["box"], out.box, ctx, path + "/box");
}

void Codec<SizeOverLifetime>::Read(const json& v, SizeOverLifetime& out, LoadContext& ctx,
                                   const std::string& path) {
  Keys(v, ctx, path, {"start", "end"}, "a size curve {\"start\": a, \"end\": b}");
  if (v.contains("start")) Codec<float>::Read(v["start"], out.start, ctx, path + "/start");
  if (v.contains("end")) Codec<float>::Read(v["end"], out.end, ctx, path + "/end");
}

// maxParticles carries a range because Awake, Play and Spawn reserve memory for that many
// particles at once.
ENG_COMPONENT(
    ParticleSystem, f("duration", &ParticleSystem::duration);
    f("looping", &ParticleSystem::looping); f("playOnAwake", &ParticleSystem::playOnAwake);
    f("startLifetime", &ParticleSystem::startLifetime);
    f("startSpeed", &ParticleSystem::startSpeed); f("startSize", &ParticleSystem::startSize);
    f("startColor", &ParticleSystem::startColor);
    f("gravityModifier", &ParticleSystem::gravityModifier);
    f("rateOverTime", &ParticleSystem::rateOverTime); f("bursts", &ParticleSystem::bursts);
    f("shape", &ParticleSystem::shape); f("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    f("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    f("simulationSpace", &ParticleSystem::simulationSpace);
    f("maxParticles", &ParticleSystem::maxParticles, Within{0, ParticleSystem::kMaxParticlesLimit});
    f("simulationSpeed", &ParticleSystem::simulationSpeed);
    f("material", &ParticleSystem::material););

}  // namespace eng
