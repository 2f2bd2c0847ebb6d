/*
 * Breaks rich text into lines, places its glyphs and link boxes in a rectangle, and serves the
 * result for drawing and hit tests. LayoutText works in two passes: the first finds line ranges
 * and pen positions, the second aligns them, which needs the line count and widths. Text keeps its
 * last layout, so drawing and link lookup share one result. Positions stay in the element's own
 * frame until GlyphQuads maps them to the canvas; FindLinkAt takes a screen point the opposite
 * way.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace eng {

namespace {

// x is measured from the start of the line and includes the kerning before the character.
struct Placed {
  float x = 0.0f;
  float advance = 0.0f;
};

}  // namespace

TextLayout LayoutText(const std::string& text, const TextStyle& style, const Rect& rect,
                      FontAtlas& atlas) {
  TextLayout out;
  RichText rich = ParseRichText(text, style.color, style.bold, style.richText);
  out.links = rich.links;
  const auto& chars = rich.chars;
  const float fs = style.fontSize;
  const FontMetrics m = atlas.metrics(false);
  const float lineHeight = m.lineHeight() * fs * style.lineSpacing;
  const float maxWidth = rect.width();

  // Break into lines of [begin, end) with each character's pen position.
  std::vector<Placed> placed(chars.size());
  struct Line {
    std::size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  std::size_t i = 0, lineStart = 0, lastBreak = 0;
  float pen = 0.0f;
  // Spaces do not widen a line, so one left at a wrap does not push centred or right-aligned text
  // aside. A space between words still counts through the x of the character after it.
  auto endLine = [&](std::size_t end) {
    float w = 0.0f;
    for (std::size_t k = lineStart; k < end; ++k)
      if (chars[k].codepoint != ' ') w = std::max(w, placed[k].x + placed[k].advance);
    lines.push_back({lineStart, end, w});
  };
  while (i < chars.size()) {
    const RichChar& c = chars[i];
    if (c.codepoint == '\n') {
      endLine(i);
      lineStart = lastBreak = ++i;
      pen = 0.0f;
      continue;
    }
    float kern = 0.0f;
    if (i > lineStart && chars[i - 1].bold == c.bold)
      kern = atlas.Kerning(chars[i - 1].codepoint, c.codepoint, c.bold) * fs;
    const float advance = atlas.GetGlyph(c.codepoint, c.bold).advance * fs;
    // A line wraps only if it has a break after its start, so a word longer than the line stays
    // whole and each wrap moves lineStart forward. The small margin keeps rounding from wrapping
    // text that just fits.
    if (style.wrap && c.codepoint != ' ' && lastBreak > lineStart &&
        pen + kern + advance > maxWidth + 1e-3f) {
      endLine(lastBreak);
      // Steps back to the first character of the unfinished word, whose positions are then worked
      // out again from pen 0.
      i = lineStart = lastBreak;
      pen = 0.0f;
      continue;
    }
    placed[i] = Placed{pen + kern, advance};
    pen += kern + advance;
    ++i;
    if (c.codepoint == ' ') lastBreak = i;
  }
  // Runs even with no characters left, so empty text, or text ending in a newline, has a last
  // empty line that counts towards the height.
  endLine(chars.size());

  // Place the block and each line.
  const int anchor = static_cast<int>(style.alignment);
  // Relies on the numbering of TextAnchor: MiddleRight is 5, giving column 2 and row 1.
  const int column = anchor % 3, row = anchor / 3;
  out.lines = static_cast<int>(lines.size());
  out.height = static_cast<float>(lines.size()) * lineHeight;
  float top = rect.max.y;
  if (row == 1) top = rect.center().y + out.height * 0.5f;
  if (row == 2) top = rect.min.y + out.height;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    out.width = std::max(out.width, line.width);
    const float baseline = top - m.ascent * fs - static_cast<float>(l) * lineHeight;
    float left = rect.min.x;
    if (column == 1) left = rect.min.x + (maxWidth - line.width) * 0.5f;
    if (column == 2) left = rect.max.x - line.width;
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const RichChar& c = chars[k];
      const float x = left + placed[k].x;
      const Glyph& g = atlas.GetGlyph(c.codepoint, c.bold);
      if (g.visible())
        out.quads.push_back({Rect{{x + g.boxMin.x * fs, baseline + g.boxMin.y * fs},
                                  {x + g.boxMax.x * fs, baseline + g.boxMax.y * fs}},
                             g.atlasMin, g.atlasMax, c.color, c.link});
      if (c.link >= 0)
        out.linkCells.push_back({Rect{{x, baseline + m.descent * fs},
                                      {x + placed[k].advance, baseline + m.ascent * fs}},
                                 c.link});
    }
  }
  return out;
}

TextStyle Text::Style() const {
  return TextStyle{fontSize, alignment, wrap, richText, bold, lineSpacing, color};
}

const TextLayout& Text::layout() {
  const Rect r = space().local;
  const TextStyle s = Style();
  // cached_ forces the first layout even if the inputs equal the initial values of the cached
  // fields.
  if (!cached_ || cachedText_ != text || !(cachedStyle_ == s) || !(cachedRect_ == r)) {
    layout_ = LayoutText(text, s, r, FontAtlas::Shared());
    cachedText_ = text;
    cachedStyle_ = s;
    cachedRect_ = r;
    cached_ = true;
  }
  return layout_;
}

std::vector<Text::DrawQuad> Text::GlyphQuads() {
  const TextLayout& l = layout();
  const UiSpace sp = space();
  const FontAtlas& atlas = FontAtlas::Shared();
  const glm::vec4 t = tint();
  const float alpha = groupAlpha();
  std::vector<DrawQuad> out;
  out.reserve(l.quads.size());
  for (const TextLayout::Quad& q : l.quads) {
    // Tint and group alpha are applied after the layout, so a press or a fade does not cause a new
    // one.
    glm::vec4 c = q.color * t;
    c.w *= alpha;
    out.push_back({sp.ToCanvas(q.box.min), sp.ToCanvas(q.box.max), atlas.ToUv(q.atlasMin),
                   atlas.ToUv(q.atlasMax), c});
  }
  return out;
}

int Text::FindLinkAt(glm::vec2 screenPoint) {
  const TextLayout& l = layout();
  const UiSpace sp = space();
  // A zero scale cannot be inverted, so nothing can be hit.
  if (sp.scale.x == 0.0f || sp.scale.y == 0.0f) return -1;
  const float s = sp.canvas ? sp.canvas->scaleFactor() : 1.0f;
  // Dividing by the scale factor turns screen pixels into canvas reference pixels: at factor 2,
  // (200, 100) becomes (100, 50).
  const glm::vec2 p = sp.FromCanvas(screenPoint / s);
  for (const TextLayout::Cell& cell : l.linkCells)
    if (cell.box.Contains(p)) return cell.link;
  return -1;
}

std::string Text::LinkAt(glm::vec2 screenPoint) {
  const int i = FindLinkAt(screenPoint);
  return i < 0 ? std::string() : layout().links[static_cast<std::size_t>(i)];
}

}  // namespace eng
