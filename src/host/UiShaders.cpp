/*
 * The vertex program turns pixel positions into clip space and hands uv, colour, shape values and
 * quad size on unchanged to whichever fragment program is linked with it. The plain and glyph
 * programs read only uv and colour. The shape program first discards what the fill hides, then
 * takes the colour, then turns a signed pixel distance into edge coverage: with a distance slope
 * of 1 per pixel, -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0, so the edge fades over one pixel.
 */
#include "host/UiShaders.h"

namespace bl::host::shaders {

// Clip space runs from -1 to 1 with y up, hence the negated y: in an 800 x 600 viewport, (0, 0)
// becomes (-1, 1) and (800, 600) becomes (1, -1). uViewport must be non-zero, as it divides the
// position. aShape and aSize have to be equal on all vertices of a quad, since they are
// interpolated on the way to the fragment program.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // window pixels, y down
layout(location = 1) in vec2 aUv;        // quad-local 0..1 (y up), or atlas uv for glyphs
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;     // kind, fill method, fill amount, line width (fraction)
layout(location = 4) in vec2 aSize;      // quad size in pixels
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vSize;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vSize = aSize;
  vec2 ndc = aPosition / uViewport * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// The vertex colour is the whole result, or a tint multiplied into the image; white at full alpha
// shows the image as it is. No edge is softened here.
const char* const kUiRectFragment = R"(
in vec2 vUv;
in vec4 vColor;
#ifdef TEXTURED
uniform sampler2D uImage;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef TEXTURED
  fragColor = texture(uImage, vUv) * vColor;
#else
  fragColor = vColor;
#endif
}
)";

// The atlas's red channel is coverage and scales alpha only: a half-covered pixel of a colour with
// alpha 0.5 comes out at 0.25. The rgb stays unmultiplied, so blending has to weight it by alpha.
const char* const kUiGlyphFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uFont;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r); }
)";

// KIND (UiPainter::Shape) and FILL (UiPainter::Fill) are #defined in front:
// each program holds one shape's distance function and one fill.
const char* const kUiShapeFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vSize;
#ifdef TEXTURED
uniform sampler2D uImage;
#endif
layout(location = 0) out vec4 fragColor;

float box(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
float segment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}

// Signed distance in pixels (negative inside) of the shape in a quad of
// vSize pixels; p is pixels from the quad's centre, y up.
float shapeDistance(vec2 p) {
  vec2 h = vSize * 0.5;
  float m = min(h.x, h.y);
#if KIND == 2
  return box(p, h, min(m, 0.25 * m + 6.0));                           // rounded rectangle
#elif KIND == 3
  return length(p / h) * m - m;                                       // disc (ellipse)
#elif KIND == 4
  float line = max(vShape.w * m, 1.0);
  return abs(length(p / h) * m - (m - line * 0.5)) - line * 0.5;      // ring
#elif KIND == 5
  vec2 q = vec2(p.x / h.x, abs(p.y) / h.y);                           // arrow pointing right
  float head = max(q.x * 0.6 + q.y - 0.6, -q.x - 0.1);
  float shaft = max(abs(q.x + 0.45) - 0.45, q.y - 0.28);
  return min(max(head, q.x - 1.0), shaft) * m;
#elif KIND == 6
  float body = box(p - vec2(0.0, -0.25 * h.y), vec2(0.75 * m, 0.55 * m), 0.12 * m);  // padlock
  float shackle = max(abs(length(p - vec2(0.0, 0.25 * h.y)) - 0.45 * m) - 0.13 * m, -p.y + 0.1 * h.y);
  return min(body, shackle);
#elif KIND == 7
  float rim = abs(length(p) - 0.85 * m) - 0.12 * m;                   // steering wheel
  float hub = length(p) - 0.2 * m;
  float spokes = min(segment(p, vec2(-0.85 * m, 0.0), vec2(0.85 * m, 0.0)), segment(p, vec2(0.0), vec2(0.0, -0.85 * m))) - 0.08 * m;
  return min(min(rim, hub), spokes);
#else
  return box(p, h, 0.0);
#endif
}

const float PI = 3.14159265;

void main() {
  float amount = vShape.z;
#if FILL == 1
  if (vUv.x > amount) discard;
#elif FILL == 2
  if (vUv.y > amount) discard;
#elif FILL == 3
  // Clockwise from the top, as a timer ring empties.
  vec2 d = vUv - 0.5;
  float turn = atan(d.x, d.y) / (2.0 * PI);
  if (turn < 0.0) turn += 1.0;
  if (turn > amount) discard;
#endif
#ifdef TEXTURED
  vec4 color = texture(uImage, vUv) * vColor;
#else
  vec4 color = vColor;
#endif
#if KIND != 0
  vec2 p = (vUv - 0.5) * vSize;
  float dist = shapeDistance(p);
  color.a *= clamp(0.5 - dist / max(fwidth(dist), 1e-4), 0.0, 1.0);
#endif
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)";

}  // namespace bl::host::shaders
