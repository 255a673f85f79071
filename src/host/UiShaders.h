#pragma once
// GLSL bodies of the UI pass (no #version line; see GlCommon). Every widget
// is a quad with one vertex layout. The fragment programs are split so each
// pixel runs only what its widget needs (software rasterisers run every
// branch of a shader): plain rectangles (TEXTURED: with an image), glyphs
// from the font atlas, and shapes cut by one distance function each
// (#define KIND: rounded, disc, ring, arrow, lock, wheel) with one fill each
// (#define FILL: none, horizontal, vertical, radial).

namespace bl::host::shaders {

extern const char* const kUiVertex;
extern const char* const kUiRectFragment;
extern const char* const kUiGlyphFragment;
extern const char* const kUiShapeFragment;

}  // namespace bl::host::shaders
