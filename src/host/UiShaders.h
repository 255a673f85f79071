#pragma once
// GLSL bodies of the UI pass (no #version line; see GlCommon). Every widget
// is a quad with one vertex layout. Three fragment stages share it, so the
// common pixels stay cheap on software rasterisers (which run every branch
// of a shader): plain or textured rectangles, glyphs from the font atlas,
// and shapes cut by a distance function (rounded, disc, ring, arrow, lock,
// wheel) with the radial fill.

namespace bl::host::shaders {

extern const char* const kUiVertex;
extern const char* const kUiRectFragment;
extern const char* const kUiGlyphFragment;
extern const char* const kUiShapeFragment;

}  // namespace bl::host::shaders
