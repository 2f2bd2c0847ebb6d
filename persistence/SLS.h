#pragma once
// Short access to the saved data set and its immediate write.

#include "persistence/SaveLoadData.h"

class SLS {
 public:
  /// The one saved data set (owned by SaveLoadSystem).
  static SaveLoadData& Data();
  /// Writes the saved data at once.
  static void Save();
};
