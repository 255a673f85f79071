/*
 * Holds the GLSL source text of the 3D pass as plain strings, to be joined with #define lines
 * before compiling. Most bodies use the uniform block's members and the shared helper functions
 * without declaring them, so that block must come first, then the helpers, then the body. A vertex
 * and fragment pair must be built with the same defines, since their in and out variables appear
 * under matching conditions. Data flows from the depth programs into shadow maps, through the bake
 * into the ground light map, and from both into the surface programs; sky, sun and particles only
 * read the frame's values, and FXAA works on a finished colour image.
 */
#include "host/SceneShaders.h"

namespace bl::host::shaders {

// Mirrored by SceneUniforms::Block (std140: every member 16-byte aligned).
const char* const kFrameBlock = R"(
layout(std140) uniform Frame {
  mat4 uViewProjection;
  mat4 uInverseViewProjection;
  mat4 uStaticLight;    // world to the static shadow map's clip space
  mat4 uDynamicLight;   // world to the moving casters' map
  vec4 uCamera;         // eye position
  vec4 uToSun;          // unit vector towards the sun
  vec4 uSunColor;       // linear, times its intensity
  vec4 uSkyAmbient;     // light on faces turned up
  vec4 uGroundAmbient;  // on faces turned down
  vec4 uFogColor;       // rgb; a: the most fog
  vec4 uFog;            // x: start (m), y: 1 / (end - start)
  vec4 uLightmapRect;   // ground light map: x0, z0, 1 / width, 1 / depth (m)
  vec4 uShadowBias;     // normal offsets (m) for the static and moving maps; depth biases of the bake
  vec4 uZenith;         // sky straight up
  vec4 uHorizon;        // sky at eye height
  vec4 uGround;         // below the horizon
  vec4 uSun;            // x: cos of the disc's radius, y: cos of the glow's, z: the disc's share of the glow's width
  vec4 uCameraRight;    // the eye's axes in the world, for billboards
  vec4 uCameraUp;
};
)";

const char* const kCommon = R"(
// The sRGB curve (as the CPU's linearFromSrgb inverts it), from square
// roots: within half a step of 255 of the exact power and a fraction of its
// cost on software rasterisers.
vec3 encodeSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  vec3 s1 = sqrt(c);
  vec3 s2 = sqrt(s1);
  vec3 s3 = sqrt(s2);
  return mix(0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, c * 12.92, step(c, vec3(0.0031308)));
}
// Fog by depth from the eye, worked out per vertex: it is linear in the
// position, so it interpolates exactly and a pixel only clamps it.
float fogRamp(float depth) { return (depth - uFog.x) * uFog.y; }
float fogAmount(float ramp) {
  return clamp(ramp, 0.0, 1.0) * uFogColor.a;
}
// One hardware-filtered lookup (2x2 texels compared and blended); outside
// the map counts as sunlit.
float shadowTap(sampler2DShadow map, vec3 q) {
  float inside = step(0.0, q.x) * step(q.x, 1.0) * step(0.0, q.y) * step(q.y, 1.0) * step(q.z, 1.0);
  return mix(1.0, texture(map, q), inside);
}
)";

// A mat4 attribute takes four locations and a mat3 three, so aModel fills 4 to 7 and aNormalMatrix
// 9 to 11; a new input must avoid these. BATCH uses its normals as they come, so merged geometry
// needs unit normals for the per-vertex light to be right. The ambient weight is 1 for a face
// turned up, 0.5 for a wall and 0 for one turned down. Shadow positions are never divided by w,
// which holds only for light matrices without perspective. With x0 = -100 and a width of 200,
// world x = 50 reads the light map at 150 / 200 = 0.75.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
layout(location = 9) in mat3 aNormalMatrix;
layout(location = 12) in float aLayer;      // merged geometry: its texture layer
layout(location = 13) in vec4 aUvPlace;     // an instance's texture placement: xy scale, zw offset
layout(location = 14) in float aInstanceLayer;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out float vLayer;
out vec4 vColor;
out float vFog;
#if defined(FLAT) || defined(DISTANT)
// Flat pieces face up everywhere: their light is exact per vertex, and
// where they read the light map is linear in the position. Distant pieces
// take their light per vertex too, without shadow or highlight.
out vec3 vAmbient;
out vec3 vSunLight;
#endif
#ifdef FLAT
out vec2 vLightUv;
#endif
#if !defined(FLAT) && !defined(UNLIT) && !defined(DISTANT)
// Where the pixel is in the static and moving shadow maps, read a little off
// the surface (a texel or so along its normal) so a face never shadows
// itself; linear in the position, so exact per vertex.
out vec3 vStaticShadow;
out vec3 vDynamicShadow;
#endif
void main() {
#ifdef BATCH
  // Merged geometry is already in the world, its colours and texture
  // placement baked in.
  vec4 world = vec4(aPosition, 1.0);
  vec3 n = aNormal;
  vColor = aColor;
  vUv = aUv;
  vLayer = aLayer;
#else
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(aNormalMatrix * aNormal);
  vColor = aColor * aTint;
  vUv = aUv * aUvPlace.xy + aUvPlace.zw;
  vLayer = aInstanceLayer;
#endif
  vWorld = world.xyz;
  vNormal = n;
#if defined(FLAT) || defined(DISTANT)
  vAmbient = mix(uGroundAmbient.rgb, uSkyAmbient.rgb, n.y * 0.5 + 0.5);
  vSunLight = uSunColor.rgb * max(dot(n, uToSun.xyz), 0.0);
#endif
#ifdef FLAT
  vLightUv = (world.xz - uLightmapRect.xy) * uLightmapRect.zw;
#endif
#if !defined(FLAT) && !defined(UNLIT) && !defined(DISTANT)
  vStaticShadow = (uStaticLight * vec4(world.xyz + n * uShadowBias.x, 1.0)).xyz * 0.5 + 0.5;
  vDynamicShadow = (uDynamicLight * vec4(world.xyz + n * uShadowBias.y, 1.0)).xyz * 0.5 + 0.5;
#endif
  gl_Position = uViewProjection * world;
  vFog = fogRamp(gl_Position.w);
}
)";

// If several variants are defined, UNLIT wins over FLAT and FLAT over DISTANT. The roughness floor
// keeps a2 above zero for the division: roughness 0.5 gives a2 = 0.0625 and an exponent of 30,
// while below about 0.18 the cap of 2048 holds, so the highlight gets no tighter. A full metal
// loses its diffuse part and takes its base colour as f0. The two shadow taps multiply, so either
// map alone can block the sun; the sky reflection keeps 35% in shadow. Emissive is added before
// the fog, so distant glow fades too, and encoding comes last because everything above it is
// linear.
const char* const kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in float vLayer;
in vec4 vColor;
in float vFog;
#if defined(FLAT) || defined(DISTANT)
in vec3 vAmbient;
in vec3 vSunLight;
#endif
#ifdef FLAT
in vec2 vLightUv;
uniform sampler2D uLightmap;
#endif
#if !defined(FLAT) && !defined(UNLIT) && !defined(DISTANT)
in vec3 vStaticShadow;
in vec3 vDynamicShadow;
uniform sampler2DShadow uStaticShadow;
uniform sampler2DShadow uDynamicShadow;
#endif
#ifdef TEXTURED
uniform sampler2DArray uBase;  // every material texture, a layer each
#endif
uniform vec4 uSurface;   // metallic, roughness, alpha cut-off
uniform vec3 uEmissive;  // linear
layout(location = 0) out vec4 fragColor;

void main() {
  vec4 base = vColor;
#ifdef TEXTURED
  base *= texture(uBase, vec3(vUv, vLayer));
#endif
#ifdef MASK
  if (base.a < uSurface.z) discard;
  base.a = 1.0;
#endif
#if defined(UNLIT)
  vec3 colour = base.rgb + uEmissive;
#elif defined(FLAT)
  float sunlit = texture(uLightmap, vLightUv).r;
  vec3 colour = base.rgb * (vAmbient + vSunLight * sunlit) + uEmissive;
#elif defined(DISTANT)
  vec3 colour = base.rgb * (vAmbient + vSunLight) + uEmissive;
#else
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 v = normalize(uCamera.xyz - vWorld);
  vec3 l = uToSun.xyz;
  float ndl = max(dot(n, l), 0.0);
  float sunlit = shadowTap(uStaticShadow, vStaticShadow) * shadowTap(uDynamicShadow, vDynamicShadow);
  float metallic = uSurface.x;
  float rough = max(uSurface.y, 0.04);
  vec3 ambient = mix(uGroundAmbient.rgb, uSkyAmbient.rgb, n.y * 0.5 + 0.5);
  vec3 f0 = mix(vec3(0.04), base.rgb, metallic);
  // Blinn-Phong lobe matched to the roughness (as GGX's alpha = rough^2),
  // normalised so rough and smooth surfaces reflect the same energy.
  vec3 h = normalize(l + v);
  float a2 = rough * rough * rough * rough;
  float shininess = min(2.0 / a2 - 2.0, 2048.0);
  float ndh = max(dot(n, h), 0.0);
  float lobe = pow(ndh, shininess) * (shininess + 8.0) * 0.0398;
  float vdh = 1.0 - max(dot(v, h), 0.0);
  float vdh2 = vdh * vdh;
  vec3 fresnel = f0 + (1.0 - f0) * (vdh2 * vdh2 * vdh);
  // The sky in the mirror direction, fading out as the surface roughens
  // (a rough surface's sky light is its ambient).
  vec3 r = reflect(-v, n);
  vec3 sky = r.y >= 0.0 ? mix(uHorizon.rgb, uZenith.rgb, r.y) : mix(uHorizon.rgb, uGround.rgb, min(-r.y * 3.0, 1.0));
  float nv = 1.0 - max(dot(n, v), 0.0);
  float nv2 = nv * nv;
  float gloss = (1.0 - rough) * (1.0 - rough);
  vec3 skyFresnel = (f0 + (1.0 - f0) * (nv2 * nv2 * nv)) * gloss;
  vec3 colour = base.rgb * (1.0 - metallic) * (ambient + uSunColor.rgb * ndl * sunlit) +
                fresnel * lobe * uSunColor.rgb * (ndl * sunlit) +
                skyFresnel * sky * mix(0.35, 1.0, sunlit) + uEmissive;
#endif
  colour = mix(colour, uFogColor.rgb, fogAmount(vFog));
  fragColor = vec4(encodeSrgb(colour), base.a);
}
)";

// The product is written as matrix times matrix times point, in the same order as kBakeVertex.
// Rewriting only one of them, say to reuse a world position, could round differently and make the
// equal test drop pixels. The input locations match kSurfaceVertex, so the same instance layout
// can feed both.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLight;
// The light map's bake draws the same pieces through this and through its
// own program and tests depth for equal: the same sum both times.
invariant gl_Position;
void main() { gl_Position = uLight * aModel * vec4(aPosition, 1.0); }
)";

// The colour carries no information; the depth written beside it is the result. Nothing is
// discarded, so a piece covers its whole triangles here whatever its texture's alpha.
const char* const kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The world position serves the shadow lookups only; gl_Position repeats the full product instead
// of reusing it, to stay equal to the depth program's. vLightUv uses the same formula as the FLAT
// surface variant and spans the whole map even when uTopDown covers a patch, so the still layer is
// read at the texel being drawn.
const char* const kBakeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uTopDown;  // world to the light map's (or a patch of it's) clip space
out vec3 vWorld;
out vec2 vLightUv;
invariant gl_Position;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vLightUv = (world.xz - uLightmapRect.xy) * uLightmapRect.zw;
  gl_Position = uTopDown * aModel * vec4(aPosition, 1.0);
}
)";

// Works in two steps: the STILL variant writes the static share, then the other one reads that
// through uLightmap and multiplies in the moving casters. The layer read must therefore not be the
// one being drawn to, as GL leaves such a loop undefined. With 9 of 12 static taps lit the still
// value is 0.75; with 3 of 5 moving taps lit the result is 0.75 * 3 / 5 = 0.45. The moving loop
// takes every second entry of kDisc, so more than 6 taps would run past the table. Depth biases
// are subtracted here because no normal offset is applied.
const char* const kBakeFragment = R"(
in vec3 vWorld;
in vec2 vLightUv;
uniform sampler2DShadow uStaticShadow;
uniform sampler2DShadow uDynamicShadow;
uniform sampler2D uLightmap;  // the still layer, when composing the shown one
uniform vec4 uTexel;  // one texel of the static map and of the moving map, in their uv
layout(location = 0) out vec4 fragColor;

// Taps on a disc of radius 1, spread evenly (a Poisson-like pattern), so the
// soft edge has no steps. Constant bounds: the loops unroll.
const vec2 kDisc[12] = vec2[12](
  vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
  vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893),
  vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));

void main() {
  float sum = 0.0;
#ifdef STILL
  // Done rarely: many taps.
  vec3 s = (uStaticLight * vec4(vWorld, 1.0)).xyz * 0.5 + 0.5;
  s.z -= uShadowBias.z;
  for (int i = 0; i < 12; ++i) sum += shadowTap(uStaticShadow, s + vec3(kDisc[i] * uTexel.x * 1.6, 0.0));
  fragColor = vec4(sum / 12.0);
#else
  // Each frame where a car's shadow falls: the still value times a few taps
  // of the moving map.
  vec3 d = (uDynamicLight * vec4(vWorld, 1.0)).xyz * 0.5 + 0.5;
  d.z -= uShadowBias.w;
  for (int i = 0; i < 5; ++i) sum += shadowTap(uDynamicShadow, d + vec3(kDisc[i * 2] * uTexel.y * 2.5, 0.0));
  fragColor = vec4(texture(uLightmap, vLightUv).r * sum / 5.0);
#endif
}
)";

// Needs no vertex buffer, but a draw of 16 * 4 * 6 = 384 vertices; the 4 and 16 in the text must
// change together with kSkyColumns and kSkyRows. Vertex 31, for example, is corner 1 of cell 5:
// column 1 + 1 gives x = 0, row 1 gives y = -0.875. The square root makes the colour change
// fastest near the horizon: up = 0.25 is already halfway to the zenith. Depth comes out as exactly
// 1, so a strict less-than test against a buffer cleared to 1 would reject the sky.
const char* const kSkyVertex = R"(
out vec3 vColor;
void main() {
  // A grid of kSkyRows x kSkyColumns cells over the screen, two triangles
  // each; the gradient is worked out and encoded per vertex, so a pixel only
  // copies a colour.
  int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
  int cx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
  int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
  float x = float(cell % 4 + cx) / 4.0 * 2.0 - 1.0;
  float y = float(cell / 4 + cy) / 16.0 * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(x, y, 1.0, 1.0);
  float up = normalize(far.xyz / far.w - uCamera.xyz).y;
  vec3 c = up >= 0.0 ? mix(uHorizon.rgb, uZenith.rgb, sqrt(up)) : mix(uHorizon.rgb, uGround.rgb, min(-up * 4.0, 1.0));
  vColor = encodeSrgb(c);
  gl_Position = vec4(x, y, 1.0, 1.0);  // on the far plane
}
)";

// The colour arrives already sRGB-encoded from the vertices; encoding it again here would wash it
// out.
const char* const kSkyFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The helper axis switches when the sun is nearly overhead, since the cross product of parallel
// vectors is zero and cannot be normalised. uSun.y must be above 0: a cosine of 0.995 gives a
// reach of about 0.1. Writing clip.w as z as well puts the square at depth 1, and with the sun
// behind the eye w is negative, so the square is clipped away.
const char* const kSunVertex = R"(
out vec2 vAt;
void main() {
  // A square around the sun's direction on the far plane, as wide as its
  // glow; directions project with w = 0, so it sits at infinity.
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID / 2)) * 2.0 - 1.0;
  vec3 d = uToSun.xyz;
  vec3 side = normalize(cross(abs(d.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0), d));
  vec3 up = cross(d, side);
  float reach = sqrt(1.0 - uSun.y * uSun.y) / uSun.y;  // tan of the glow's radius
  vec4 clip = uViewProjection * vec4(d + (side * corner.x + up * corner.y) * reach, 0.0);
  vAt = corner;
  gl_Position = vec4(clip.xy, clip.w, clip.w);
}
)";

// With uSun.z = 0.2 the disc is full out to r = 0.17 and gone at 0.2, which smooths its rim. The
// glow reaches zero at r = 1, so the square's corners, at r = 1.41, add nothing and its outline
// stays invisible. Alpha 0 leaves the target's alpha as it was under additive blending.
const char* const kSunFragment = R"(
in vec2 vAt;
layout(location = 0) out vec4 fragColor;
void main() {
  // vAt: 1 at the glow's edge; the disc is uSun.z of that across.
  float r = length(vAt);
  float disc = 1.0 - smoothstep(uSun.z * 0.85, uSun.z, r);
  float glow = max(1.0 - r, 0.0);
  glow = glow * glow * 0.35;
  vec3 light = min(uSunColor.rgb, vec3(1.0));
  // Added to the sky already drawn (blending ONE, ONE).
  fragColor = vec4(encodeSrgb(light) * disc + light * glow, 0.0);
}
)";

// Fog acts differently on the two kinds. A puff shifts towards the fog colour and keeps its alpha;
// a glowing one keeps its colour and loses alpha, because adding fog-coloured light would brighten
// the picture instead of hiding the flame. Only the position is rotated, not vAt, so the shape
// turns with its square.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 aCentre;  // xyz, w: size across (m)
layout(location = 1) in vec4 aColor;   // linear, alpha
layout(location = 2) in vec4 aLook;    // rotation (rad), flake 0/1, glows 0/1
out vec2 vAt;
out vec4 vColor;
out float vFlake;
out float vGlows;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID / 2)) * 2.0 - 1.0;
  float c = cos(aLook.x), s = sin(aLook.x);
  vec2 turned = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y) * (aCentre.w * 0.5);
  vec3 world = aCentre.xyz + uCameraRight.xyz * turned.x + uCameraUp.xyz * turned.y;
  gl_Position = uViewProjection * vec4(world, 1.0);
  // Puffs take the sky's and the sun's light; flames give their own.
  vec3 light = mix(uSkyAmbient.rgb + uSunColor.rgb * 0.55, vec3(1.6), aLook.z);
  float fog = fogAmount(fogRamp(gl_Position.w));
  vColor = vec4(mix(aColor.rgb * light, uFogColor.rgb, fog * (1.0 - aLook.z)), aColor.a * (1.0 - fog * aLook.z));
  vAt = corner;
  vFlake = aLook.y;
  vGlows = aLook.z;
}
)";

// Halfway out by squared distance (0.5) a puff's coverage is 0.5 * 0.5 = 0.25, leaving 0.75 of
// what lies behind; a glowing one outputs alpha 0 and so keeps all of it. The colour is encoded
// before it is multiplied by the coverage, as the target holds encoded values.
const char* const kParticleFragment = R"(
in vec2 vAt;
in vec4 vColor;
in float vFlake;
in float vGlows;
layout(location = 0) out vec4 fragColor;
void main() {
  // A soft round puff, or a flat flake filling its square.
  float soft = max(1.0 - dot(vAt, vAt), 0.0);
  float a = mix(soft * soft, 1.0, vFlake) * vColor.a;
  // Premultiplied: blended ONE, ONE_MINUS_SRC_ALPHA, glowing ones only add.
  fragColor = vec4(encodeSrgb(vColor.rgb) * a, a * (1.0 - vGlows));
}
)";

// Vertices 0, 1 and 2 give corners (0, 0), (2, 0) and (0, 2), which land at (-1, -1), (3, -1) and
// (-1, 3) in clip space. The parts outside the screen are clipped, so vUv runs from 0 to 1 over
// the visible area, with no diagonal seam as two triangles would have.
const char* const kFxaaVertex = R"(
out vec2 vUv;
void main() {
  // One triangle over the whole screen.
  vec2 corner = vec2(float((gl_VertexID & 1) * 2), float((gl_VertexID & 2)));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Edges found by luminance; along each, the pixel is blended with its
// neighbours across the edge's direction, as far as the contrast asks.
const char* const kFxaaFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // 1 / size
layout(location = 0) out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 m = texture(uScene, vUv).rgb;
  float nw = luma(texture(uScene, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
  float ne = luma(texture(uScene, vUv + vec2(1.0, -1.0) * uTexel).rgb);
  float sw = luma(texture(uScene, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
  float se = luma(texture(uScene, vUv + vec2(1.0, 1.0) * uTexel).rgb);
  float lm = luma(m);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.0312, hi * 0.125)) {  // no edge: as it is
    fragColor = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uScene, vUv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uScene, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
  float lb = luma(b);
  fragColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

}  // namespace bl::host::shaders
