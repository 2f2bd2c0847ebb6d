// The renderer's user-interface pass: canvases drawn over the world, back to
// front, with the UI sprites and the font texture.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

// ---- User interface ----------------------------------------------------------

const Sprite& Renderer::UiSprite(const std::string& name) {
  if (name.empty()) return atlas_.white();
  if (const Sprite* s = atlas_.Find(name)) return *s;
  if (std::find(missingSprites_.begin(), missingSprites_.end(), name) == missingSprites_.end()) {
    missingSprites_.push_back(name);
    LogWarning("UI: no sprite named \"" + name + "\"");
  }
  return atlas_.white();
}

void Renderer::UpdateFontTexture() {
  const FontAtlas& atlas = FontAtlas::Shared();
  if (fontTexture_ && fontVersion_ == atlas.version()) return;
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
  // White with the glyphs' coverage as alpha. (One coverage channel read
  // through a swizzle would be a quarter of the size, but WebGL 2 has no
  // texture swizzle.)
  const glm::ivec2 size = atlas.size();
  const auto& coverage = atlas.pixels();
  std::vector<unsigned char> rgba(coverage.size() * 4, 255);
  for (std::size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba.data());
  fontVersion_ = atlas.version();
}

void Renderer::DrawUi(glm::ivec2 size) {
  if (!Engine::HasCurrent()) return;
  const std::vector<Graphic*> graphics = UiGraphicsInDrawOrder();
  if (graphics.empty()) return;
  // Lay every text out first: new glyphs go into the atlas before it is uploaded.
  bool text = false;
  for (Graphic* g : graphics)
    if (auto* t = dynamic_cast<Text*>(g)) {
      t->layout();
      text = true;
    }
  if (text) UpdateFontTexture();
  const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
  batch_->Begin(glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f), false);
  for (Graphic* g : graphics) {
    const UiSpace space = g->space();
    if (!space.canvas) continue;
    const float scale = space.canvas->scaleFactor();
    if (auto* img = dynamic_cast<Image*>(g))
      DrawImage(*img, space, scale);
    else if (auto* t = dynamic_cast<Text*>(g))
      DrawText(*t, scale);
  }
  batch_->End();
}

void Renderer::DrawImage(Image& image, const UiSpace& space, float scale) {
  const glm::vec4 color = image.drawColor();
  if (color.w <= 0.0f) return;  // invisible touch surfaces cost nothing
  const Sprite& sprite = UiSprite(image.sprite);
  Rect rect = space.local;
  if (image.preserveAspect && !sprite.sliced()) {
    const RectTransform* rt = image.GetComponent<RectTransform>();
    rect = FitPreservingAspect(rect, sprite.size, rt ? rt->pivot : glm::vec2(0.5f));
  }
  uiQuads_.clear();
  ImageQuads(image, rect, sprite, uiQuads_);
  // The image's own turn about z spins its picture about its pivot.
  const glm::vec3 turned = image.transform().localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec2 spin = glm::normalize(glm::vec2(turned.x, turned.y) + glm::vec2(1e-9f, 0.0f));
  const RectTransform* rt = image.GetComponent<RectTransform>();
  const glm::vec2 pivot = space.local.min + space.local.size() * (rt ? rt->pivot : glm::vec2(0.5f));
  auto place = [&](glm::vec2 p) {
    const glm::vec2 d = p - pivot;
    return pivot + glm::vec2(d.x * spin.x - d.y * spin.y, d.x * spin.y + d.y * spin.x);
  };
  const glm::u8vec4 col = SpriteBatch::Pack(color);
  for (const UiQuad& q : uiQuads_) {
    SpriteVertex v[4];
    for (int i = 0; i < 4; ++i)
      v[i] = {glm::vec3(space.ToCanvas(place(q.pos[i])) * scale, 0.0f), q.uv[i], col};
    batch_->Quad(atlasTexture_, SpriteBlend::Alpha, v);
  }
}

void Renderer::DrawText(Text& text, float scale) {
  const std::vector<Text::DrawQuad> quads = text.GlyphQuads();
  auto glyph = [&](const Text::DrawQuad& q, glm::vec2 offset, const glm::vec4& color) {
    const glm::u8vec4 col = SpriteBatch::Pack(color);
    const glm::vec2 lo = q.min * scale + offset, hi = q.max * scale + offset;
    SpriteVertex v[4] = {{{lo.x, lo.y, 0.0f}, {q.uvMin.x, q.uvMax.y}, col},
                         {{hi.x, lo.y, 0.0f}, {q.uvMax.x, q.uvMax.y}, col},
                         {{hi.x, hi.y, 0.0f}, {q.uvMax.x, q.uvMin.y}, col},
                         {{lo.x, hi.y, 0.0f}, {q.uvMin.x, q.uvMin.y}, col}};
    batch_->Quad(fontTexture_, SpriteBlend::Alpha, v);
  };
  if (text.outlineWidth > 0.0f && text.outlineColor.w > 0.0f) {
    // The outline: copies in the outline colour pushed out all round (eight
    // directions, and a ring halfway in for thick outlines, so that no gap
    // shows between the copies).
    static constexpr glm::vec2 kRound[8] = {
        {1, 0},  {0.7071f, 0.7071f},   {0, 1},  {-0.7071f, 0.7071f},
        {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
    const float width = std::min(text.outlineWidth, 64.0f) * scale;
    const bool thick = width > 2.5f;
    // Where all the copies overlap they add up to the outline's alpha (times
    // the glyph's), so a fading text takes its outline with it.
    const float copies = thick ? 16.0f : 8.0f;
    for (const Text::DrawQuad& q : quads) {
      glm::vec4 c = text.outlineColor;
      const float a = std::clamp(c.w * q.color.w, 0.0f, 1.0f);
      if (a <= 0.0f) continue;
      c.w = a >= 1.0f ? 1.0f : 1.0f - std::pow(1.0f - a, 1.0f / copies);
      for (const glm::vec2& d : kRound) glyph(q, d * width, c);
      if (thick)
        for (const glm::vec2& d : kRound) glyph(q, d * (width * 0.5f), c);
    }
  } else {
    // Light letters get a soft dark rim first (four copies, offset
    // diagonally and a little down), so that white captions read over a
    // bright track and sky as well as over dark panels.
    static constexpr glm::vec2 kRim[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    const float rim = std::max(1.0f, text.fontSize * 0.04f * scale);
    for (const Text::DrawQuad& q : quads) {
      const float light = glm::dot(glm::vec3(q.color), glm::vec3(0.299f, 0.587f, 0.114f));
      const float a = q.color.w * 0.6f * glm::smoothstep(0.55f, 0.8f, light);
      if (a <= 0.0f) continue;
      for (const glm::vec2& d : kRim) glyph(q, d * rim - glm::vec2(0.0f, rim * 0.5f), {0, 0, 0, a});
    }
  }
  for (const Text::DrawQuad& q : quads)
    if (q.color.w > 0.0f) glyph(q, glm::vec2(0.0f), q.color);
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
