/*
 * Creates one GL uniform buffer on the first upload, then rewrites it whole and binds it each
 * time.
 */
#include "host/SceneUniforms.h"

namespace bl::host {

SceneUniforms::~SceneUniforms() {
  // The GL context must still be current here.
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void SceneUniforms::upload(const Block& block, GLuint binding) {
  if (!buffer_) {
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_UNIFORM_BUFFER, buffer_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(Block), nullptr, GL_DYNAMIC_DRAW);
  } else {
    glBindBuffer(GL_UNIFORM_BUFFER, buffer_);
  }
  glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(Block), &block);
  glBindBufferBase(GL_UNIFORM_BUFFER, binding, buffer_);
}

}  // namespace bl::host
