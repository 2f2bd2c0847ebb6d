/*
 * Gathers coloured, textured quads in a CPU-side list and draws each run that shares a texture and
 * a blend mode with one indexed call. The constructor sets up the buffers and an index list that
 * never changes, so later only vertices are uploaded. Begin sets the program and the state, Quad
 * appends and flushes when a run ends or the list is full, and End draws the rest. Quad relies on
 * the state Begin left, so the calls must come in that order.
 */
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
  outColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

SpriteBatch::SpriteBatch() : program_(GlProgram::Start("sprites", kVertex, kFragment)) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(SpriteVertex) * kMaxQuads * 4),
               nullptr, GL_DYNAMIC_DRAW);
  // Two triangles per quad share the diagonal from corner 0 to corner 2: quad 1 gives 4, 5, 6 and
  // 4, 6, 7. With 4096 quads the highest index is 16383, which fits 16 bits.
  std::vector<std::uint16_t> idx;
  idx.reserve(kMaxQuads * 6);
  for (int q = 0; q < kMaxQuads; ++q) {
    auto b = static_cast<std::uint16_t>(q * 4);
    idx.insert(idx.end(),
               {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2), b,
                static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)});
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint16_t)),
               idx.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(3);
  // GL_TRUE scales the bytes to 0..1 for the shader, so 255 arrives as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
  glBindVertexArray(0);
  vertices_.reserve(kMaxQuads * 4);
}

SpriteBatch::~SpriteBatch() {
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
}

glm::u8vec4 SpriteBatch::Pack(const glm::vec4& c) {
  auto b = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {b(c.x), b(c.y), b(c.z), b(c.w)};
}

void SpriteBatch::Begin(const glm::mat4& viewProj, bool depthTest) {
  vertices_.clear();
  program_.Use();
  program_.Set("uViewProj", viewProj);
  program_.Set("uTexture", 0);
  glDisable(GL_CULL_FACE);
  // Without depth writes, quads never hide later ones through the depth buffer; their order alone
  // decides. End turns the writes back on, but leaves culling and the depth test as set here.
  glDepthMask(GL_FALSE);
  if (depthTest)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
}

void SpriteBatch::Quad(GLuint texture, SpriteBlend blend, const SpriteVertex (&corners)[4]) {
  // The flush must come before texture_ and blend_ change, because the pending quads still need
  // the old values.
  if (!vertices_.empty() &&
      (texture != texture_ || blend != blend_ || vertices_.size() >= kMaxQuads * 4))
    Flush();
  texture_ = texture;
  blend_ = blend;
  vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
}

void SpriteBatch::Flush() {
  if (vertices_.empty()) return;
  program_.Use();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage for each batch: writing over the vertices an earlier batch
  // of this frame still has to draw would make the driver finish that first
  // (Mesa's rasteriser draws the frame so far; the browser's ends its pass and
  // waits for its threads, several times a frame).
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Additive leaves the target's alpha alone; Alpha accumulates coverage there, so 0.5 over 0.5
  // gives 0.75.
  if (blend_ == SpriteBlend::Additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Four vertices become six indices: 3 quads are 12 vertices and 18 indices.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                 nullptr);
  ++drawCalls_;
  vertices_.clear();
  glBindVertexArray(0);
}

void SpriteBatch::End() {
  Flush();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace eng
