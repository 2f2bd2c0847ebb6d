/*
 * Paints a level into a pixel image without a display. The constructor finds the z range to show,
 * where the scale changes and how many columns that takes, then sizes the image and calls Draw, so
 * those values must be set before anything is drawn. Along turns z into a running pixel length and
 * PixelOf folds that length into columns; areas, lines and markers go through one or both. Draw
 * paints from back to front, so a later layer covers an earlier one, and DrawLegend fills the
 * strip to the right of the last column.
 */
#include "app/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/ui/Font.h"

namespace {

using Color = glm::u8vec4;

constexpr int kMargin = 12;
constexpr int kGap = 16;
constexpr int kLegendWidth = 210;
// 2 * 8 units * 10 pixels gives columns 160 pixels wide.
constexpr int kColumnWidth =
    static_cast<int>(2.0f * LevelMap::kHalfWidth * LevelMap::kPixelsPerUnit);

const Color kBackground{16, 20, 28, 255};
const Color kColumn{30, 36, 48, 255};
const Color kGround{92, 98, 112, 255};
const Color kRuler{150, 156, 170, 255};
const Color kText{235, 238, 245, 255};
const Color kHazard{225, 38, 38, 255};
// The low alpha lets the track show through the swept area.
const Color kSweep{255, 70, 70, 80};
const Color kSegmentA{38, 140, 150, 255};
const Color kSegmentB{28, 108, 120, 255};
const Color kWall{205, 122, 58, 255};
const Color kEnemy{160, 70, 210, 255};
const Color kBoss{120, 20, 30, 255};
const Color kRoute{255, 255, 255, 255};
const Color kFlight{255, 170, 40, 255};
const Color kDied{255, 40, 40, 255};
const Color kWon{70, 230, 110, 255};
const Color kOutline{10, 12, 16, 255};

Color WithAlpha(Color c, std::uint8_t a) {
  c.w = a;
  return c;
}

// Drawing on the picture, blending by alpha; everything clipped to the picture.
class Canvas {
 public:
  explicit Canvas(eng::RgbaImage& image) : image_(image) {}

  // Points outside the picture are dropped here, so the shapes below need no bounds checks of
  // their own. The 127 rounds the division to nearest: red 255 at alpha 80 over 92 gives (20400 +
  // 16100 + 127) / 255 = 143. A blended pixel always ends up opaque.
  void Blend(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || c.w == 0) return;
    if (c.w == 255) {
      image_.Set(x, y, c);
      return;
    }
    const Color d = image_.At(x, y);
    auto mix = [&](std::uint8_t s, std::uint8_t t) {
      return static_cast<std::uint8_t>((s * c.w + t * (255 - c.w) + 127) / 255);
    };
    image_.Set(x, y, {mix(c.x, d.x), mix(c.y, d.y), mix(c.z, d.z), 255});
  }

  // Pixels [x0, x1) x [y0, y1).
  void Fill(int x0, int y0, int x1, int y1, Color c) {
    // The limits are clipped before looping, so a rectangle far larger than the picture costs no
    // more than the part that shows.
    for (int y = std::max(y0, 0); y < std::min(y1, image_.height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, image_.width); ++x) Blend(x, y, c);
  }

  // The corner pixels belong to two edges and would blend twice in a translucent colour; the
  // outlines passed in here are opaque.
  void Frame(int x0, int y0, int x1, int y1, Color c) {
    Fill(x0, y0, x1, y0 + 1, c);
    Fill(x0, y1 - 1, x1, y1, c);
    Fill(x0, y0, x0 + 1, y1, c);
    Fill(x1 - 1, y0, x1, y1, c);
  }

  // The limit r * r + r rounds the edge. With r = 3 it is 12, so (3, 1) at 10 is in and (3, 2) at
  // 13 is out; a limit of 9 would leave a one-pixel spike on each side.
  void Disc(glm::ivec2 at, int r, Color c) {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= r * r + r) Blend(at.x + dx, at.y + dy, c);
  }

  void Ring(glm::ivec2 at, int r, int width, Color c) {
    // Pixels at or inside this squared radius stay clear. For r = 10 and width 3 it is 49, so the
    // band covers squared distances 50 to 110.
    const int inner = (r - width) * (r - width);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int d = dx * dx + dy * dy;
        if (d <= r * r + r && d > inner) Blend(at.x + dx, at.y + dy, c);
      }
  }

  void Diamond(glm::ivec2 at, int r, Color c) {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (std::abs(dx) + std::abs(dy) <= r) Blend(at.x + dx, at.y + dy, c);
  }

  // A line `width` pixels thick; with `dash` > 0, drawn `dash` pixels on and off,
  // the dashes going on from `phase` (pixels drawn before) when a line is drawn in pieces.
  void Line(glm::vec2 a, glm::vec2 b, int width, Color c, int dash = 0, int* phase = nullptr) {
    const glm::vec2 d = b - a;
    // One step per pixel along the longer axis leaves no gaps, and the minimum of 1 keeps the
    // division below valid when both ends are the same point.
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::max(std::abs(d.x), std::abs(d.y)))));
    // An even width leans right and down: width 2 covers offsets 0 to 1, width 3 covers -1 to 1.
    const int lo = -(width - 1) / 2, hi = width / 2;
    for (int i = 0; i <= steps; ++i) {
      // With dash 4 and no phase, steps 0 to 3 are drawn, 4 to 7 skipped, and 8 starts the next
      // dash.
      if (dash > 0 && (((phase ? *phase : 0) + i) / dash) % 2 == 1) continue;
      const glm::vec2 p = a + d * (static_cast<float>(i) / static_cast<float>(steps));
      const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
      for (int oy = lo; oy <= hi; ++oy)
        for (int ox = lo; ox <= hi; ++ox) Plot(x + ox, y + oy, c);
    }
    // The phase grows by `steps`, not by the steps + 1 points visited, because the last point of
    // one piece is the first of the next.
    if (phase) *phase += steps;
    // Forgetting the pixels here lets the next line blend over this one where they cross.
    stamped_.clear();
  }

  // Text in the game's interface font, `size` pixels per em; `y` is the baseline.
  // Returns the pen position after the text.
  int Text(int x, int y, const std::string& text, float size, Color c, bool bold = false) {
    eng::FontAtlas& font = eng::FontAtlas::Shared();
    float pen = static_cast<float>(x);
    // Without a usable font the text is left out and the pen does not move, so the rest of the map
    // is still drawn.
    if (!font.ok()) return x;
    std::uint32_t previous = 0;
    for (std::uint32_t cp : eng::DecodeUtf8(text)) {
      // Kerning depends on a pair of characters, so it is skipped for the first one, while
      // `previous` is still 0.
      if (previous) pen += font.Kerning(previous, cp, bold) * size;
      const eng::Glyph& g = font.GetGlyph(cp, bold);
      if (g.visible()) Glyph(font, g, pen, static_cast<float>(y), size, c);
      pen += g.advance * size;
      previous = cp;
    }
    return static_cast<int>(std::lround(pen));
  }

 private:
  // A thick line's pixels are blended once, so a translucent line stays even.
  void Plot(int x, int y, Color c) {
    if (c.w == 255) return Blend(x, y, c);
    if (stamped_.insert({x, y}).second) Blend(x, y, c);
  }

  // One glyph, each picture pixel the mean coverage of the atlas pixels under it.
  void Glyph(const eng::FontAtlas& font, const eng::Glyph& g, float penX, float baseline,
             float size, Color c) {
    // The glyph box is in ems with y going up, while picture rows go down, so boxMax.y gives the
    // top edge.
    const float left = penX + g.boxMin.x * size, right = penX + g.boxMax.x * size;
    const float top = baseline - g.boxMax.y * size, bottom = baseline - g.boxMin.y * size;
    const glm::vec2 atlasSize(g.atlasMax - g.atlasMin);
    const std::vector<std::uint8_t>& cover = font.pixels();
    const int stride = font.size().x;
    for (int py = static_cast<int>(std::floor(top)); py < static_cast<int>(std::ceil(bottom)); ++py)
      for (int px = static_cast<int>(std::floor(left)); px < static_cast<int>(std::ceil(right));
           ++px) {
        // The pixel's left and right edges are carried into atlas pixels, and its top and bottom
        // edges likewise below. When the text is smaller than the atlas glyph, one picture pixel
        // spans several atlas pixels.
        const float u0 = (static_cast<float>(px) - left) / (right - left) * atlasSize.x;
        const float u1 = (static_cast<float>(px + 1) - left) / (right - left) * atlasSize.x;
        const float v0 = (static_cast<float>(py) - top) / (bottom - top) * atlasSize.y;
        const float v1 = (static_cast<float>(py + 1) - top) / (bottom - top) * atlasSize.y;
        int sum = 0, n = 0;
        // The range is clamped to this glyph's own rectangle, so neighbours in the atlas cannot
        // bleed into its edges.
        for (int v = std::max(0, static_cast<int>(std::floor(v0)));
             v < std::min(static_cast<int>(atlasSize.y), static_cast<int>(std::ceil(v1))); ++v)
          for (int u = std::max(0, static_cast<int>(std::floor(u0)));
               u < std::min(static_cast<int>(atlasSize.x), static_cast<int>(std::ceil(u1))); ++u) {
            sum += cover[static_cast<std::size_t>(g.atlasMin.y + v) * stride + g.atlasMin.x + u];
            ++n;
          }
        // A picture pixel at the rim may cover no atlas pixel; skipping it also avoids dividing by
        // zero.
        if (n == 0) continue;
        // Mean coverage scales the text's own alpha: four atlas pixels summing to 510 under alpha
        // 255 give 255 * 510 / 1020 = 127.
        Blend(px, py, WithAlpha(c, static_cast<std::uint8_t>(c.w * sum / (255 * n))));
      }
  }

  eng::RgbaImage& image_;
  // Pixels already blended by the current translucent line; Line empties it when done.
  std::set<std::pair<int, int>> stamped_;
};

std::string Multiplier(float m) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "x%.1f", static_cast<double>(m));
  return buf;
}

}  // namespace

glm::u8vec4 LevelMap::ElementColor(PowerType power) {
  switch (power) {
    case PowerType::Fire:
      return {0xff, 0x7a, 0x1a, 255};
    case PowerType::Water:
      return {0x3a, 0x9b, 0xff, 255};
    case PowerType::Rock:
      return {0x8b, 0x6b, 0x4a, 255};
    case PowerType::Wind:
      return {0xbf, 0xf3, 0xff, 255};
    case PowerType::Cloud:
      return {0xf2, 0xf5, 0xfa, 255};
    case PowerType::Lightning:
      return {0xff, 0xf0, 0x4a, 255};
    case PowerType::Note:
      return {0xc8, 0x6b, 0xff, 255};
    case PowerType::Bug:
      return {0x9e, 0xd6, 0x3a, 255};
    case PowerType::Snake:
      return {0x1f, 0xa8, 0x62, 255};
    case PowerType::Heart:
      return {0xff, 0x3d, 0x72, 255};
  }
  // Reached only by a value outside the listed elements, which is then drawn white.
  return {255, 255, 255, 255};
}

LevelMap::LevelMap(LevelMapData data) : data_(std::move(data)) {
  // From a little behind the runner to a little past the farthest thing drawn.
  zStart_ = data_.runnerStart.y - 6.0f;
  // Even a level with nothing in it gets 10 units ahead of the runner, which with the margins at
  // both ends makes a range of at least 20 units.
  float last = data_.runnerStart.y + 10.0f;
  auto reach = [&](float z) { last = std::max(last, z); };
  for (const auto& a : data_.ground) reach(a.max.y);
  for (const auto& s : data_.segments) reach(s.area.max.y);
  for (const auto& w : data_.walls) reach(w.max.y);
  for (const auto& p : data_.powerUps) reach(p.area.max.y);
  for (const auto& p : data_.portals) reach(p.area.max.y);
  for (const auto& h : data_.hazards) reach(h.at.max.y);
  for (const auto& p : data_.route) reach(p.y);
  for (const auto& p : data_.flight) reach(p.y);
  if (data_.hasEnemy) reach(data_.enemy.y);
  zEnd_ = last + 4.0f;
  // Full scale goes on for 12 units past the fight position. Without both a gate and segments the
  // break sits at the end, so nothing is squeezed.
  zBreak_ = data_.hasGate && !data_.segments.empty() ? data_.fightZ + 12.0f : zEnd_;
  const float length = Along(zEnd_);
  // From z = -6 with the break at 200 and the end at 400, the length is (206 + 200 * 0.25) * 10 =
  // 2560 pixels, which needs 3 columns of 1000.
  columns_ = std::max(1, static_cast<int>(std::ceil(length / kColumnHeight)));
  // Three columns give a width of 12 + 3 * 176 + 210 = 750 pixels.
  image_ = eng::RgbaImage(kMargin + columns_ * (kColumnWidth + kGap) + kLegendWidth,
                          2 * kMargin + kColumnHeight + 20);
  Draw();
}

// Grows steadily with z, so the ends of an area keep their order across the break. A z before
// zStart_ gives a negative length, which callers have to clamp or clip.
float LevelMap::Along(float z) const {
  const float full = std::min(z, zBreak_) - zStart_;
  const float squeezed = std::max(0.0f, z - zBreak_) * kPlatformScale;
  return (full + squeezed) * kPixelsPerUnit;
}

glm::ivec2 LevelMap::PixelOf(glm::vec2 g) const {
  // Anything behind the start is pinned to the bottom of the first column.
  const float a = std::max(0.0f, Along(g.y));
  // The upper limit matters when the length is an exact multiple of the column height: 2000 pixels
  // make 2 columns, and the end point would otherwise fall into a third.
  const int column = std::min(columns_ - 1, static_cast<int>(a / kColumnHeight));
  const float within = a - static_cast<float>(column * kColumnHeight);
  const int left = kMargin + column * (kColumnWidth + kGap);
  // A length of 1234 is column 1 with 234 left over, so x = 0 lands at 12 + 176 + 80 = 268 and y
  // at 12 + 1000 - 1 - 234 = 777. The x is not clamped, so a point beyond kHalfWidth falls outside
  // its column.
  return {left + static_cast<int>(std::floor((g.x + kHalfWidth) * kPixelsPerUnit)),
          kMargin + kColumnHeight - 1 - static_cast<int>(std::floor(within))};
}

void LevelMap::Draw() {
  Canvas canvas(image_);
  canvas.Fill(0, 0, image_.width, image_.height, kBackground);

  // An area of the ground plane, split over the columns it spans.
  auto areaOn = [&](Canvas& on, const LevelMapData::Area& a, Color c, Color outline) {
    const float a0 = Along(a.min.y), a1 = Along(a.max.y);
    const int x0f = static_cast<int>(std::floor((a.min.x + kHalfWidth) * kPixelsPerUnit));
    const int x1f = static_cast<int>(std::ceil((a.max.x + kHalfWidth) * kPixelsPerUnit));
    // Clamping keeps wide ground out of the gaps between columns; an area wholly to one side
    // shrinks to nothing and is dropped.
    const int x0 = std::clamp(x0f, 0, kColumnWidth), x1 = std::clamp(x1f, 0, kColumnWidth);
    if (x1 <= x0) return;
    for (int column = 0; column < columns_; ++column) {
      const float lo = std::max(a0, static_cast<float>(column * kColumnHeight));
      const float hi = std::min(a1, static_cast<float>((column + 1) * kColumnHeight));
      // An area without length is still drawn, in one column only: at exactly 1000 it fails the
      // strict test for column 0 and passes it for column 1.
      if (hi <= lo && !(a0 == a1 && lo == hi && lo < (column + 1) * kColumnHeight)) continue;
      const int left = kMargin + column * (kColumnWidth + kGap);
      const int bottom = kMargin + kColumnHeight;
      // An area from 995 to 1010 fills rows 12 to 16 at the top of the first column and rows 1002
      // to 1011 at the bottom of the second.
      const int y0 = bottom - static_cast<int>(std::ceil(hi - column * kColumnHeight));
      // Every piece is at least one row high, or a short area could vanish.
      const int y1 =
          std::max(y0 + 1, bottom - static_cast<int>(std::floor(lo - column * kColumnHeight)));
      on.Fill(left + x0, y0, left + x1, y1, c);
      if (outline.w) on.Frame(left + x0, y0, left + x1, y1, outline);
    }
  };
  auto area = [&](const LevelMapData::Area& a, Color c, Color outline = Color{0, 0, 0, 0}) {
    areaOn(canvas, a, c, outline);
  };
  auto column = [&](glm::ivec2 p) { return (p.x - kMargin) / (kColumnWidth + kGap); };
  auto line = [&](glm::vec2 a, glm::vec2 b, int width, Color c, int dash = 0,
                  int* phase = nullptr) {
    const glm::ivec2 pa = PixelOf(a), pb = PixelOf(b);
    if (column(pa) != column(pb)) return;  // the line goes on in the next column
    // PixelOf returns whole pixels; the added half aims at their centres, so a small rounding
    // error cannot push the floor in Line to the neighbouring pixel.
    canvas.Line(glm::vec2(pa) + 0.5f, glm::vec2(pb) + 0.5f, width, c, dash, phase);
  };
  auto polyline = [&](const std::vector<glm::vec2>& points, int width, Color c, int dash = 0) {
    // One phase shared by all pieces keeps the dashes even along a path of very short steps, where
    // each piece alone would be shorter than a dash.
    int phase = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
      line(points[i - 1], points[i], width, c, dash, &phase);
  };

  for (int c = 0; c < columns_; ++c) {
    const int left = kMargin + c * (kColumnWidth + kGap);
    canvas.Fill(left, kMargin, left + kColumnWidth, kMargin + kColumnHeight, kColumn);
  }
  for (const auto& g : data_.ground) area(g, kGround);

  // A ruler every 20 units along the run, then the platform's break.
  for (float z = std::ceil(zStart_ / 20.0f) * 20.0f; z < zBreak_; z += 20.0f) {
    // Marks fall on multiples of 20: a start at -6 gives 0 first, a start at -26 gives -20. They
    // end at the break, beyond which the spacing would no longer match.
    const glm::ivec2 p = PixelOf({-kHalfWidth, z});
    canvas.Fill(p.x, p.y, p.x + 6, p.y + 1, kRuler);
    canvas.Text(p.x + 1, p.y - 2, std::to_string(static_cast<int>(z)), 9.0f, kRuler);
  }
  if (data_.hasGate && !data_.segments.empty() && zBreak_ < zEnd_) {
    const glm::ivec2 p = PixelOf({-kHalfWidth, zBreak_});
    for (int x = 0; x < kColumnWidth; x += 8)
      canvas.Fill(p.x + x, p.y, p.x + x + 4, p.y + 1, kText);
    canvas.Text(p.x + 2, p.y - 3, "platform at 1/4 length", 9.0f, kText);
  }

  for (std::size_t i = 0; i < data_.segments.size(); ++i) {
    const auto& s = data_.segments[i];
    // Two alternating shades keep neighbouring segments apart.
    area(s.area, i % 2 ? kSegmentB : kSegmentA);
    const glm::ivec2 p = PixelOf({s.area.max.x, (s.area.min.y + s.area.max.y) * 0.5f});
    canvas.Text(p.x + 3, p.y + 4, Multiplier(s.multiplier), 10.0f, kText);
  }
  if (data_.hasGate) {
    // A chequered finish line across the gate.
    const auto& g = data_.gate;
    const float cell = 0.5f;
    int row = 0;
    for (float z = g.min.y; z < g.max.y; z += cell, ++row) {
      // Each row starts its count at its own number, which shifts the colours by one cell and
      // makes the chequer; the cells at the far edges are cut to the gate's size.
      int n = row;
      for (float x = g.min.x; x < g.max.x; x += cell, ++n)
        area({{x, z}, {std::min(x + cell, g.max.x), std::min(z + cell, g.max.y)}},
             n % 2 ? Color{20, 20, 20, 255} : Color{245, 245, 245, 255});
    }
  }
  for (const auto& w : data_.walls) {
    LevelMapData::Area a = w;  // a wall is thin: at least a few pixels on the squeezed platform
    const float z = (a.min.y + a.max.y) * 0.5f;
    // At least 2.4 units deep, which is 24 pixels at full scale and 6 on the squeezed part.
    a.min.y = std::min(a.min.y, z - 1.2f);
    a.max.y = std::max(a.max.y, z + 1.2f);
    area(a, kWall, kOutline);
  }

  // Hazards: where they sweep, then where they stand.
  {
    // The sweep is a pile of overlapping areas, one for each recorded frame. Blending them
    // directly would build up to solid red, so they are first merged into a mask and each covered
    // pixel is tinted once.
    eng::RgbaImage mask(image_.width, image_.height);
    Canvas marks(mask);
    const Color on{255, 255, 255, 255};
    for (const auto& h : data_.hazards)
      for (const auto& a : h.sweep) areaOn(marks, a, on, Color{0, 0, 0, 0});
    for (int y = 0; y < image_.height; ++y)
      for (int x = 0; x < image_.width; ++x)
        if (mask.At(x, y).w) canvas.Blend(x, y, kSweep);
  }
  for (const auto& h : data_.hazards) area(h.at, kHazard, kOutline);

  for (const auto& d : data_.demons) {
    const Color c = ElementColor(d.power);
    // Equal ends mean a demon that stands still, which gets no patrol line.
    if (d.from != d.to) line(d.from, d.to, 2, WithAlpha(c, 200), 4);
    // A larger dark shape under a smaller coloured one leaves a rim; the power-ups and the enemy
    // are outlined in the same way.
    canvas.Diamond(PixelOf(d.from), 8, kOutline);
    canvas.Diamond(PixelOf(d.from), 6, c);
  }
  for (const auto& p : data_.portals) {
    LevelMapData::Area a = p.area;  // a thin gate still shows
    const float z = (a.min.y + a.max.y) * 0.5f;
    // At least 0.6 units deep, which is 6 pixels at full scale.
    a.min.y = std::min(a.min.y, z - 0.3f);
    a.max.y = std::max(a.max.y, z + 0.3f);
    area(a, ElementColor(p.power), Color{255, 255, 255, 255});
  }
  for (const auto& p : data_.powerUps) {
    const glm::vec2 centre = (p.area.min + p.area.max) * 0.5f;
    // The radius comes from the width alone, since x is never squeezed: 1.2 units across gives 6
    // pixels, and tiny ones still get 3.
    const int r = std::max(
        3, static_cast<int>(std::lround((p.area.max.x - p.area.min.x) * 0.5f * kPixelsPerUnit)));
    canvas.Disc(PixelOf(centre), r + 1, kOutline);
    canvas.Disc(PixelOf(centre), r, ElementColor(p.power));
  }
  if (data_.hasEnemy) {
    const glm::ivec2 e = PixelOf(data_.enemy);
    canvas.Disc(e, 11, kOutline);
    canvas.Disc(e, 9, data_.bossLevel ? kBoss : kEnemy);
    canvas.Text(e.x + 13, e.y + 4, data_.bossLevel ? "boss" : "enemy", 11.0f, kText, true);
  }

  // The runner's start, and the bot's run over everything.
  {
    const glm::ivec2 s = PixelOf(data_.runnerStart);
    // Two strokes meeting at the top form an arrowhead pointing up the picture, the way the run
    // goes.
    canvas.Line(glm::vec2(s) + glm::vec2(-6, 5), glm::vec2(s) + glm::vec2(0, -7), 2, kRoute);
    canvas.Line(glm::vec2(s) + glm::vec2(6, 5), glm::vec2(s) + glm::vec2(0, -7), 2, kRoute);
  }
  polyline(data_.flight, 2, kFlight, 5);
  polyline(data_.route, 2, kRoute);
  if (!data_.route.empty()) {
    // The route's last point is where the runner was last recorded, so the outcome mark goes
    // there. An unfinished run gets no mark.
    const glm::ivec2 end = PixelOf(data_.route.back());
    if (data_.outcome == LevelMapData::Outcome::Died) {
      canvas.Line(glm::vec2(end) + glm::vec2(-8, -8), glm::vec2(end) + glm::vec2(8, 8), 3, kDied);
      canvas.Line(glm::vec2(end) + glm::vec2(-8, 8), glm::vec2(end) + glm::vec2(8, -8), 3, kDied);
    } else if (data_.outcome == LevelMapData::Outcome::Won) {
      canvas.Ring(end, 10, 3, kWon);
    }
  }
  DrawLegend(kMargin + columns_ * (kColumnWidth + kGap));
}

void LevelMap::DrawLegend(int left) {
  Canvas canvas(image_);
  // `y` is the baseline of the next text and only moves down, so the order of the calls below is
  // the order on the picture.
  int y = kMargin + 34;
  canvas.Text(left + 4, y, "LEVEL " + std::to_string(data_.level), 30.0f, kText, true);
  y += 20;
  if (data_.bossLevel) canvas.Text(left + 4, y, "boss level", 13.0f, kText);
  y += 26;

  auto entry = [&](const std::string& label, auto swatch) {
    // The swatch is centred 4 pixels above the baseline, level with the middle of the letters.
    swatch(glm::ivec2(left + 14, y - 4));
    canvas.Text(left + 32, y, label, 12.0f, kText);
    y += 20;
  };
  auto box = [&](Color c, Color outline = Color{0, 0, 0, 0}) {
    // The colours are captured by value because they are parameters of `box`, gone by the time
    // `entry` calls the swatch.
    return [&canvas, c, outline](glm::ivec2 p) {
      canvas.Fill(p.x - 8, p.y - 6, p.x + 8, p.y + 6, c);
      if (outline.w) canvas.Frame(p.x - 8, p.y - 6, p.x + 8, p.y + 6, outline);
    };
  };
  entry("track", box(kGround));
  if (!data_.powerUps.empty())
    entry("power-up", [&](glm::ivec2 p) {
      canvas.Disc(p, 7, kOutline);
      // The element colours used for power-up, portal and demon swatches are only samples; the
      // list of elements further down tells the colours apart.
      canvas.Disc(p, 6, ElementColor(PowerType::Water));
    });
  if (!data_.portals.empty())
    entry("portal", box(ElementColor(PowerType::Fire), Color{255, 255, 255, 255}));
  if (!data_.demons.empty())
    entry("swamp demon, patrol", [&](glm::ivec2 p) {
      canvas.Line(glm::vec2(p) + glm::vec2(-10, 0), glm::vec2(p) + glm::vec2(10, 0), 2,
                  WithAlpha(ElementColor(PowerType::Bug), 200), 4);
      canvas.Diamond(p, 7, kOutline);
      canvas.Diamond(p, 5, ElementColor(PowerType::Bug));
    });
  if (!data_.hazards.empty()) {
    entry("hazard", box(kHazard, kOutline));
    entry("hazard's sweep", box(kSweep));
  }
  if (data_.hasGate)
    entry("finish gate", [&](glm::ivec2 p) {
      // Four by three cells of 4 pixels fill the same 16 by 12 area as a plain box.
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
          canvas.Fill(p.x - 8 + 4 * i, p.y - 6 + 4 * j, p.x - 4 + 4 * i, p.y - 2 + 4 * j,
                      (i + j) % 2 ? Color{20, 20, 20, 255} : Color{245, 245, 245, 255});
    });
  if (!data_.segments.empty()) entry("multiplier platform", box(kSegmentA));
  if (!data_.walls.empty()) entry("wall", box(kWall, kOutline));
  if (data_.hasEnemy)
    entry(data_.bossLevel ? "boss" : "enemy", [&](glm::ivec2 p) {
      canvas.Disc(p, 8, kOutline);
      canvas.Disc(p, 6, data_.bossLevel ? kBoss : kEnemy);
    });
  entry("runner's start", [&](glm::ivec2 p) {
    canvas.Line(glm::vec2(p) + glm::vec2(-6, 5), glm::vec2(p) + glm::vec2(0, -7), 2, kRoute);
    canvas.Line(glm::vec2(p) + glm::vec2(6, 5), glm::vec2(p) + glm::vec2(0, -7), 2, kRoute);
  });
  // Both possible endings are explained whenever the bot played, whichever one happened.
  if (data_.outcome != LevelMapData::Outcome::NotPlayed) {
    entry("the bot's route", [&](glm::ivec2 p) {
      canvas.Line(glm::vec2(p) + glm::vec2(-9, 0), glm::vec2(p) + glm::vec2(9, 0), 2, kRoute);
    });
    if (!data_.flight.empty())
      entry("the enemy's flight", [&](glm::ivec2 p) {
        canvas.Line(glm::vec2(p) + glm::vec2(-9, 0), glm::vec2(p) + glm::vec2(9, 0), 2, kFlight, 5);
      });
    entry("won", [&](glm::ivec2 p) { canvas.Ring(p, 8, 3, kWon); });
    entry("died", [&](glm::ivec2 p) {
      canvas.Line(glm::vec2(p) + glm::vec2(-6, -6), glm::vec2(p) + glm::vec2(6, 6), 3, kDied);
      canvas.Line(glm::vec2(p) + glm::vec2(-6, 6), glm::vec2(p) + glm::vec2(6, -6), 3, kDied);
    });
  }

  // The elements of this level.
  std::set<int> used;
  // The set lists an element once however many things carry it, ordered by its enum value.
  for (const auto& p : data_.powerUps) used.insert(static_cast<int>(p.power));
  for (const auto& p : data_.portals) used.insert(static_cast<int>(p.power));
  for (const auto& d : data_.demons) used.insert(static_cast<int>(d.power));
  if (!used.empty()) {
    y += 10;
    canvas.Text(left + 4, y, "elements", 13.0f, kText, true);
    y += 20;
    for (int e : used) {
      const PowerType power = static_cast<PowerType>(e);
      entry(PowerTypeName(power), box(ElementColor(power)));
    }
  }

  y += 10;
  // Stays null when nobody played, and then no verdict is written.
  const char* outcome = nullptr;
  switch (data_.outcome) {
    case LevelMapData::Outcome::NotPlayed:
      break;
    case LevelMapData::Outcome::Won:
      outcome = "the bot won";
      break;
    case LevelMapData::Outcome::Died:
      outcome = "the bot died";
      break;
    case LevelMapData::Outcome::Unfinished:
      outcome = "the bot did not finish";
      break;
  }
  if (outcome) canvas.Text(left + 4, y, outcome, 13.0f, kText, true);
}
