#pragma once
// OpenGL plumbing shared by the drawing code. Only the OpenGL ES 3.0 subset
// is used, so the same calls serve the desktop (GL 3.3 core) and WebGL2;
// the shader version line is the one thing chosen per target.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace bl::host {

// "#version 330 core" on the desktop, "#version 300 es" with precision
// lines for ES/WebGL; prepended to every shader body.
const char* shaderVersionLine();

// Draw calls issued since the last reset: the frame budget (a gameplay
// level must stay within 150) is checked against this.
struct DrawStats {
  int drawCalls = 0;
  int triangles = 0;
  int vertices = 0;  // vertices the calls fed in (indices x instances)
};
DrawStats& drawStats();

// glDrawElements with GL_UNSIGNED_INT indices, counted in drawStats().
void drawIndexed(GLenum mode, int indexCount, size_t firstIndex = 0);
// glDrawElementsInstanced with GL_UNSIGNED_INT indices, counted as one call.
void drawIndexedInstanced(GLenum mode, int indexCount, int instances, size_t firstIndex = 0);
// glDrawArrays, counted.
void drawArrays(GLenum mode, int first, int count);
// glDrawArraysInstanced, counted as one call.
void drawArraysInstanced(GLenum mode, int first, int count, int instances);

}  // namespace bl::host
