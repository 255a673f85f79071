#pragma once
// GLSL bodies of the 3D pass (no #version line; see GlCommon). Written in
// the common subset of GLSL 3.30 and GLSL ES 3.00.

namespace bl::host::shaders {

// Lit surfaces: sun diffuse with a shadow-map lookup, ambient from a sky and
// ground colour, texture with offset/scale, distance fog towards the horizon.
// Unlit materials show their texture and colour as they are (and fog).
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The sky: a full-screen strip of kSkyRows bands shaded by view direction.
constexpr int kSkyRows = 16;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace bl::host::shaders
