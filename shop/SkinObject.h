#pragma once
// One skin's shop data, in skin-index order (the same order as the runner's
// skins):
//
//   {"shadowSprite": "shirt", "characterSprite": "shirt", "characterColor": "#2f6fe0",
//    "wheelXposition": -300, "skinPrice": 250}
//
// Our sprites are white masks, so a skin's picture is its sprite tinted with
// its colour; the silhouette keeps the template's dark tint. The wheel is at
// `wheelXposition` when the skin is centred; its picture sits at the opposite x.

#include <string>

#include <glm/glm.hpp>

#include "engine/Registry.h"

struct SkinObject {
  std::string shadowSprite;
  std::string characterSprite;
  glm::vec4 characterColor{1.0f};
  float wheelXposition = 0.0f;
  int skinPrice = 0;  ///< coins, never below 0 (files saying less are refused)
};

namespace eng {

template <>
struct Codec<SkinObject> {
  static void Read(const json& v, SkinObject& out, LoadContext& ctx, const std::string& path);
};

}  // namespace eng
