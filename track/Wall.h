#pragma once
// A multiplier wall on the finish platform. When the finale stops it moves
// along its local z by the finale's result (lerp(minZ, maxZ, TotalPower));
// its sign shows the latest multiplier a segment reported ("X1.4"); and the
// first time the flying enemy crashes into it, it bursts: the sign shrinks
// away, WallHit is raised and every brick is blown loose.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"

class Wall : public eng::Component {
 public:
  float minZ = 71.0f;                            ///< local z for a finale result of 0
  float maxZ = 477.0f;                           ///< local z for a finale result of 1
  eng::Ref<eng::ParticleSystem> wallFx;          ///< the burst
  eng::Ref<eng::ParticleSystem> windLines;       ///< switched off when the wall bursts
  std::vector<eng::Ref<eng::Rigidbody>> bricks;  ///< every body of the wall
  eng::Ref<eng::Transform> textWall;             ///< the multiplier sign
  eng::Ref<eng::Text> text;                      ///< its caption
  bool triggered = false;                        ///< the wall has burst

  static constexpr float BurstForce = 10.0f;
  static constexpr float BurstRadius = 2.0f;

  /// "X" and the multiplier with one decimal: X1.0, X1.4.
  static std::string MultiplierCaption(float multy);
  /// Local z for a finale result p.
  float PlacementZ(float p) const;

  /// Shows the multiplier a segment reported.
  void ChangeMultiply(float multy);
  /// The finale has stopped: the wall takes its place.
  void OnStopFinale();
  /// Blows every brick loose from the wall's centre.
  void DetachBricks();

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  bool subscribed_ = false;
};
