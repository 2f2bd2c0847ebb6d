#pragma once
// The state of a skin's cell in the shop.

#include <cstdint>

enum class ButtonType : std::int32_t {
  SelectedSkin = 0,  ///< worn now
  OpenedSkin = 1,    ///< owned
  ClosedSkin = 2,    ///< can be bought now
  HidenSkin = 3,     ///< not buyable yet: only its silhouette shows
};
