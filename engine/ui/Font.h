#pragma once
// Fonts for user-interface text: DejaVu Sans (regular and bold), read with
// stb_truetype, and one glyph atlas for both.
//
// Glyphs are rasterised once, at kRasterSize pixels per em, into a
// one-channel (coverage) bitmap that the renderer uploads as a texture; text
// of any size scales these glyphs. The atlas grows (its height doubles) when
// it is full; version() changes whenever its pixels do, so the renderer knows
// to upload again. Glyph boxes are kept in atlas pixels: turn them into
// texture coordinates with the atlas size at the time of drawing.
//
// Metrics depend only on the font files, never on what was drawn before, so
// text layout is the same on every run.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct Glyph {
  float advance = 0.0f;    ///< pen advance, pixels per em
  glm::vec2 boxMin{0.0f};  ///< ink box relative to the pen on the baseline, y up, pixels per em
  glm::vec2 boxMax{0.0f};
  glm::ivec2 atlasMin{0};  ///< the glyph's pixels in the atlas (top-left origin, rows go down)
  glm::ivec2 atlasMax{0};
  bool visible() const { return atlasMax.x > atlasMin.x && atlasMax.y > atlasMin.y; }
};

struct FontMetrics {
  float ascent = 0.0f;   ///< above the baseline, per em
  float descent = 0.0f;  ///< below the baseline (negative), per em
  float lineGap = 0.0f;  ///< per em
  float lineHeight() const { return ascent - descent + lineGap; }
};

class FontAtlas {
 public:
  static constexpr float kRasterSize = 48.0f;
  static constexpr int kWidth = 1024;
  static constexpr const char* kRegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  /// The atlas every text shares (fonts read on first use).
  static FontAtlas& Shared();

  FontAtlas(const std::string& regularFile, const std::string& boldFile);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  /// False when a font file could not be read (text then has no glyphs).
  bool ok() const;

  /// Metrics at 1 pixel per em (multiply by the font size).
  FontMetrics metrics(bool bold) const;
  /// The glyph of a code point, rasterised into the atlas on first use; all
  /// measures at 1 pixel per em.
  const Glyph& GetGlyph(std::uint32_t codepoint, bool bold);
  /// Kerning between two code points, per em.
  float Kerning(std::uint32_t left, std::uint32_t right, bool bold) const;

  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  glm::ivec2 size() const { return {kWidth, height_}; }
  std::uint64_t version() const { return version_; }
  /// Rows from the top no new glyph will touch (those above the shelf being filled).
  int settledRows() const { return shelf_.y; }
  /// Rows from the top down to the bottom of the last glyph placed.
  int usedRows() const { return shelf_.y + shelfHeight_; }
  glm::vec2 ToUv(glm::ivec2 atlasPixel) const {
    return {static_cast<float>(atlasPixel.x) / kWidth,
            static_cast<float>(atlasPixel.y) / static_cast<float>(height_)};
  }

 private:
  struct Face;
  glm::ivec2 Place(glm::ivec2 size);

  std::unique_ptr<Face> faces_[2];
  std::map<std::uint32_t, Glyph> glyphs_[2];
  std::vector<std::uint8_t> pixels_;
  int height_ = 512;
  glm::ivec2 shelf_{1, 1};  // where the next glyph goes
  int shelfHeight_ = 0;
  std::uint64_t version_ = 1;
};

/// Code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(const std::string& text);

}  // namespace eng
