/*
 * Start hooks the wall to two events: the finale's stop, which sets its local z through
 * PlacementZ, and the menu's multiplier, which rewrites the sign. The trigger callback is the
 * third way in: the first collider tagged Boss sets triggered, and the effects, the WallHit event
 * and DetachBricks follow from there. OnDestroy undoes the two subscriptions.
 */
#include "track/Wall.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "fight/FinaleController.h"
#include "ui/MenuUI.h"

ENG_COMPONENT(Wall, f("minZ", &Wall::minZ); f("maxZ", &Wall::maxZ); f("wallFx", &Wall::wallFx);
              f("windLines", &Wall::windLines); f("bricks", &Wall::bricks);
              f("textWall", &Wall::textWall); f("text", &Wall::text);
              f("triggered", &Wall::triggered););

std::string Wall::MultiplierCaption(float multy) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "X%.1f", static_cast<double>(multy));
  return buf;
}

float Wall::PlacementZ(float p) const {
  // The clamp keeps the wall between its two ends: with the defaults, 0.5 gives 71 + 406 * 0.5 =
  // 274, and 1.3 gives 477 like 1.0.
  return minZ + (maxZ - minZ) * std::clamp(p, 0.0f, 1.0f);
}

void Wall::Start() {
  FinaleController* finale = FinaleController::Instance();
  MenuUI* menu = MenuUI::Instance();
  if (finale) finale->OnStopFinale.Add<&Wall::OnStopFinale>(this);
  if (menu) menu->OnSetMultiplier.Add<&Wall::ChangeMultiply>(this);
  subscribed_ = true;
}

void Wall::OnDestroy() {
  if (!subscribed_) return;
  if (FinaleController* finale = FinaleController::InstanceOrNull())
    finale->OnStopFinale.Remove<&Wall::OnStopFinale>(this);
  if (MenuUI* menu = MenuUI::InstanceOrNull())
    menu->OnSetMultiplier.Remove<&Wall::ChangeMultiply>(this);
  subscribed_ = false;
}

void Wall::ChangeMultiply(float multy) {
  if (text) text->text = MultiplierCaption(multy);
}

void Wall::OnStopFinale() {
  FinaleController* finale = FinaleController::InstanceOrNull();
  glm::vec3 p = transform().localPosition();
  // Without a finale the result counts as 0, which puts the wall at minZ.
  p.z = PlacementZ(finale ? finale->TotalPower() : 0.0f);
  transform().SetLocalPosition(p);
}

void Wall::OnTriggerEnter(eng::Collider& other) {
  if (triggered || !other.CompareTag("Boss")) return;
  // Set before any effect runs, so a further contact with the boss returns at the check above.
  triggered = true;
  if (wallFx) wallFx->Play();
  if (textWall) eng::Tween::Scale(textWall.get(), 0.0f, 0.5f).SetEase(eng::Ease::InBack);
  eng::Current().trace.Write("moment", {{"name", "WallBroken"}, {"wall", gameObject().name}});
  if (GameC* game = GameC::Instance()) game->WallHit.Raise();
  DetachBricks();
}

void Wall::DetachBricks() {
  const glm::vec3 centre = transform().position();
  for (auto& brick : bricks) {
    if (!brick) continue;
    // A kinematic body does not answer to forces, so it is released before the impulse.
    brick->isKinematic = false;
    brick->AddExplosionForce(BurstForce, centre, BurstRadius, 0.0f, eng::ForceMode::Impulse);
  }
  if (windLines) windLines->gameObject().SetActive(false);
}
