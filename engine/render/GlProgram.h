#pragma once
// A compiled and linked shader program with its uniform locations looked up by name.

#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Gl.h"

namespace eng {

class GlProgram {
 public:
  GlProgram() = default;
  /// Compiles GLSL ES 3.00 sources ("#version 300 es" is added); throws
  /// std::runtime_error with the compiler's log on failure.
  GlProgram(const std::string& name, const std::string& vertex, const std::string& fragment);
  /// Only hands the sources to the driver to compile and link; Check() waits
  /// for the result. A browser compiles in its GPU process meanwhile, so work
  /// done between the two is not spent waiting.
  static GlProgram Start(const std::string& name, const std::string& vertex,
                         const std::string& fragment);
  /// Waits for a Start()ed program; throws std::runtime_error with the
  /// compiler's or the linker's log when it failed. Does nothing once checked.
  void Check();
  GlProgram(GlProgram&& o) noexcept { *this = std::move(o); }
  GlProgram& operator=(GlProgram&& o) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  void Use() const { glUseProgram(id_); }
  /// `uniform` must be a string literal (its address is the cache key).
  GLint Loc(const char* uniform);
  void Set(const char* u, float v) { glUniform1f(Loc(u), v); }
  void Set(const char* u, int v) { glUniform1i(Loc(u), v); }
  void Set(const char* u, const glm::vec2& v) { glUniform2fv(Loc(u), 1, &v.x); }
  void Set(const char* u, const glm::vec3& v) { glUniform3fv(Loc(u), 1, &v.x); }
  void Set(const char* u, const glm::vec4& v) { glUniform4fv(Loc(u), 1, &v.x); }
  void Set(const char* u, const glm::mat3& m) { glUniformMatrix3fv(Loc(u), 1, GL_FALSE, &m[0][0]); }
  void Set(const char* u, const glm::mat4& m) { glUniformMatrix4fv(Loc(u), 1, GL_FALSE, &m[0][0]); }
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
  GLuint vertex_ = 0, fragment_ = 0;  // kept until checked
  std::string name_;
  std::map<const char*, GLint> locations_;  // keyed by the literal's address
};

}  // namespace eng
