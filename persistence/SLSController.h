#pragma once
// The skin-related operations on the saved data.

#include <vector>

#include "core/MonoSingleton.h"

class SLSController : public MonoSingleton<SLSController> {
 public:
  int SkinIndex() const;
  void SetSkinIndex(int index);

  /// Adds a skin to the owned ones (once) and asks for a throttled write, so the
  /// purchase's coin change and the unlock reach the store together.
  void UnlockSkin(int index);
  /// The lists themselves, not copies.
  std::vector<int>& GetUnlockedSkins();
  std::vector<int>& GetOpenToUnlockSkins();
};
