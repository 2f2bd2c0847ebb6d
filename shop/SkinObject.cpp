/*
 * Reads one skin's shop entry from JSON, reporting problems through the LoadContext with the path
 * of the faulty key.
 */
#include "shop/SkinObject.h"

#include <nlohmann/json.hpp>

namespace eng {

void Codec<SkinObject>::Read(const json& v, SkinObject& out, LoadContext& ctx,
                             const std::string& path) {
  if (!v.is_object())
    ctx.Fail(path, "expected a skin {\"characterSprite\": ..., \"skinPrice\": n}, found " +
                       detail::JsonKind(v));
  // A misspelt key is reported by name instead of being silently passed over.
  for (auto& [k, _] : v.items())
    if (k != "shadowSprite" && k != "characterSprite" && k != "characterColor" &&
        k != "wheelXposition" && k != "skinPrice")
      ctx.Fail(path + "/" + k, "unknown key \"" + k + "\"");
  // Each key is optional, and an absent one leaves the field as it was: a new SkinObject read from
  // just a skinPrice of 250 keeps its white colour and a wheel position of 0.
  if (v.contains("shadowSprite"))
    Codec<std::string>::Read(v["shadowSprite"], out.shadowSprite, ctx, path + "/shadowSprite");
  if (v.contains("characterSprite"))
    Codec<std::string>::Read(v["characterSprite"], out.characterSprite, ctx,
                             path + "/characterSprite");
  if (v.contains("characterColor"))
    Codec<glm::vec4>::Read(v["characterColor"], out.characterColor, ctx, path + "/characterColor");
  if (v.contains("wheelXposition"))
    Codec<float>::Read(v["wheelXposition"], out.wheelXposition, ctx, path + "/wheelXposition");
  if (v.contains("skinPrice")) {
    Codec<int>::Read(v["skinPrice"], out.skinPrice, ctx, path + "/skinPrice");
    // A price of 0 passes, -1 is reported.
    if (out.skinPrice < 0) ctx.Fail(path + "/skinPrice", "a price is not below 0");
  }
}

}  // namespace eng
