/*
 * Reads a JSON gradient key by key into `out`, replacing its old keys and reporting problems under
 * the path of the offending element.
 */
#include "engine/Gradient.h"

#include <nlohmann/json.hpp>

namespace eng {

void Codec<Gradient>::Read(const json& v, Gradient& out, LoadContext& ctx,
                           const std::string& path) {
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
    // Evaluate needs ascending keys. Equal t values pass and make a hard step: with keys at 0,
    // 0.5, 0.5 and 1, t = 0.5 gives the second colour, and just above it blending starts from the
    // third.
    if (key.t < last) ctx.Fail(at + "/t", "keys must be in order of t");
    last = key.t;
    out.keys.push_back(key);
  }
}

}  // namespace eng
