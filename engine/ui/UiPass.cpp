#include "engine/ui/UiPass.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

UiPass::UiPass(Renderer& renderer) : renderer_(renderer) {
  connection_ = renderer_.onDrawUi.Add([this](UiDrawList& out) { Fill(out); });
}

UiPass::~UiPass() {
  renderer_.onDrawUi.Remove(connection_);
}

const Sprite& UiPass::SpriteNamed(const UiDrawList& out, const std::string& name) {
  const SpriteAtlas& atlas = *out.sprites;
  if (name.empty()) return atlas.white();
  if (const Sprite* s = atlas.Find(name)) return *s;
  if (std::find(missingSprites_.begin(), missingSprites_.end(), name) == missingSprites_.end()) {
    missingSprites_.push_back(name);
    LogWarning("UI: no sprite named \"" + name + "\"");
  }
  return atlas.white();
}

void UiPass::Fill(UiDrawList& out) {
  if (!Engine::HasCurrent() || !out.sprites) return;
  const std::vector<Graphic*>& graphics = graphics_;
  UiGraphicsInDrawOrder(graphics_);
  if (graphics.empty()) return;
  // Lay every text out first: new glyphs go into the atlas before it is drawn from.
  bool text = false;
  for (Graphic* g : graphics)
    if (auto* t = dynamic_cast<Text*>(g)) {
      t->layout();
      text = true;
    }
  if (text) {
    const FontAtlas& atlas = FontAtlas::Shared();
    out.glyphs = {&atlas.pixels(), atlas.size(), atlas.version(), atlas.settledRows(),
                  atlas.usedRows()};
  }
  for (Graphic* g : graphics) {
    const UiSpace space = g->space();
    if (!space.canvas) continue;
    const float scale = space.canvas->scaleFactor();
    if (auto* img = dynamic_cast<Image*>(g))
      AddImage(out, *img, space, scale);
    else if (auto* t = dynamic_cast<Text*>(g))
      AddText(out, *t, scale);
  }
}

void UiPass::AddImage(UiDrawList& out, Image& image, const UiSpace& space, float scale) {
  const glm::vec4 color = image.drawColor();
  if (color.w <= 0.0f) return;  // invisible touch surfaces cost nothing
  const Sprite& sprite = SpriteNamed(out, image.sprite);
  const RectTransform* rt = image.GetComponent<RectTransform>();
  const glm::vec2 pivotAt = rt ? rt->pivot : glm::vec2(0.5f);
  Rect rect = space.local;
  if (image.preserveAspect && !sprite.sliced())
    rect = FitPreservingAspect(rect, sprite.size, pivotAt);
  imageQuads_.clear();
  ImageQuads(image, rect, sprite, imageQuads_);
  // The image's own turn about z spins its picture about its pivot.
  const glm::vec3 turned = image.transform().localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec2 spin = glm::normalize(glm::vec2(turned.x, turned.y) + glm::vec2(1e-9f, 0.0f));
  const glm::vec2 pivot = space.local.min + space.local.size() * pivotAt;
  auto place = [&](glm::vec2 p) {
    const glm::vec2 d = p - pivot;
    return pivot + glm::vec2(d.x * spin.x - d.y * spin.y, d.x * spin.y + d.y * spin.x);
  };
  for (const UiQuad& q : imageQuads_) {
    UiDrawList::Quad& o = out.quads.emplace_back();
    o.texture = UiDrawList::Texture::Sprites;
    o.color = color;
    for (int i = 0; i < 4; ++i) {
      o.pos[i] = space.ToCanvas(place(q.pos[i])) * scale;
      o.uv[i] = q.uv[i];
    }
  }
}

void UiPass::AddText(UiDrawList& out, Text& text, float scale) {
  const std::vector<Text::DrawQuad> quads = text.GlyphQuads();
  auto glyph = [&](const Text::DrawQuad& q, glm::vec2 offset, const glm::vec4& color) {
    const glm::vec2 lo = q.min * scale + offset, hi = q.max * scale + offset;
    UiDrawList::Quad& o = out.quads.emplace_back();
    o.texture = UiDrawList::Texture::Glyphs;
    o.color = color;
    o.pos[0] = {lo.x, lo.y};
    o.pos[1] = {hi.x, lo.y};
    o.pos[2] = {hi.x, hi.y};
    o.pos[3] = {lo.x, hi.y};
    o.uv[0] = {q.uvMin.x, q.uvMax.y};
    o.uv[1] = {q.uvMax.x, q.uvMax.y};
    o.uv[2] = {q.uvMax.x, q.uvMin.y};
    o.uv[3] = {q.uvMin.x, q.uvMin.y};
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

}  // namespace eng
