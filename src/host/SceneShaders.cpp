#include "host/SceneShaders.h"

namespace bl::host::shaders {

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uUvTransform;  // xy scale, zw offset
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;     // metres: start, end
uniform vec3 uToLight;      // unit vector towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uUnlit;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
out vec3 vAmbient;
out vec3 vSun;
out float vFog;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  // Light and fog per vertex: the primitives' faces are flat (exact there)
  // and software rasterisers pay for every per-pixel instruction. Only the
  // shadow lookup is left to the fragments.
  vec3 n = normalize(uNormalMatrix * aNormal);
  float lit = 1.0 - uUnlit;
  vAmbient = mix(vec3(1.0), mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5), lit);
  vSun = uSunColor * max(dot(n, uToLight), 0.0) * lit;
  float fog = clamp((distance(world.xyz, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  vFog = fog * fog;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  vLight = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
in vec3 vAmbient;
in vec3 vSun;
in float vFog;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadow;
uniform vec4 uTint;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;

void main() {
  vec4 base = texture(uTexture, vUv) * vColor * uTint;
  // Outside the shadow map's box counts as sunlit (clamped coordinates
  // would smear the border texels across the level).
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) * step(p.z, 1.0);
  float sun = mix(1.0, texture(uShadow, p), inside);
  fragColor = vec4(mix(base.rgb * (vAmbient + vSun * sun), uFogColor, vFog), base.a);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

const char* const kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec3 vColor;
void main() {
  // A strip of kSkyRows bands across the screen (two vertices a row); the
  // gradient is worked out per vertex, so each pixel only copies a colour.
  float x = float(gl_VertexID & 1) * 2.0 - 1.0;
  float y = float(gl_VertexID / 2) / 16.0 * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(x, y, 1.0, 1.0);
  float up = normalize(far.xyz / far.w - uCameraPosition).y;
  vColor = up >= 0.0 ? mix(uHorizon, uZenith, sqrt(up)) : mix(uHorizon, uGround, min(-up * 4.0, 1.0));
  gl_Position = vec4(x, y, 1.0, 1.0);  // on the far plane
}
)";

const char* const kSkyFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

}  // namespace bl::host::shaders
