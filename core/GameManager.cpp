/*
 * Tints platforms by where they stand along the track. Start colours the listed renderers from one
 * gradient, PlatformColorSwap recolours a single renderer from the other, and both go through
 * Colour. Null references are skipped.
 */
#include "core/GameManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/Material.h"

ENG_COMPONENT(GameManager, f("boros", &GameManager::boros);
              f("meshRenderer", &GameManager::meshRenderer);
              f("platformGradient", &GameManager::platformGradient);
              f("colorGradient", &GameManager::colorGradient);
              f("startPosZ", &GameManager::startPosZ); f("endPosZ", &GameManager::endPosZ););

void GameManager::Start() {
  for (auto& r : meshRenderer)
    if (r) Colour(*r, platformGradient);
}

void GameManager::BossFight() {
  if (boros) boros->SetTrigger("Attack");
}

void GameManager::PlatformColorSwap(eng::MeshRenderer* renderer) {
  if (renderer) Colour(*renderer, colorGradient);
}

void GameManager::Colour(eng::MeshRenderer& renderer, const eng::Gradient& gradient) const {
  const auto& materials = renderer.materials();  // this renderer's own copies
  if (materials.size() < 2) {
    eng::LogWarning("GameManager: platform \"" + renderer.name() +
                    "\" has no second material to colour.");
    return;
  }
  const float span = endPosZ - startPosZ;
  const float z = renderer.transform().position().z;
  // With startPosZ 10 and endPosZ 110, z 35 gives t = 25 / 100 = 0.25, and z 200 is clamped to 1.
  // Equal ends would divide by zero, so they take t = 0.
  const float t = span != 0 ? std::clamp((z - startPosZ) / span, 0.0f, 1.0f) : 0.0f;
  materials[1]->SetColor(gradient.Evaluate(t));
}
