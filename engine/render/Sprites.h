#pragma once
// The game's sprites, drawn by code at start-up into one atlas: shapes for the
// user interface and particles (circle, ring, soft glow, spark, star, rounded
// panel, bar, gear, hand, heart, coin, arrows, check, cross, lock, play, shirt,
// sound on and off, vibration on and off) and an icon for each of the ten
// elements (fire, water, rock, wind, cloud, lightning, note, bug, snake,
// heart). Each is a white mask (some with a dark outline) that images and
// particles tint with their colour.
//
// Sprites with a border are nine-sliced: their corners keep their size when
// the sprite is stretched over a larger rectangle.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Pixels.h"

namespace eng {

struct Sprite {
  std::string name;
  glm::vec2 uvMin{0.0f};   ///< texture coordinates of the bottom-left corner
  glm::vec2 uvMax{1.0f};   ///< texture coordinates of the top-right corner
  glm::vec2 size{0.0f};    ///< pixels in the atlas
  glm::vec4 border{0.0f};  ///< nine-slice border in pixels: left, bottom, right, top
  bool sliced() const { return border != glm::vec4(0.0f); }
};

class SpriteAtlas {
 public:
  /// Draws every built-in sprite (CPU only; the renderer uploads the image).
  /// Parts of a shape far from its edges are filled a block at a time.
  static SpriteAtlas BuildDefault();
  /// The same, every pixel worked out on its own: what BuildDefault fills a
  /// block at a time must come out the same (the tests compare the two).
  static SpriteAtlas BuildDefaultPixelByPixel();

  const Sprite* Find(const std::string& name) const;
  /// The plain white sprite (for rectangles without a sprite).
  const Sprite& white() const { return sprites_.front(); }
  const std::vector<Sprite>& sprites() const { return sprites_; }
  /// Rows top first; texture coordinate v = 0 is the top row.
  const RgbaImage& image() const { return image_; }

 private:
  static SpriteAtlas Draw(bool byBlocks);

  std::vector<Sprite> sprites_;
  RgbaImage image_;
};

}  // namespace eng
