#include <gtest/gtest.h>

#include <string>

#include "engine/render/Sprites.h"

namespace {

// The atlas fills the parts of a shape far from its edges a block at a time;
// every sprite must come out exactly as drawn one pixel at a time, the outlined
// ones (panel, hand) and the thin ones (ring, lightning) included.
TEST(SpriteAtlasTest, BlocksFarFromTheEdgesDrawTheSamePixelsAsOneAtATime) {
  const eng::SpriteAtlas blocks = eng::SpriteAtlas::BuildDefault();
  const eng::SpriteAtlas pixels = eng::SpriteAtlas::BuildDefaultPixelByPixel();
  ASSERT_EQ(blocks.image().width, pixels.image().width);
  ASSERT_EQ(blocks.image().height, pixels.image().height);
  ASSERT_EQ(blocks.sprites().size(), pixels.sprites().size());
  const eng::RgbaImage& a = blocks.image();
  const eng::RgbaImage& b = pixels.image();
  for (std::size_t i = 0; i < blocks.sprites().size(); ++i) {
    const eng::Sprite& s = blocks.sprites()[i];
    EXPECT_EQ(s.name, pixels.sprites()[i].name);
    // The sprite's cell in pixels (v runs down the image).
    const int x0 = static_cast<int>(s.uvMin.x * static_cast<float>(a.width) + 0.5f);
    const int y0 = static_cast<int>(s.uvMax.y * static_cast<float>(a.height) + 0.5f);
    const int n = static_cast<int>(s.size.x);
    int differ = 0;
    std::string first;
    for (int y = y0; y < y0 + n; ++y)
      for (int x = x0; x < x0 + n; ++x)
        if (a.At(x, y) != b.At(x, y) && differ++ == 0)
          first = " first at (" + std::to_string(x - x0) + ", " + std::to_string(y - y0) + ")";
    EXPECT_EQ(differ, 0) << s.name << ":" << first;
  }
  EXPECT_TRUE(a.pixels == b.pixels) << "pixels outside the sprites' cells differ";
}

}  // namespace
