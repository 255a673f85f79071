// The names scene and model files give alpha modes.
#include "platform/render/Material.h"

namespace bl {

namespace {

// One table serves both directions of the lookup, so a new row reaches parsing and printing
// together. An unknown name returns false and leaves `out` untouched; a mode without a row prints
// as "opaque".
struct AlphaModeName {
  const char* name;
  AlphaMode mode;
};
constexpr AlphaModeName kAlphaModes[] = {
    {"opaque", AlphaMode::Opaque}, {"mask", AlphaMode::Mask}, {"blend", AlphaMode::Blend}};

}  // namespace

bool alphaModeByName(std::string_view name, AlphaMode& out) {
  for (const auto& m : kAlphaModes)
    if (name == m.name) {
      out = m.mode;
      return true;
    }
  return false;
}

const char* alphaModeName(AlphaMode mode) {
  for (const auto& m : kAlphaModes)
    if (m.mode == mode) return m.name;
  return "opaque";
}

}  // namespace bl
