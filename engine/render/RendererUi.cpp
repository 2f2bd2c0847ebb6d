// The renderer's user-interface pass: the quads the interface handed over,
// drawn over the world, back to front, with the UI sprites and the glyph atlas.

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Renderer.h"

namespace eng {

// ---- User interface ----------------------------------------------------------

void Renderer::UpdateFontTexture(const UiDrawList::GlyphAtlas& glyphs) {
  if (fontTexture_ && fontVersion_ == glyphs.version) return;
  glActiveTexture(GL_TEXTURE0);
  if (!fontTexture_) {
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  // Only rows that can have changed go up: from those settled at the last
  // upload down to the last one in use, and the gap row under it that the
  // glyphs' edges blend with. A new or taller atlas is a new texture, made
  // empty: rows below are never sampled.
  int from = fontSettledRows_;
  if (glyphs.size != fontSize_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, glyphs.size.x, glyphs.size.y, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    fontSize_ = glyphs.size;
    from = 0;
  }
  const int to = std::min(glyphs.usedRows + 1, glyphs.size.y);
  if (to > from) {
    // White with the glyphs' coverage as alpha. (One coverage channel read
    // through a swizzle would be a quarter of the size, but WebGL 2 has no
    // texture swizzle.)
    const std::size_t width = static_cast<std::size_t>(glyphs.size.x);
    const std::uint8_t* coverage = glyphs.pixels->data() + static_cast<std::size_t>(from) * width;
    const std::size_t n = static_cast<std::size_t>(to - from) * width;
    std::vector<unsigned char> rgba(n * 4, 255);
    for (std::size_t i = 0; i < n; ++i) rgba[i * 4 + 3] = coverage[i];
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, glyphs.size.x, to - from, GL_RGBA, GL_UNSIGNED_BYTE,
                    rgba.data());
  }
  fontSettledRows_ = glyphs.settledRows;
  fontVersion_ = glyphs.version;
}

void Renderer::DrawUi(glm::ivec2 size) {
  ui_.Clear();
  ui_.sprites = &atlas_;
  ui_.screenSize = size;
  onDrawUi.Raise(ui_);
  if (ui_.quads.empty()) return;
  if (ui_.glyphs.pixels) UpdateFontTexture(ui_.glyphs);
  const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
  batch_->Begin(glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f), false);
  for (const UiDrawList::Quad& q : ui_.quads) {
    const bool glyphs = q.texture == UiDrawList::Texture::Glyphs;
    if (glyphs && !ui_.glyphs.pixels) continue;  // no atlas handed over to sample
    const glm::u8vec4 col = SpriteBatch::Pack(q.color);
    SpriteVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {glm::vec3(q.pos[i], 0.0f), q.uv[i], col};
    batch_->Quad(glyphs ? fontTexture_ : atlasTexture_, SpriteBlend::Alpha, v);
  }
  batch_->End();
}

RgbaImage Renderer::ReadPixels() const {
  RgbaImage img(lastSize_.x, lastSize_.y);
  if (img.width <= 0) return img;
  glBindFramebuffer(GL_FRAMEBUFFER, lastFramebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> rows(img.pixels.size());
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t stride = static_cast<std::size_t>(img.width) * 4;
  for (int y = 0; y < img.height; ++y)
    std::copy_n(&rows[static_cast<std::size_t>(img.height - 1 - y) * stride], stride,
                &img.pixels[static_cast<std::size_t>(y) * stride]);
  for (std::size_t i = 3; i < img.pixels.size(); i += 4)
    img.pixels[i] = 255;  // the screen is opaque
  return img;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
  return SavePng(path, ReadPixels());
}

}  // namespace eng
