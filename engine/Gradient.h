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
  static void Read(const json& v, Gradient& out, LoadContext& ctx, const std::string& path) {
    if (!v.is_object() || !v.contains("keys"))
      ctx.Fail(path, "expected a gradient {\"keys\": [...]}, found " + detail::JsonKind(v));
    for (auto& [k, _] : v.items())
      if (k != "keys") ctx.Fail(path + "/" + k, "unknown key \"" + k + "\"");
    const json& keys = v["keys"];
    if (!keys.is_array()) ctx.Fail(path + "/keys", "expected a list");
    out.keys.clear();
    float last = -1e30f;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      std::string at = path + "/keys/" + std::to_string(i);
      const json& k = keys[i];
      if (!k.is_object() || !k.contains("t") || !k.contains("color"))
        ctx.Fail(at, "expected {\"t\": number, \"color\": colour}");
      Gradient::Key key;
      Codec<float>::Read(k["t"], key.t, ctx, at + "/t");
      Codec<glm::vec4>::Read(k["color"], key.color, ctx, at + "/color");
      if (key.t < last) ctx.Fail(at + "/t", "keys must be in order of t");
      last = key.t;
      out.keys.push_back(key);
    }
  }
};

}  // namespace eng
