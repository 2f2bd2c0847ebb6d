/*
 * Turns vertex and fragment source text into a linked GL program and passes uniform locations back
 * to callers. Start issues the compile and link calls without asking for their status, and Check
 * later asks, which is where the waiting and the error reporting happen. The two shader handles
 * double as the state between those steps: non-zero means not yet checked, zero means there is
 * nothing left to check. Handles belong to one object at a time and travel between objects by
 * swapping.
 */
#include "engine/render/GlProgram.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace eng {

namespace {

// Hands a shader to the driver without asking how it went (that waits for it).
GLuint Compile(GLenum kind, const std::string& source) {
  // GLSL requires the version directive to come first, so the source passed in must not carry one
  // of its own.
  std::string full = "#version 300 es\nprecision highp float;\nprecision highp int;\n" + source;
  GLuint s = glCreateShader(kind);
  const char* text = full.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  return s;
}

// The compiler's complaint about a shader, or "" when it compiled.
std::string CompileError(GLuint s) {
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return "";
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(static_cast<std::size_t>(len) + 1, '\0');
  glGetShaderInfoLog(s, len, nullptr, log.data());
  return log.data();
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const std::string& vertex,
                     const std::string& fragment)
    : GlProgram(Start(name, vertex, fragment)) {
  // The delegated constructor has already finished here, so when Check throws the destructor still
  // runs; Check has zeroed the handles by then, and nothing is deleted twice.
  Check();
}

GlProgram GlProgram::Start(const std::string& name, const std::string& vertex,
                           const std::string& fragment) {
  GlProgram p;
  p.name_ = name;
  p.vertex_ = Compile(GL_VERTEX_SHADER, vertex);
  p.fragment_ = Compile(GL_FRAGMENT_SHADER, fragment);
  p.id_ = glCreateProgram();
  glAttachShader(p.id_, p.vertex_);
  glAttachShader(p.id_, p.fragment_);
  // Attribute locations take effect only at link time, so these bindings must come before
  // glLinkProgram.
  glBindAttribLocation(p.id_, 0, "aPosition");
  glBindAttribLocation(p.id_, 1, "aNormal");
  glBindAttribLocation(p.id_, 2, "aUv");
  glBindAttribLocation(p.id_, 3, "aColor");
  glLinkProgram(p.id_);
  return p;
}

void GlProgram::Check() {
  if (!vertex_ && !fragment_) return;
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  std::string why;
  if (!ok) {
    // A shader that did not compile says why; else the linker does.
    if (std::string log = CompileError(vertex_); !log.empty()) {
      why = "shader " + name_ + " (vertex): " + log;
    } else if (std::string flog = CompileError(fragment_); !flog.empty()) {
      why = "shader " + name_ + " (fragment): " + flog;
    } else {
      GLint len = 0;
      glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
      std::vector<char> log(static_cast<std::size_t>(len) + 1, '\0');
      glGetProgramInfoLog(id_, len, nullptr, log.data());
      why = "shader " + name_ + " (link): " + log.data();
    }
  }
  // The shaders must outlive the log queries above; after linking, the program no longer needs
  // them.
  glDeleteShader(vertex_);
  glDeleteShader(fragment_);
  vertex_ = fragment_ = 0;
  if (!ok) {
    glDeleteProgram(id_);
    id_ = 0;
    throw std::runtime_error(why);
  }
}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
  // Swapping hands the old handles to o, whose destructor frees them. The move constructor relies
  // on the members starting at zero, so o ends up empty.
  std::swap(id_, o.id_);
  std::swap(vertex_, o.vertex_);
  std::swap(fragment_, o.fragment_);
  std::swap(name_, o.name_);
  std::swap(locations_, o.locations_);
  return *this;
}

GlProgram::~GlProgram() {
  if (vertex_) glDeleteShader(vertex_);
  if (fragment_) glDeleteShader(fragment_);
  if (id_) glDeleteProgram(id_);
}

GLint GlProgram::Loc(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, uniform);
  // A uniform the program lacks gives -1, which is cached too; glUniform calls ignore that
  // location.
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace eng
