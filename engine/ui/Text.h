#pragma once
// A user-interface text label (rich text, see RichText.h).
//
// Layout: the font size is the em size in reference pixels; lines are
// (ascent - descent + line gap) x fontSize x lineSpacing apart. With wrap on,
// a line breaks at the last space before the text would pass the rectangle's
// right edge (a word longer than the line stays whole and overflows); "\n"
// always breaks. Each line is placed left, centred or right, and the block of
// lines at the top, middle or bottom of the rectangle, by `alignment`. Lines
// may overflow the rectangle; nothing is clipped.
//
// The renderer draws GlyphQuads() with the shared FontAtlas (Font.h).
//
// Outline: with outlineWidth > 0 and a visible outlineColor, every glyph is
// first drawn in outlineColor, pushed outwards by outlineWidth reference
// pixels all round, so that the letters read over any background. The
// outline fades with the glyph (its alpha times the glyph's). Without one,
// light letters get a faint dark rim of their own.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace eng {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};

// Names for files; in the header so that every component with an alignment
// field reads the same names.
template <class E>
struct EnumNames;
template <>
struct EnumNames<TextAnchor> {
  static constexpr std::pair<const char*, TextAnchor> table[] = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
};

struct TextStyle {
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool richText = true;
  bool bold = false;
  float lineSpacing = 1.0f;
  glm::vec4 color{1.0f};
  bool operator==(const TextStyle&) const = default;
};

struct TextLayout {
  struct Quad {
    Rect box;             ///< reference pixels, in the rectangle's frame
    glm::ivec2 atlasMin;  ///< atlas pixels of the glyph; atlasMin is the box's top-left corner
    glm::ivec2 atlasMax;
    glm::vec4 color;
    int link;
  };
  struct Cell {  ///< the box of one character of a link: its advance by the line's height
    Rect box;
    int link;
  };
  std::vector<Quad> quads;
  std::vector<Cell> linkCells;
  std::vector<std::string> links;
  int lines = 0;
  float width = 0.0f;   ///< the widest line
  float height = 0.0f;  ///< all the lines
};

/// Lays `text` out in `rect` (deterministic: it depends on the font files only).
TextLayout LayoutText(const std::string& text, const TextStyle& style, const Rect& rect,
                      FontAtlas& atlas);

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool richText = true;
  bool bold = false;
  float lineSpacing = 1.0f;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
  float outlineWidth = 0.0f;  ///< reference pixels; 0 = no outline

  /// The layout in the element's own frame (see UiSpace), redone only when
  /// the text, the style or the rectangle changed.
  const TextLayout& layout();

  struct DrawQuad {
    glm::vec2 min, max;  ///< canvas reference pixels
    glm::vec2 uvMin;     ///< texture coordinate at (min.x, max.y), the top left
    glm::vec2 uvMax;     ///< texture coordinate at (max.x, min.y), the bottom right
    glm::vec4 color;     ///< span colour x tint, alpha x group alpha
  };
  /// What to draw, mapped onto the canvas.
  std::vector<DrawQuad> GlyphQuads();

  /// The index of the link under a screen point, or -1.
  int FindLinkAt(glm::vec2 screenPoint);
  /// The id of the link under a screen point; "" for none.
  std::string LinkAt(glm::vec2 screenPoint);

 private:
  TextStyle Style() const;
  TextLayout layout_;
  std::string cachedText_;
  TextStyle cachedStyle_;
  Rect cachedRect_;
  bool cached_ = false;
};

}  // namespace eng
