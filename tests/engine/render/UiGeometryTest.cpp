/*
 * Checks, without drawing a frame, the quads that ImageQuads makes of an image, the sprites of the
 * default atlas and the window size chosen for a display. The geometry tests pass a rectangle and
 * a sprite to ImageQuads, then boil the quads down with Area and MaxPos or look at single corners.
 * The atlas tests read the atlas image pixel by pixel within the cells its texture coordinates
 * describe. Both kinds share one atlas, built on first use and not changed afterwards. No test
 * here needs REQUIRE_GPU().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Window.h"
#include "engine/render/Sprites.h"
#include "engine/render/UiGeometry.h"

namespace {

using eng::Image;
using eng::UiQuad;

// Each triangle's area is half the absolute cross product of two of its edges, so the winding
// doesn't matter and a collapsed triangle adds 0. Overlapping quads are counted twice, so a total
// that is too large reveals them.
float Area(const std::vector<UiQuad>& quads) {
  float a = 0;
  for (const UiQuad& q : quads)  // two triangles, signs ignored
    for (int t = 0; t < 2; ++t) {
      // The corners have to run around the quad: the triangles are corners 0, 1, 2 and 0, 2, 3.
      glm::vec2 p0 = q.pos[0], p1 = q.pos[1 + t], p2 = q.pos[2 + t];
      a += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
    }
  return a;
}

// The maximum is taken for x and y apart, so the result need not be a corner of any quad. With no
// quads it stays at -1e9, which fails any comparison with a real position.
glm::vec2 MaxPos(const std::vector<UiQuad>& quads) {
  glm::vec2 m(-1e9f);
  for (const UiQuad& q : quads)
    for (const glm::vec2& p : q.pos) m = glm::max(m, p);
  return m;
}

// Built on the first call and kept for the run, so the tests don't each paint the sprites again.
const eng::SpriteAtlas& Atlas() {
  static eng::SpriteAtlas atlas = eng::SpriteAtlas::BuildDefault();
  return atlas;
}

TEST(UiGeometryTest, FilledImagesCoverTheirShareOfTheRectangle) {
  const glm::vec4 rect(10, 20, 410, 120);  // 400 x 100
  struct Case {
    const char* sprite;
    Image::FillMethod method;
    float amount;
    // The share of 400 * 100 = 40000 that must be covered. Amounts outside 0 to 1 are held to that
    // range: 1.5 covers the full 40000 and -1 covers nothing.
    float area;
  } cases[] = {
      {"", Image::FillMethod::Horizontal, 0.5f, 20000},
      {"", Image::FillMethod::Horizontal, 0.1f, 4000},
      {"", Image::FillMethod::Vertical, 0.25f, 10000},
      {"bar", Image::FillMethod::Horizontal, 0.3f, 12000},
      {"bar", Image::FillMethod::Horizontal, 0.02f, 800},
      {"", Image::FillMethod::Radial360, 0.25f, 10000},
      {"", Image::FillMethod::Radial360, 0.5f, 20000},
      {"", Image::FillMethod::Radial360, 0.75f, 30000},
      {"", Image::FillMethod::Radial360, 1.0f, 40000},
      {"", Image::FillMethod::Horizontal, 1.5f, 40000},
      {"", Image::FillMethod::Horizontal, -1.0f, 0},
  };
  for (const Case& c : cases) {
    // Cases that name no sprite use the plain white one.
    const eng::Sprite& s = *c.sprite ? *Atlas().Find(c.sprite) : Atlas().white();
    auto quads = eng::ImageQuads(rect, s, true, c.method, c.amount);
    EXPECT_NEAR(Area(quads), c.area, 1.0)
        << c.sprite << " " << static_cast<int>(c.method) << " " << c.amount;
  }
  // Horizontal fills grow from the left, vertical from the bottom.
  EXPECT_NEAR(
      MaxPos(eng::ImageQuads(rect, Atlas().white(), true, Image::FillMethod::Horizontal, 0.5f)).x,
      210, 1e-3);
  // Half of the height of 100 above the bottom at 20 is 70, just as half of 400 from the left at
  // 10 is 210 above.
  EXPECT_NEAR(
      MaxPos(eng::ImageQuads(rect, Atlas().white(), true, Image::FillMethod::Vertical, 0.5f)).y, 70,
      1e-3);
  // Radial fills start at the top and turn clockwise: a quarter is the top-right quarter.
  auto quarter = eng::ImageQuads(rect, Atlas().white(), true, Image::FillMethod::Radial360, 0.25f);
  // (210, 70) is the rectangle's centre. The bounds here and the area of 10000 checked above
  // together leave no other shape than the top-right quarter. The small slack is for rounding.
  for (const UiQuad& q : quarter)
    for (const glm::vec2& p : q.pos) {
      EXPECT_GE(p.x, 210 - 1e-3);
      EXPECT_GE(p.y, 70 - 1e-3);
    }
  // Not filled: the whole rectangle whatever the amount says.
  EXPECT_NEAR(
      Area(eng::ImageQuads(rect, Atlas().white(), false, Image::FillMethod::Horizontal, 0.2f)),
      40000, 1);
}

TEST(UiGeometryTest, CutFillsCutTheTextureToo) {
  const eng::Sprite& s = Atlas().white();
  auto quads = eng::ImageQuads({0, 0, 100, 50}, s, true, Image::FillMethod::Horizontal, 0.5f);
  // The white sprite has no border slices, so a straight cut leaves a single quad whose corners
  // can be checked by index.
  ASSERT_EQ(quads.size(), 1u);
  // Corner 1 is the bottom right one: at half the width it has to show the middle of the sprite.
  // Were only the positions cut, the whole picture would be squeezed into the filled half.
  EXPECT_NEAR(quads[0].uv[1].x, (s.uvMin.x + s.uvMax.x) * 0.5f, 1e-6);
  EXPECT_NEAR(quads[0].uv[0].x, s.uvMin.x, 1e-6);
  EXPECT_NEAR(quads[0].uv[2].y, s.uvMax.y, 1e-6);
}

TEST(UiGeometryTest, SlicedSpritesKeepTheirCornersWhenStretched) {
  const eng::Sprite& s = *Atlas().Find("rounded");
  // The counts and corners below only make sense for a sprite with borders, so the test stops here
  // without them.
  ASSERT_TRUE(s.sliced());
  auto quads = eng::ImageQuads({0, 0, 600, 200}, s, false, Image::FillMethod::Horizontal, 1);
  // Three columns by three rows: four corners, four edges and the middle.
  ASSERT_EQ(quads.size(), 9u);
  // The bottom-left slice is the border's size in pixels and shows the sprite's corner.
  EXPECT_EQ(quads[0].pos[0], glm::vec2(0, 0));
  EXPECT_EQ(quads[0].pos[2], glm::vec2(s.border.x, s.border.y));
  EXPECT_EQ(quads[0].uv[0], s.uvMin);
  EXPECT_NEAR(Area(quads), 600 * 200, 1);
  // Too small for the borders: they shrink together and still cover the rectangle.
  auto small = eng::ImageQuads({0, 0, 30, 20}, s, false, Image::FillMethod::Horizontal, 1);
  // 30 * 20 = 600. The area alone could hide slices that cross over each other, so the corners are
  // also held within the rectangle.
  EXPECT_NEAR(Area(small), 600, 0.5);
  for (const UiQuad& q : small)
    for (const glm::vec2& p : q.pos) {
      EXPECT_GE(p.x, 0);
      EXPECT_LE(p.x, 30);
      EXPECT_GE(p.y, 0);
      EXPECT_LE(p.y, 20);
    }
}

TEST(SpriteAtlasTest, EverySpriteIsDrawnInsideItsOwnCell) {
  const eng::SpriteAtlas& atlas = Atlas();
  const char* expected[] = {"circle", "ring",  "soft",      "spark", "rounded", "bar",   "star",
                            "gear",   "hand",  "heart",     "coin",  "fire",    "water", "rock",
                            "wind",   "cloud", "lightning", "note",  "bug",     "snake"};
  for (const char* name : expected) EXPECT_NE(atlas.Find(name), nullptr) << name;
  const eng::RgbaImage& img = atlas.image();
  for (const eng::Sprite& s : atlas.sprites()) {
    // Rounded and not cut off, because a coordinate times the image size can come out slightly
    // below the whole pixel. The smaller and larger values are sorted first, as v runs the other
    // way from y.
    int x0 = static_cast<int>(std::lround(std::min(s.uvMin.x, s.uvMax.x) * img.width));
    int x1 = static_cast<int>(std::lround(std::max(s.uvMin.x, s.uvMax.x) * img.width));
    int y0 = static_cast<int>(std::lround(std::min(s.uvMin.y, s.uvMax.y) * img.height));
    int y1 = static_cast<int>(std::lround(std::max(s.uvMin.y, s.uvMax.y) * img.height));
    // Texture coordinates v grow downwards in the image: uvMin is the bottom.
    EXPECT_GT(s.uvMin.y, s.uvMax.y) << s.name;
    int covered = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) covered += img.At(x, y).w > 128;
    float share = static_cast<float>(covered) / static_cast<float>((x1 - x0) * (y1 - y0));
    EXPECT_GT(share, 0.05f) << s.name << " is nearly empty";
    // White and sliced sprites are left out because they may fill nearly all of their cell.
    if (s.name != "white" && !s.sliced()) {
      EXPECT_LT(share, 0.9f) << s.name << " fills its whole cell";
    }
    // Nothing spills past the cell's edge into the gap between cells (the
    // plain white one is sampled a little inside its painted square).
    if (s.name == "white") continue;
    // y1 is one past the last row, so y0 - 2 and y1 + 1 are each the second row beyond the cell.
    // The columns reach two pixels past both sides to take in the corners.
    for (int x = x0 - 2; x < x1 + 2; ++x) {
      EXPECT_EQ(img.At(x, y0 - 2).w, 0) << s.name;
      EXPECT_EQ(img.At(x, y1 + 1).w, 0) << s.name;
    }
  }
  // The hand has a dark outline, so it reads on light and dark backgrounds.
  const eng::Sprite& hand = *atlas.Find("hand");
  int dark = 0;
  int hx0 = static_cast<int>(hand.uvMin.x * img.width),
      hx1 = static_cast<int>(hand.uvMax.x * img.width);
  int hy0 = static_cast<int>(hand.uvMax.y * img.height),
      hy1 = static_cast<int>(hand.uvMin.y * img.height);
  // Dark means nearly opaque with little red; clear pixels are kept out by the alpha test,
  // whatever their colour is.
  for (int y = hy0; y < hy1; ++y)
    for (int x = hx0; x < hx1; ++x) dark += img.At(x, y).w > 200 && img.At(x, y).x < 80;
  EXPECT_GT(dark, 200);
}

TEST(WindowTest, FitsThePortraitDesignToTheDisplay) {
  struct Case {
    // The expected sizes are the largest whole multiple of 9 x 16 within three quarters of the
    // height, the full width and 720 x 1280. For 1080 high, 810 / 16 gives 50 steps: 450 x 800.
    // For 400 wide, 400 / 9 gives 44: 396 x 704. For 2160 high the limit of 80 steps applies.
    glm::ivec2 usable, expect;
  } cases[] = {{{1920, 1080}, {450, 800}}, {{2560, 1440}, {603, 1072}}, {{3840, 2160}, {720, 1280}},
               {{1366, 768}, {324, 576}},  {{800, 1280}, {540, 960}},   {{400, 1000}, {396, 704}}};
  for (const Case& c : cases) {
    glm::ivec2 got = eng::Window::FitToDisplay(c.usable);
    EXPECT_EQ(got, c.expect) << c.usable.x << "x" << c.usable.y;
    // Cross-multiplied to test the 9:16 shape exactly in whole numbers: 450 * 16 = 800 * 9 = 7200.
    EXPECT_EQ(got.x * 16, got.y * 9);
    EXPECT_LE(got.x, c.usable.x);
    EXPECT_LE(got.y, c.usable.y);
  }
}

}  // namespace
