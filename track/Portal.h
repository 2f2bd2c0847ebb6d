#pragma once
// An elemental gate. When the runner's body passes it, it raises
// OnStyleChoose with its colour and OnPortalPickup with its element, shrinks
// away and switches off itself and the other portals of its group (the ones
// in disablePortals), so that a group gives one element once: steering back
// into a taken portal, or into a sibling, counts nothing. Contacts in one
// physics step are handled one after the other, so of two group portals
// touched together only the first is taken.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/PowerType.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

class Portal : public eng::Component {
 public:
  eng::Ref<eng::Transform> scaleTransform;       ///< the visual that shrinks when taken
  std::vector<eng::Ref<Portal>> disablePortals;  ///< the rest of its group
  PowerType powerType = PowerType::Fire;
  eng::Ref<eng::MeshRenderer> currentMaterial;  ///< first material gives the colour
  bool disabled = false;                        ///< a switched-off portal ignores the runner
  glm::vec4 mainColor{1.0f};

  static constexpr const char* BaseColor = "_BaseColor";
  static constexpr float ShrinkTime = 0.2f;

  void Disable() { disabled = true; }

  void Awake() override;
  void OnTriggerEnter(eng::Collider& other) override;
};
