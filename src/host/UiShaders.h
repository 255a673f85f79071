#pragma once
// GLSL bodies of the UI pass (no #version line; see GlCommon). Every widget
// is a quad; the fragment shader cuts its shape (rectangle, rounded, disc,
// ring, arrow, lock, wheel), applies the image fill and samples either the
// image's texture or the font atlas, so a screen draws in a few calls.

namespace bl::host::shaders {

extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace bl::host::shaders
