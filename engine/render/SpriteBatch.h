#pragma once
// Textured, coloured quads drawn in as few calls as possible: the user
// interface (images, text glyphs) and particles (camera-facing quads) feed it.
// Quads are drawn in the order they are added; a change of texture or
// blending starts a new draw call.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Gl.h"
#include "engine/render/GlProgram.h"

namespace eng {

enum class SpriteBlend { Alpha, Additive };

struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::u8vec4 color;
};

class SpriteBatch {
 public:
  SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;
  ~SpriteBatch();

  /// Starts a run of quads seen through `viewProj`; `depthTest` for world
  /// quads that solid things in front should hide.
  void Begin(const glm::mat4& viewProj, bool depthTest);
  /// Corners in order: bottom left, bottom right, top right, top left (a
  /// triangle repeats its last corner).
  void Quad(GLuint texture, SpriteBlend blend, const SpriteVertex (&corners)[4]);
  /// Draws what is pending.
  void End();
  /// Waits for the program the constructor started compiling; throws
  /// std::runtime_error when it failed.
  void CheckProgram() { program_.Check(); }

  int drawCalls() const { return drawCalls_; }
  void ResetStats() { drawCalls_ = 0; }

  static glm::u8vec4 Pack(const glm::vec4& color);

 private:
  void Flush();

  static constexpr int kMaxQuads = 4096;
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::vector<SpriteVertex> vertices_;
  GLuint texture_ = 0;
  SpriteBlend blend_ = SpriteBlend::Alpha;
  int drawCalls_ = 0;
};

}  // namespace eng
