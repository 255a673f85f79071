/*
 * Turns a pair of shader bodies into a linked GL program. Each body is compiled on its own, then
 * both are linked, and the object takes ownership of the result only once every step has
 * succeeded. All of it, the destructor included, needs the GL context to be current.
 */
#include "host/ShaderProgram.h"

#include <vector>

namespace bl::host {
namespace {

GLuint compile(GLenum type, std::string_view body, std::string& log) {
  std::string source = shaderVersionLine();
  source += body;
  const char* text = source.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra zeroed byte keeps the text terminated even when the driver reports a log length of
    // 0.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, buffer.data());
    log = buffer.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                          std::string& error) {
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, vertexBody, log);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentBody, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only flagged for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, buffer.data());
    error = std::string(name) + " link: " + buffer.data();
    glDeleteProgram(program);
    return false;
  }
  // Replaced only after a good link, so a failed rebuild keeps the earlier program. Uniform
  // locations belong to one program and must be looked up again after a rebuild.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

}  // namespace bl::host
