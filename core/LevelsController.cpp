/*
 * Takes level requests from GameC, maps the number to a scene and hands it to the provider; the
 * provider's finished signal comes back through TriggerEvent as OnLevelLoaded. Awake finds the
 * provider, and without one a request raises only OnLevelLoadingStart.
 */
#include "core/LevelsController.h"

#include <algorithm>

#include "core/GameC.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENG_COMPONENT(LevelsController, f("levelOffset", &LevelsController::levelOffset););

void LevelsController::Awake() {
  MonoSingleton<LevelsController>::Awake();
  provider_ = GetComponent<ILevelProvider>();
  if (!provider_) {
    eng::LogWarning("Провайдер не выбран! Так это не работает");
    return;
  }
  // The Ref reads null once the provider is destroyed, which the raw pointer cannot show;
  // levelProvider() relies on it.
  providerRef_ = dynamic_cast<eng::Component*>(provider_);
  provider_->OnLevelLoaded.Add<&LevelsController::TriggerEvent>(this);
}

void LevelsController::Start() {
  GameC::Instance()->OnLevelStartLoading.Add<&LevelsController::LoadLevel>(this);
}

int LevelsController::AdjustLevelNumber(int levelNumber) const {
  const int n = LevelsCount();
  if (n <= 0) return 0;
  // Stopping at n - 1 keeps the divisor n - k at 1 or more.
  const int k = std::clamp(levelOffset, 0, n - 1);
  const int l = levelNumber;
  // With n = 10 and k = 2, level 11 gives 9 % 8 = 1, so scene 3; level 18 gives 0, so scene 10.
  if (n < l && k > 0) {
    int r = (l - k) % (n - k);  // C++ % truncates towards zero, as the mapping wants
    return r != 0 ? k + r : n;
  }
  int r = l % n;
  return r != 0 ? r : n;
}

void LevelsController::LoadLevel(int levelNumber) {
  OnLevelLoadingStart.Raise();
  ILevelProvider* provider = levelProvider();
  if (!provider) return;
  if (provider->LevelsCount() <= 0) {
    eng::LogError("There are no level scenes in the build; no level is loaded.");
    return;
  }
  provider->LoadLevel(AdjustLevelNumber(levelNumber));
}

void LevelsController::TriggerEvent() {
  OnLevelLoaded.Raise();
}
