#pragma once
// How a hazard breaks when the raging runner smashes it: the pieces of its
// meshes (each part of a compound mesh on its own) are thrown away from the
// blow and carried on ahead of the runner by its speed, tumbling, falling,
// bouncing off the track and
// shrinking to nothing, while a burst of debris in the hazard's colours
// flies from the blow. Then the break removes itself; its pieces are kept
// (switched off) for the next break, and each hazard makes enough of them at
// its start, so a blow makes no new objects.
//
// It sits on a child of the hazard with its debris effect; Break() takes it
// out of the hazard (to the scene's root, where the blow lands), so that it
// goes on while the hazard itself is switched off.
//
//   {"name": "Break", "components": [{"type": "HazardBreak", "debris": {"ref":
//   "hazard/Break/Debris"}}],
//    "children": [{"name": "Debris", "components": [{"type": "ParticleSystem", "playOnAwake":
//    false, ...}]}]}

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"

class HazardBreak : public eng::Component {
 public:
  eng::Ref<eng::ParticleSystem> debris;  ///< played (with the effects under it) at the blow
  float pieceTime = 1.1f;                ///< seconds from the blow until the pieces are gone
  float pieceSpeed = 7.0f;               ///< speed away from the blow
  float push = 5.0f;                     ///< speed along the runner's way, beyond the runner's own
  float lift = 5.0f;                     ///< upward speed
  float spin = 600.0f;                   ///< tumbling, degrees per second at most
  float gravity = 20.0f;                 ///< units per second squared

  /// Breaks `hazard` (the object about to be switched off) with a blow at
  /// `blow` by a runner moving at `runnerVelocity`. Only the first call counts.
  void Break(eng::GameObject& hazard, const glm::vec3& blow, const glm::vec3& runnerVelocity);

  bool broken() const { return age_ >= 0.0f; }
  /// The pieces still flying.
  int pieceCount() const { return static_cast<int>(pieces_.size()); }

  void Start() override;
  void Update() override;

 private:
  struct Piece {
    eng::GameObject* object;
    glm::vec3 velocity;
    glm::vec3 axis;
    float turn;  ///< degrees per second
    glm::vec3 scale;
  };
  void AddPieces(eng::GameObject& hazard, const glm::vec3& blow, const glm::vec3& runnerVelocity);
  /// A switched-off piece with a mesh renderer, at the top of the scene.
  eng::GameObject* MakePiece();
  /// A spare piece, or a new one when there is none.
  eng::GameObject* TakePiece();
  /// Pieces of ended breaks, kept for the next ones (shared by every hazard).
  static std::vector<eng::Ref<eng::GameObject>>& SparePieces();

  std::vector<Piece> pieces_;
  std::vector<eng::MeshRenderer*> renderers_;  // the hazard's, kept from call to call
  float age_ = -1.0f;                          ///< seconds since the blow; below 0 until then
  float floor_ = 0.0f;
};
