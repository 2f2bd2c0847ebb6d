#pragma once
// Particle effects: a small CPU simulation described by scene fields.
//
//   {"type": "ParticleSystem", "duration": 1, "looping": false, "playOnAwake": true,
//    "startLifetime": [0.4, 0.8], "startSpeed": 6, "startSize": 0.3, "startColor": "#ffd040",
//    "gravityModifier": 1, "rateOverTime": 0, "bursts": [{"time": 0, "count": 30}],
//    "shape": {"type": "hemisphere", "radius": 0.5},
//    "sizeOverLifetime": {"start": 1, "end": 0},
//    "colorOverLifetime": {"keys": [{"t": 0, "color": "#ffffff"}, {"t": 1, "color": "#ffffff00"}]},
//    "simulationSpace": "world", "maxParticles": 100, "simulationSpeed": 1}
//
// startLifetime, startSpeed and startSize take a number or [min, max] (a
// random pick per particle, from the engine's seeded random numbers).
// Shapes emit along the effect's local +z: "sphere" and "hemisphere" (the +z
// half) from their volume, outwards; "cone" from a disc of `radius`, opening by
// `angle` degrees towards its rim; "box" from a `box`-sized volume, along +z.
// A particle's size is startSize times the size curve (start → end over its
// life), its colour startColor times colorOverLifetime at its age.
//
// Time: the effect advances in LateUpdate by the scaled frame time times
// simulationSpeed (0 freezes it). A playing effect emits rateOverTime
// particles per second and each burst's count when its time comes round (every
// cycle of `duration` when looping). A non-looping effect stops emitting at
// the end of its duration and stops playing once its last particle has died.
// Particles live startLifetime seconds and fall by gravityModifier × 9.81 m/s².
// No more than maxParticles live at once; extra ones are not emitted.
//
// Activation: with playOnAwake the effect plays each time its object becomes
// active; when its object goes inactive it stops and its particles vanish.
//
// Looks: the renderer draws each live particle as a camera-facing square of
// its size and colour. `material` (optional, "material": "Sparks" or inline)
// chooses how: a ParticleAdditive material adds light, any other blends by
// alpha; its texture names the sprite and its main colour tints every
// particle. Without one, particles are soft round dots blended by alpha.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Gradient.h"
#include "engine/Registry.h"
#include "engine/render/Material.h"

namespace eng {

class Random;

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleShapeType { Sphere, Hemisphere, Cone, Box };

/// A constant, or a random value between two constants.
struct MinMax {
  float min = 0;
  float max = 0;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}
  MinMax(float a, float b) : min(a), max(b) {}
  float Pick(Random& random) const;
};

struct ParticleBurst {
  float time = 0;  ///< seconds into the effect's duration
  int count = 0;
};

struct ParticleShape {
  ParticleShapeType type = ParticleShapeType::Cone;
  float radius = 1;
  float angle = 25;  ///< cone: degrees from the axis at the rim
  glm::vec3 box{1.0f};
};

/// Size multiplier over a particle's life, blended from start to end.
struct SizeOverLifetime {
  float start = 1;
  float end = 1;
};

struct Particle {
  glm::vec3 position{0.0f};  ///< in simulation space (the effect's local space or the world)
  glm::vec3 velocity{0.0f};
  glm::vec4 color{1.0f};  ///< current colour
  float size = 1;         ///< current size (world units across)
  float age = 0;
  float lifetime = 1;
  float startSize = 1;
  glm::vec4 startColor{1.0f};
};

class ParticleSystem : public Component {
 public:
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  MinMax startLifetime{5.0f};
  MinMax startSpeed{5.0f};
  MinMax startSize{1.0f};
  glm::vec4 startColor{1.0f};
  float gravityModifier = 0;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  ParticleShape shape;
  SizeOverLifetime sizeOverLifetime;
  Gradient colorOverLifetime;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;  ///< files may ask for 0 to kMaxParticlesLimit
  static constexpr long long kMaxParticlesLimit = 100000;
  float simulationSpeed = 1;
  MaterialPtr material;

  /// Starts the effect from the beginning of its duration; particles already
  /// alive stay. Does nothing to an effect that is playing and emitting.
  /// `withChildren`: also every effect below this object.
  void Play(bool withChildren = true);
  /// Stops emitting; with StopEmittingAndClear the live particles go too,
  /// otherwise they live out their lifetimes.
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  /// Removes every live particle; playing and emitting go on.
  void Clear(bool withChildren = true);
  /// Playing or still showing particles.
  bool IsAlive(bool withChildren = true) const;

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle of `duration`.
  float time() const;
  /// The live particles, in no particular order (for drawing).
  const std::vector<Particle>& particles() const { return particles_; }
  glm::vec3 WorldPosition(const Particle& p) const;

  /// Runs the simulation on by `seconds` of game time, before simulationSpeed
  /// (LateUpdate calls it with the frame time).
  void Simulate(float seconds);

  /// Every effect that is active and enabled, in the order they were enabled (for drawing).
  static const std::vector<ParticleSystem*>& Enabled();

  ~ParticleSystem() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // This effect alone or with the ones below it, in a buffer kept between
  // calls so that restarting an effect allocates nothing.
  const std::vector<ParticleSystem*>& Family(bool withChildren) const;
  void Emit(double dt);
  void Spawn(int count);

  std::vector<Particle> particles_;
  mutable std::vector<ParticleSystem*> family_;
  double time_ = 0;  // seconds since Play (not wrapped by loops)
  double rateCarry_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool listed_ = false;
};

template <>
struct EnumNames<ParticleSimulationSpace> {
  static constexpr std::pair<const char*, ParticleSimulationSpace> table[] = {
      {"local", ParticleSimulationSpace::Local}, {"world", ParticleSimulationSpace::World}};
};

template <>
struct EnumNames<ParticleShapeType> {
  static constexpr std::pair<const char*, ParticleShapeType> table[] = {
      {"sphere", ParticleShapeType::Sphere},
      {"hemisphere", ParticleShapeType::Hemisphere},
      {"cone", ParticleShapeType::Cone},
      {"box", ParticleShapeType::Box}};
};

template <>
struct Codec<MinMax> {
  static void Read(const json& v, MinMax& out, LoadContext& ctx, const std::string& path);
};
template <>
struct Codec<ParticleBurst> {
  static void Read(const json& v, ParticleBurst& out, LoadContext& ctx, const std::string& path);
};
template <>
struct Codec<ParticleShape> {
  static void Read(const json& v, ParticleShape& out, LoadContext& ctx, const std::string& path);
};
template <>
struct Codec<SizeOverLifetime> {
  static void Read(const json& v, SizeOverLifetime& out, LoadContext& ctx, const std::string& path);
};

}  // namespace eng
