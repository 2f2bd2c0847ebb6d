/*
 * Turns a boss contact into a raised multiplier and a lit segment. SetColors paints the resting
 * colour at once and stores the lit one, which OnTriggerEnter applies later through the same
 * SetSegmentColor.
 */
#include "track/FinishSegment.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "fight/Boss.h"
#include "ui/MenuUI.h"

ENG_COMPONENT(FinishSegment, f("meshRenderer", &FinishSegment::meshRenderer);
              f("active", &FinishSegment::active); f("multiplier", &FinishSegment::multiplier););

void FinishSegment::Awake() {
  if (!meshRenderer) meshRenderer = GetComponent<eng::MeshRenderer>();
}

void FinishSegment::SetSegmentColor(const glm::vec4& c) {
  if (!meshRenderer) return;
  const auto& materials = meshRenderer->materials();
  // The tint goes to slot 1, so a renderer with a single material is left as it is.
  if (materials.size() > 1) materials[1]->SetColor(c);
}

void FinishSegment::SetColors(const glm::vec4& normalColor, const glm::vec4& activeColor) {
  active = activeColor;
  SetSegmentColor(normalColor);
}

void FinishSegment::OnTriggerEnter(eng::Collider& other) {
  if (!other.CompareTag("Boss")) return;
  Boss* boss = other.gameObject().GetComponentInParent<Boss>();
  // A collider tagged Boss without a Boss above it still counts.
  if (boss && boss->HasHitWall()) return;
  eng::Current().trace.Write(
      "moment",
      {{"name", "Multiplier"}, {"segment", gameObject().name}, {"multiplier", multiplier}});
  if (MenuUI* menu = MenuUI::Instance()) menu->OnSetMultiplier.Raise(multiplier);
  SetSegmentColor(active);
}
