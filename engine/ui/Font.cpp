/*
 * Reads two font faces with stb_truetype, rasterises their glyphs on demand into one shared
 * coverage bitmap, and decodes UTF-8 into code points. GetGlyph looks in the table of the
 * requested weight; on a miss it measures the glyph, gets room from Place if there is ink, draws
 * it there, raises version_ and stores the result. Metrics and kerning read the face directly and
 * leave the atlas alone. A face that fails to load stays null, and its queries then answer with
 * zeros.
 */
#include "engine/ui/Font.h"

#include "engine/AssetFile.h"
#include "engine/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {

struct FontAtlas::Face {
  // stb's font info points into these bytes instead of copying them, so they must live as long as
  // info and stay in place. Moving the owning unique_ptr does not move them.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  float perEm = 0.0f;  // font units to 1 pixel per em
};

FontAtlas& FontAtlas::Shared() {
  static FontAtlas atlas(kRegularFile, kBoldFile);
  return atlas;
}

FontAtlas::FontAtlas(const std::string& regularFile, const std::string& boldFile) {
  const std::string files[2] = {regularFile, boldFile};
  for (int i = 0; i < 2; ++i) {
    auto face = std::make_unique<Face>();
    std::string bytes;
    if (ReadWholeFile(files[i], bytes)) face->bytes.assign(bytes.begin(), bytes.end());
    if (face->bytes.empty() ||
        !stbtt_InitFont(&face->info, face->bytes.data(),
                        stbtt_GetFontOffsetForIndex(face->bytes.data(), 0))) {
      LogError("Font not readable: " + files[i]);
      continue;
    }
    face->perEm = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    faces_[i] = std::move(face);
  }
  pixels_.assign(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height_), 0);
}

// Defined here because destroying faces_ needs the complete Face type.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::ok() const {
  return faces_[0] && faces_[1];
}

FontMetrics FontAtlas::metrics(bool bold) const {
  const Face* f = faces_[bold ? 1 : 0].get();
  if (!f) return {};
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f->info, &ascent, &descent, &gap);
  return FontMetrics{ascent * f->perEm, descent * f->perEm, gap * f->perEm};
}

float FontAtlas::Kerning(std::uint32_t left, std::uint32_t right, bool bold) const {
  const Face* f = faces_[bold ? 1 : 0].get();
  if (!f) return 0.0f;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&f->info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         f->perEm;
}

// Packs glyphs left to right on shelves, one pixel apart so that neighbours do not touch. From
// shelf_ (1, 1), a 30x40 glyph lands at (1, 1) and moves shelf_.x to 32; if 40 stays the tallest
// height, the next shelf starts at row 1 + 40 + 1 = 42.
glm::ivec2 FontAtlas::Place(glm::ivec2 size) {
  if (shelf_.x + size.x + 1 > kWidth) {  // next shelf
    shelf_ = {1, shelf_.y + shelfHeight_ + 1};
    shelfHeight_ = 0;
  }
  while (shelf_.y + size.y + 1 > height_) {  // grow: rows are added below, nothing moves
    height_ *= 2;
    pixels_.resize(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height_), 0);
  }
  glm::ivec2 at = shelf_;
  shelf_.x += size.x + 1;
  shelfHeight_ = std::max(shelfHeight_, size.y);
  return at;
}

const Glyph& FontAtlas::GetGlyph(std::uint32_t codepoint, bool bold) {
  auto& table = glyphs_[bold ? 1 : 0];
  if (auto it = table.find(codepoint); it != table.end()) return it->second;
  Glyph g;
  if (Face* f = faces_[bold ? 1 : 0].get()) {
    const int index = stbtt_FindGlyphIndex(&f->info, static_cast<int>(codepoint));
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f->info, index, &advance, &lsb);
    g.advance = advance * f->perEm;
    const float scale = f->perEm * kRasterSize;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f->info, index, scale, scale, &x0, &y0, &x1, &y1);
    const glm::ivec2 size(x1 - x0, y1 - y0);
    if (size.x > 0 && size.y > 0 && codepoint != ' ') {
      // Place must run before pixels_.data() is read, since growing the atlas may reallocate the
      // buffer.
      const glm::ivec2 at = Place(size);
      stbtt_MakeGlyphBitmap(&f->info,
                            pixels_.data() + static_cast<std::size_t>(at.y) * kWidth + at.x, size.x,
                            size.y, kWidth, scale, scale, index);
      g.atlasMin = at;
      g.atlasMax = at + size;
      // stb's box has y down from the baseline; ours has y up.
      g.boxMin = glm::vec2(static_cast<float>(x0), static_cast<float>(-y1)) / kRasterSize;
      // Flipping y swaps the edges, so stb's top y0 gives the upper bound: y0 = -36 becomes 36 /
      // 48 = 0.75.
      g.boxMax = glm::vec2(static_cast<float>(x1), static_cast<float>(-y0)) / kRasterSize;
      ++version_;
    }
  }
  // Glyphs without ink or without a face are stored too, so the work is not repeated. Map nodes
  // stay put, which keeps returned references valid as the table grows.
  return table.emplace(codepoint, g).first->second;
}

std::vector<std::uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<std::uint32_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A stray continuation byte or a sequence cut off by the end costs one byte, so a final E2 82
    // yields two U+FFFD.
    if (len == 0 || i + static_cast<std::size_t>(len) > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
    bool good = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = s[i + static_cast<std::size_t>(k)];
      if ((cc & 0xC0) != 0x80) good = false;
      // C3 A9 starts as 3, then becomes 3 * 64 + 41 = 233, U+00E9.
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    if (!good) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

}  // namespace eng
