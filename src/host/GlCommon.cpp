/*
 * Issues indexed and plain draws and adds each one to a single tally, a static inside drawStats()
 * shared by the whole program. A draw with no vertices or no instances returns before reaching GL
 * or the tally, so the counts hold only draws that were issued. The tally grows until a caller
 * clears it through the reference.
 */
#include "host/GlCommon.h"

namespace bl::host {

const char* shaderVersionLine() {
#ifdef __EMSCRIPTEN__
  // ES gives fragment shaders no default precision for these types, so they would not compile
  // without it.
  return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\nprecision mediump "
         "sampler2DArray;\n";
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
  // GL wants a byte offset here, so firstIndex 6 becomes 24.
  glDrawElements(mode, indexCount, GL_UNSIGNED_INT, reinterpret_cast<const void*>(firstIndex * sizeof(GLuint)));
  drawStats().drawCalls++;
  drawStats().vertices += indexCount;
  if (mode == GL_TRIANGLES) drawStats().triangles += indexCount / 3;
}

void drawIndexedInstanced(GLenum mode, int indexCount, int instances, size_t firstIndex) {
  if (indexCount <= 0 || instances <= 0) return;
  glDrawElementsInstanced(mode, indexCount, GL_UNSIGNED_INT, reinterpret_cast<const void*>(firstIndex * sizeof(GLuint)),
                          instances);
  drawStats().drawCalls++;
  drawStats().vertices += indexCount * instances;
  if (mode == GL_TRIANGLES) drawStats().triangles += indexCount / 3 * instances;
}

void drawArraysInstanced(GLenum mode, int first, int count, int instances) {
  if (count <= 0 || instances <= 0) return;
  glDrawArraysInstanced(mode, first, count, instances);
  drawStats().drawCalls++;
  drawStats().vertices += count * instances;
  if (mode == GL_TRIANGLES) drawStats().triangles += count / 3 * instances;
}

void drawArrays(GLenum mode, int first, int count) {
  if (count <= 0) return;
  glDrawArrays(mode, first, count);
  drawStats().drawCalls++;
  drawStats().vertices += count;
  if (mode == GL_TRIANGLES) drawStats().triangles += count / 3;
}

}  // namespace bl::host
