#pragma once
// Something that can load the level scenes by their number (1..LevelsCount).

#include "engine/Event.h"

class ILevelProvider {
 public:
  virtual ~ILevelProvider() = default;
  /// Raised when a requested level has finished loading.
  eng::Event<> OnLevelLoaded;
  virtual int LevelsCount() const = 0;
  /// Loads level scene `number`, replacing the current one.
  virtual void LoadLevel(int number) = 0;
};
