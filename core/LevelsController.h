#pragma once
// Maps the stored level number to a level scene and drives the level provider.
// Levels 1..N play the level scenes in build order; after that the game loops
// over the scenes after the first `levelOffset` ones.

#include "core/ILevelProvider.h"
#include "core/MonoSingleton.h"
#include "engine/Event.h"

class LevelsController : public MonoSingleton<LevelsController> {
 public:
  int levelOffset = 0;  ///< leading level scenes played only once (kept within 0..N-1)

  eng::Event<> OnLevelLoadingStart;
  eng::Event<> OnLevelLoaded;

  int LevelsCount() const { return provider_ ? provider_->LevelsCount() : 0; }
  ILevelProvider* levelProvider() const { return providerRef_ ? provider_ : nullptr; }

  /// The level scene index for a stored level number.
  int AdjustLevelNumber(int levelNumber) const;

  void Awake() override;
  void Start() override;

 private:
  void LoadLevel(int levelNumber);
  void TriggerEvent();

  ILevelProvider* provider_ = nullptr;
  eng::Ref<eng::Component> providerRef_;
};
