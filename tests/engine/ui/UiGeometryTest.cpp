/*
 * Checks the quads that UI images are drawn with, the sprite atlas they sample, and the window
 * size picked for a display. A Fill passes through Quads into an Image and on to ImageQuads; Area
 * and Bounds measure the resulting shape, and UvOfWhole tells which texture coordinate the
 * unfilled image has at a point, so that a cut image can be compared with it. The tests share one
 * atlas, built on first use. Positions have y going up while v grows downwards in the atlas, so a
 * sprite's uvMin.y is its larger v.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Window.h"
#include "engine/render/Sprites.h"
#include "engine/ui/UiGeometry.h"

namespace {

using eng::Image;
using eng::Rect;
using eng::UiQuad;

float Area(const std::vector<UiQuad>& quads) {
  float a = 0;
  for (const UiQuad& q : quads)  // two triangles, signs ignored
    for (int t = 0; t < 2; ++t) {
      // The quad is a fan from corner 0: triangles 0, 1, 2 and 0, 2, 3. A quad with two equal
      // corners still measures right, since the flat triangle adds nothing.
      glm::vec2 p0 = q.pos[0], p1 = q.pos[1 + t], p2 = q.pos[2 + t];
      a += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
    }
  return a;
}

Rect Bounds(const std::vector<UiQuad>& quads) {
  // Inside out, so the first point sets both corners; without quads it comes back unchanged, which
  // the row with amount 0 relies on.
  Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const UiQuad& q : quads)
    for (const glm::vec2& p : q.pos) {
      r.min = glm::min(r.min, p);
      r.max = glm::max(r.max, p);
    }
  return r;
}

const eng::SpriteAtlas& Atlas() {
  // Built once and kept until the program ends, so sprite references taken from it stay good in
  // each test.
  static eng::SpriteAtlas atlas = eng::SpriteAtlas::BuildDefault();
  return atlas;
}

std::vector<UiQuad> Quads(const Image& image, const Rect& rect, const eng::Sprite& sprite) {
  std::vector<UiQuad> out;
  eng::ImageQuads(image, rect, sprite, out);
  return out;
}

// The fill settings of an Image in one value, so that a table row can hold them. The defaults
// describe an image shown whole.
struct Fill {
  bool filled = false;
  Image::FillMethod method = Image::FillMethod::Horizontal;
  float amount = 1;
  int origin = 0;
  bool clockwise = true;
};
constexpr Fill kWhole;
constexpr Fill Filled(Image::FillMethod method, float amount, int origin = 0,
                      bool clockwise = true) {
  return {true, method, amount, origin, clockwise};
}

// Copies the settings into a fresh Image, so nothing carries over from one row to the next.
std::vector<UiQuad> Quads(const Fill& f, const Rect& rect, const eng::Sprite& sprite) {
  Image img;
  img.filled = f.filled;
  img.fillMethod = f.method;
  img.fillAmount = f.amount;
  img.fillOrigin = f.origin;
  img.fillClockwise = f.clockwise;
  return Quads(img, rect, sprite);
}

TEST(UiGeometryTest, FillsCoverTheirShareOfTheRectangleFromTheirOrigin) {
  const Rect rect{{10, 20}, {410, 120}};  // 400 x 100
  using M = Image::FillMethod;
  struct Case {
    const char* sprite;
    Fill fill;
    // Amount times the 40000 of the whole rectangle. Radial shares hold too although it is not
    // square: a quarter from the bottom, clockwise, is the lower left 200 x 50, which is 10000.
    float area;
    Rect bounds;
  } cases[] = {
      {"", kWhole, 40000, rect},
      {"", Filled(M::Horizontal, 0.5f), 20000, {{10, 20}, {210, 120}}},
      {"", Filled(M::Horizontal, 0.25f, 1), 10000, {{310, 20}, {410, 120}}},
      {"", Filled(M::Vertical, 0.25f), 10000, {{10, 20}, {410, 45}}},
      {"", Filled(M::Vertical, 0.25f, 1), 10000, {{10, 95}, {410, 120}}},
      {"", Filled(M::Radial360, 0.25f), 10000, {{10, 20}, {210, 70}}},
      {"", Filled(M::Radial360, 0.75f, 2, false), 30000, rect},
      {"", Filled(M::Horizontal, 0.0f), 0, {glm::vec2(1e9f), glm::vec2(-1e9f)}},
      // Sliced sprites: the same share, cut through their slices.
      {"bar", kWhole, 40000, rect},
      {"bar", Filled(M::Horizontal, 0.3f), 12000, {{10, 20}, {130, 120}}},
      {"bar", Filled(M::Horizontal, 0.02f), 800, {{10, 20}, {18, 120}}},
      {"bar", Filled(M::Horizontal, 0.3f, 1), 12000, {{290, 20}, {410, 120}}},
      {"rounded", Filled(M::Vertical, 0.9f), 36000, {{10, 20}, {410, 110}}},
      {"rounded", Filled(M::Radial360, 0.5f, 1), 20000, {{10, 20}, {410, 70}}},
  };
  for (const Case& c : cases) {
    // A row without a sprite name takes the atlas's white sprite.
    const eng::Sprite& s = *c.sprite ? *Atlas().Find(c.sprite) : Atlas().white();
    const auto quads = Quads(c.fill, rect, s);
    const std::string what =
        std::string(c.sprite) + " method " + std::to_string(static_cast<int>(c.fill.method)) +
        " origin " + std::to_string(c.fill.origin) + " amount " + std::to_string(c.fill.amount);
    // Slices that overlapped or left a gap would change the sum even where the bounds are right.
    EXPECT_NEAR(Area(quads), c.area, 1.0) << what;
    const Rect b = Bounds(quads);
    EXPECT_NEAR(b.min.x, c.bounds.min.x, 1e-2) << what;
    EXPECT_NEAR(b.min.y, c.bounds.min.y, 1e-2) << what;
    EXPECT_NEAR(b.max.x, c.bounds.max.x, 1e-2) << what;
    EXPECT_NEAR(b.max.y, c.bounds.max.y, 1e-2) << what;
  }
}

// The texture coordinate the whole image shows at `p`: interpolated in the
// triangle of its quads that holds `p`.
bool UvOfWhole(const std::vector<UiQuad>& whole, glm::vec2 p, glm::vec2& uv) {
  for (const UiQuad& q : whole)
    for (int t = 0; t < 2; ++t) {
      const glm::vec2 a = q.pos[0], b = q.pos[1 + t], c = q.pos[2 + t];
      // Twice the signed area of the triangle. One that is nearly flat is skipped, since the
      // weights divide by it.
      const float d = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
      if (std::abs(d) < 1e-6f) continue;
      // Weights of corners b and c at `p`, and a gets the rest. At p = b this gives wb = 1 and wc
      // = 0; inside the triangle none of the three is negative.
      const float wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / d;
      const float wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / d;
      // Slack for points on an edge: corners of a cut often lie exactly on the border between two
      // slices, where rounding could put them outside both.
      const float e = 1e-4f;
      if (wb < -e || wc < -e || wb + wc > 1 + e) continue;
      uv = q.uv[0] * (1 - wb - wc) + q.uv[1 + t] * wb + q.uv[2 + t] * wc;
      return true;
    }
  // `p` lies in no triangle, and `uv` was not written.
  return false;
}

TEST(UiGeometryTest, AFillCutsThePictureWithoutSquashingIt) {
  const Rect rect{{0, 0}, {300, 90}};
  using M = Image::FillMethod;
  for (const char* name : {"white", "bar", "rounded"}) {
    const eng::Sprite& s = *Atlas().Find(name);
    const std::vector<UiQuad> whole = Quads(kWhole, rect, s);
    // One fill of each method, with amounts that cut at uneven places and with different origins.
    for (const Fill& fill : {Filled(M::Horizontal, 0.37f), Filled(M::Vertical, 0.8f, 1),
                             Filled(M::Radial360, 0.6f, 3, false)}) {
      for (const UiQuad& q : Quads(fill, rect, s))
        for (int i = 0; i < 4; ++i) {
          glm::vec2 want;
          // Also proves that the cut stays within the whole image. It stops the test on failure,
          // because `want` would have no value to compare.
          ASSERT_TRUE(UvOfWhole(whole, q.pos[i], want)) << name;
          EXPECT_NEAR(q.uv[i].x, want.x, 1e-4) << name << " at " << q.pos[i].x << "," << q.pos[i].y;
          EXPECT_NEAR(q.uv[i].y, want.y, 1e-4) << name << " at " << q.pos[i].x << "," << q.pos[i].y;
        }
    }
  }
}

TEST(UiGeometryTest, SlicedSpritesKeepTheirCornersWhenStretched) {
  const eng::Sprite& s = *Atlas().Find("rounded");
  // The corner checks below use the sprite's border, so a sprite without slices ends the test
  // here.
  ASSERT_TRUE(s.sliced());
  auto quads = Quads(kWhole, {{0, 0}, {600, 200}}, s);
  EXPECT_NEAR(Area(quads), 600 * 200, 1);
  // Every point of the bottom-left corner slice shows the sprite's own corner
  // pixels, one texel a pixel.
  const glm::vec2 uvPerPixel = (s.uvMax - s.uvMin) / s.size;
  // Counted so that the loop cannot pass by finding no vertex in the corner.
  int cornerVertices = 0;
  for (const UiQuad& q : quads)
    for (int i = 0; i < 4; ++i)
      if (q.pos[i].x <= s.border.x + 1e-3f && q.pos[i].y <= s.border.y + 1e-3f) {
        ++cornerVertices;
        EXPECT_NEAR(q.uv[i].x, s.uvMin.x + q.pos[i].x * uvPerPixel.x, 1e-5);
        // The step in v is negative, because uvMin.y is larger than uvMax.y, so going up in the
        // rectangle goes up in the picture.
        EXPECT_NEAR(q.uv[i].y, s.uvMin.y + q.pos[i].y * uvPerPixel.y, 1e-5);
      }
  EXPECT_GT(cornerVertices, 0);
  // Too small for the borders: they shrink together and still cover the rectangle.
  auto small = Quads(kWhole, {{0, 0}, {30, 20}}, s);
  // 30 * 20 = 600. Borders kept at full size would overlap or stick out, which this sum and the
  // bounds below would show.
  EXPECT_NEAR(Area(small), 600, 0.5);
  const Rect b = Bounds(small);
  EXPECT_GE(b.min.x, 0);
  EXPECT_GE(b.min.y, 0);
  EXPECT_LE(b.max.x, 30);
  EXPECT_LE(b.max.y, 20);
  EXPECT_TRUE(Quads(kWhole, {{0, 0}, {0, 20}}, s).empty()) << "a rectangle of no width";
}

TEST(UiGeometryTest, KeepingTheAspectFitsTheSpriteAndSplitsTheRoomByThePivot) {
  struct Case {
    Rect rect;
    // The sprite is scaled by the smaller of the two side ratios, and the pivot gives the share of
    // the spare room that goes to the left or below. 128 x 64 in 100 x 300 becomes 100 x 50 and
    // leaves 250; 0.9 of that is 225, so the bottom is 10 + 225 = 235. A sprite of no size leaves
    // the rectangle as it is.
    glm::vec2 sprite, pivot;
    Rect want;
  } cases[] = {
      {{{0, 0}, {200, 100}}, {64, 64}, {0.5f, 0.5f}, {{50, 0}, {150, 100}}},
      {{{0, 0}, {200, 100}}, {64, 64}, {0, 0}, {{0, 0}, {100, 100}}},
      {{{0, 0}, {200, 100}}, {64, 64}, {1, 0.3f}, {{100, 0}, {200, 100}}},
      {{{10, 10}, {110, 310}}, {128, 64}, {0.5f, 0.9f}, {{10, 235}, {110, 285}}},
      {{{0, 0}, {100, 50}}, {200, 100}, {0.5f, 0.5f}, {{0, 0}, {100, 50}}},
      {{{0, 0}, {100, 50}}, {0, 0}, {0.5f, 0.5f}, {{0, 0}, {100, 50}}},
  };
  for (const Case& c : cases) {
    const Rect got = eng::FitPreservingAspect(c.rect, c.sprite, c.pivot);
    EXPECT_NEAR(got.min.x, c.want.min.x, 1e-3);
    EXPECT_NEAR(got.min.y, c.want.min.y, 1e-3);
    EXPECT_NEAR(got.max.x, c.want.max.x, 1e-3);
    EXPECT_NEAR(got.max.y, c.want.max.y, 1e-3);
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
    // The cell in whole pixels, from texture coordinates in 0 to 1. The smaller and larger values
    // are sorted out first because v runs from bottom to top; x1 and y1 are one past the cell.
    int x0 = static_cast<int>(std::lround(std::min(s.uvMin.x, s.uvMax.x) * img.width));
    int x1 = static_cast<int>(std::lround(std::max(s.uvMin.x, s.uvMax.x) * img.width));
    int y0 = static_cast<int>(std::lround(std::min(s.uvMin.y, s.uvMax.y) * img.height));
    int y1 = static_cast<int>(std::lround(std::max(s.uvMin.y, s.uvMax.y) * img.height));
    // Texture coordinates v grow downwards in the image: uvMin is the bottom.
    EXPECT_GT(s.uvMin.y, s.uvMax.y) << s.name;
    // Pixels more than half opaque, with alpha running from 0 to 255.
    int covered = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) covered += img.At(x, y).w > 128;
    float share = static_cast<float>(covered) / static_cast<float>((x1 - x0) * (y1 - y0));
    EXPECT_GT(share, 0.05f) << s.name << " is nearly empty";
    // White and the sliced sprites may fill their cell, so the upper limit is for the others.
    if (s.name != "white" && !s.sliced()) {
      EXPECT_LT(share, 0.9f) << s.name << " fills its whole cell";
    }
    // Nothing spills past the cell's edge into the gap between cells (the
    // plain white one is sampled a little inside its painted square).
    if (s.name == "white") continue;
    // Rows y0 - 2 and y1 + 1 are each the second row outside the cell, as y1 itself is already
    // outside. The range reaches two pixels past both sides, which takes in the corners.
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
  // uvMax.y is the top of the picture and so the smaller row; the loop below would not run with
  // the two swapped.
  int hy0 = static_cast<int>(hand.uvMax.y * img.height),
      hy1 = static_cast<int>(hand.uvMin.y * img.height);
  for (int y = hy0; y < hy1; ++y)
    for (int x = hx0; x < hx1; ++x) dark += img.At(x, y).w > 200 && img.At(x, y).x < 80;
  // Counts nearly opaque pixels whose red is below 80, so a few stray ones are not enough for an
  // outline.
  EXPECT_GT(dark, 200);
}

TEST(WindowTest, FitsThePortraitDesignToTheDisplay) {
  struct Case {
    // The expected sizes are 9k x 16k with a whole k, limited by height or width. 1080 * 0.75 / 16
    // is 50.6, so k = 50 and 450 x 800; on 400 x 1000 the width decides, 400 / 9 = 44.4, so 396 x
    // 704. The 3840 x 2160 row stops at 720 x 1280.
    glm::ivec2 usable, expect;
  } cases[] = {{{1920, 1080}, {450, 800}}, {{2560, 1440}, {603, 1072}}, {{3840, 2160}, {720, 1280}},
               {{1366, 768}, {324, 576}},  {{800, 1280}, {540, 960}},   {{400, 1000}, {396, 704}}};
  for (const Case& c : cases) {
    glm::ivec2 got = eng::Window::FitToDisplay(c.usable);
    EXPECT_EQ(got, c.expect) << c.usable.x << "x" << c.usable.y;
    // Exactly 9 to 16 in integers, with no rounding allowed.
    EXPECT_EQ(got.x * 16, got.y * 9);
    EXPECT_LE(got.x, c.usable.x);
    EXPECT_LE(got.y, c.usable.y);
  }
}

}  // namespace
