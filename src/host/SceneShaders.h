#pragma once
// GLSL bodies of the 3D pass (no #version line; see GlCommon). Written in
// the common subset of GLSL 3.30 and GLSL ES 3.00, so the desktop and the
// web shade alike. Every program reads the frame's values from one uniform
// block (kFrameBlock, filled once a frame by SceneUniforms) and writes
// sRGB-encoded colour: shading is done in linear light and encoded at the
// end, identically on both targets (no sRGB framebuffer is assumed).
//
// Surface programs come in variants chosen by #define lines put in front:
//   UNLIT     colour and texture as they are, plus emissive and fog
//   FLAT      ground-like pieces: sun and sky per vertex, shadow from the
//             ground light map (static and moving casters baked in)
//   DISTANT   scenery far from the eye: sun and sky per vertex, no shadow
//             or highlight (both too small to see there)
//   (neither) everything else: per-pixel sun with a highlight from
//             metallic/roughness, hemisphere ambient, a sky reflection, and
//             the static and moving shadow maps
//   TEXTURED  the base colour texture multiplies the colour
//   MASK      pixels below the alpha cut-off are left out
//   BATCH     merged still geometry, already in the world (no instance)
// Software rasterisers run both sides of every branch, so these choices are
// compile-time, not uniforms.

namespace bl::host::shaders {

// The uniform block every scene program declares (binding point 0).
extern const char* const kFrameBlock;
// encodeSrgb(), fogAmount().
extern const char* const kCommon;

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
// Depth only, for the shadow maps: uLight is the map's light matrix.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The ground light map: flat pieces seen from straight above, each texel
// the share of sunlight reaching it through the static and moving shadow
// maps, softened with many taps (done once per change, read with one).
extern const char* const kBakeVertex;
extern const char* const kBakeFragment;
// The sky: a full-screen grid of kSkyRows x kSkyColumns cells shaded by view
// direction.
constexpr int kSkyRows = 16, kSkyColumns = 4;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The sun's disc and glow: one square (a four-vertex strip) added over the
// sky where the sun stands.
extern const char* const kSunVertex;
extern const char* const kSunFragment;

// Particles: camera-facing quads, one instance each (ParticleRenderer).
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

// FXAA: the finished scene smoothed along its edges, over the whole screen.
extern const char* const kFxaaVertex;
extern const char* const kFxaaFragment;

}  // namespace bl::host::shaders
