#include "host/GlCommon.h"

namespace bl::host {

const char* shaderVersionLine() {
#ifdef __EMSCRIPTEN__
  return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
  return "#version 330 core\n";
#endif
}

DrawStats& drawStats() {
  static DrawStats stats;
  return stats;
}

void drawIndexed(GLenum mode, int indexCount, size_t firstIndex) {
  if (indexCount <= 0) return;
  glDrawElements(mode, indexCount, GL_UNSIGNED_INT, reinterpret_cast<const void*>(firstIndex * sizeof(GLuint)));
  drawStats().drawCalls++;
  if (mode == GL_TRIANGLES) drawStats().triangles += indexCount / 3;
}

void drawArrays(GLenum mode, int first, int count) {
  if (count <= 0) return;
  glDrawArrays(mode, first, count);
  drawStats().drawCalls++;
  if (mode == GL_TRIANGLES) drawStats().triangles += count / 3;
}

}  // namespace bl::host
