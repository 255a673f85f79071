#pragma once
// A linked GLSL program. Sources are written without a #version line; the
// target's line (GlCommon) is prepended, so one body serves GL 3.3 and ES 3.0.
#include <string>
#include <string_view>

#include "host/GlCommon.h"

namespace bl::host {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure returns false with the driver's log in
  // `error` (prefixed with `name`), leaving the program unusable.
  bool build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, std::string& error);
  void use() const { glUseProgram(program_); }
  GLuint id() const { return program_; }
  // -1 when the uniform is absent or optimised away (setting it is a no-op).
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

}  // namespace bl::host
