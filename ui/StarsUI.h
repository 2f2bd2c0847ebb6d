#pragma once
// A row of star icons showing a count of filled stars.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"

class StarsUI : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Image>> stars;  ///< in display order
  std::string starIcon = "star";            ///< sprite of a filled star
  std::string starBackgroundIcon;           ///< sprite of an empty star

  /// The first `count` stars filled, the others empty (a negative count: all empty).
  void SetCount(int count);
};
