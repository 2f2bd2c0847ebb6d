#pragma once
// What the user interface hands the renderer to draw over the world each
// frame: screen quads, back to front, each textured from the sprite atlas or
// from the glyph atlas, and the glyph atlas itself.
//
// The renderer clears the list, says which sprite atlas the quads may use,
// lets the interface fill it (Renderer::onDrawUi), and draws it.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Sprites.h"

namespace eng {

struct UiDrawList {
  enum class Texture : std::uint8_t { Sprites, Glyphs };
  struct Quad {
    Texture texture = Texture::Sprites;
    glm::vec4 color{1.0f};
    /// Screen pixels from the bottom left, in order bottom left, bottom right,
    /// top right, top left (a triangle repeats its last corner).
    glm::vec2 pos[4];
    glm::vec2 uv[4];
  };
  /// The glyph atlas the Glyphs quads sample: one coverage byte per texel,
  /// rows from the top; `version` changes whenever the pixels do. Glyphs fill
  /// rows from the top down: rows above `settledRows` never change again, and
  /// none below `usedRows` holds a glyph yet.
  struct GlyphAtlas {
    const std::vector<std::uint8_t>* pixels = nullptr;
    glm::ivec2 size{0};
    std::uint64_t version = 0;
    int settledRows = 0;
    int usedRows = 0;
  };

  const SpriteAtlas* sprites = nullptr;  ///< set by the renderer
  glm::ivec2 screenSize{0};              ///< set by the renderer
  std::vector<Quad> quads;
  GlyphAtlas glyphs;  ///< set by the interface when any quad uses it

  void Clear() {
    quads.clear();
    glyphs = GlyphAtlas{};
  }
};

}  // namespace eng
