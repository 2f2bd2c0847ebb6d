#pragma once
// A colour gradient: colour keys over 0..1, blended linearly; before the first
// key and after the last it holds the end colour. In files:
//   {"keys": [{"t": 0, "color": "#ff0000"}, {"t": 1, "color": [0, 0, 1, 1]}]}

#include <vector>

#include <glm/glm.hpp>

#include "engine/Registry.h"

namespace eng {

struct Gradient {
  struct Key {
    float t = 0;
    glm::vec4 color{1.0f};
  };
  std::vector<Key> keys;  ///< sorted by t

  glm::vec4 Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.0f);
    if (t <= keys.front().t) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i)
      if (t <= keys[i].t) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        float span = b.t - a.t;
        return span <= 0 ? b.color : glm::mix(a.color, b.color, (t - a.t) / span);
      }
    return keys.back().color;
  }
};

template <>
struct Codec<Gradient> {
  static void Read(const json& v, Gradient& out, LoadContext& ctx, const std::string& path);
};

}  // namespace eng
