#pragma once
// Loads level scenes additively beside the boot scene, by build index.

#include "core/ILevelProvider.h"
#include "engine/Component.h"

class SceneLevelsProvider : public eng::Component, public ILevelProvider {
 public:
  bool activateNewScene = false;  ///< make each new level scene the active scene
  int currentScene = -1;          ///< build index of the level scene loaded last

  int LevelsCount() const override;
  void LoadLevel(int number) override;

 private:
  eng::Routine LoadRoutine(int number);
};
