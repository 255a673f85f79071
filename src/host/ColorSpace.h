#pragma once
// Colours are authored in sRGB (what a colour picker shows) and shaded in
// linear light; the shaders encode their result back to sRGB with the same
// curve (see SceneShaders), so an unlit colour shows exactly as authored on
// the desktop and on the web alike.
#include <cmath>

#include "platform/Math.h"

namespace bl::host {

inline float linearFromSrgb(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
inline Vec3 linearFromSrgb(const Vec3& c) {
  return Vec3(linearFromSrgb(c.r), linearFromSrgb(c.g), linearFromSrgb(c.b));
}
// The colour channels converted, alpha kept (it is a coverage, not light).
inline Vec4 linearFromSrgb(const Vec4& c) { return Vec4(linearFromSrgb(Vec3(c)), c.a); }

inline float srgbFromLinear(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}

}  // namespace bl::host
