#pragma once
// The look of a scene's world around its objects: the sky's gradient and
// sun disc, the fog that fades distant things into the horizon, the
// hemisphere ambient (sky light from above, bounce from the ground below)
// and how many particles its effects may show at once. The last enabled one
// serves; without one the host derives a daylight look from the camera's
// clear colour and the sun's ambient. Colours are sRGB as authored (alpha
// unused except where said).
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace bl {

class Environment : public Component {
 public:
  Vec4 skyColor{0.33f, 0.55f, 0.86f, 1.f};      // straight up
  Vec4 horizonColor{0.72f, 0.82f, 0.92f, 1.f};  // at eye height
  Vec4 groundColor{0.42f, 0.44f, 0.45f, 1.f};   // below the horizon, past the level's edge
  // Fog: none up to fogStart metres from the eye, rising to fogColor's alpha
  // (1: all fog) at fogEnd.
  Vec4 fogColor{0.72f, 0.82f, 0.92f, 0.85f};
  float fogStart = 60.f;
  float fogEnd = 400.f;
  Vec4 ambientSky{0.42f, 0.47f, 0.56f, 1.f};     // on faces turned up
  Vec4 ambientGround{0.26f, 0.25f, 0.23f, 1.f};  // on faces turned down
  float sunSize = 1.6f;                          // angular radius of the sun's disc, degrees; 0 for none
  int32_t particleBudget = 800;                  // particles alive at once across the scene

  std::string validate() const override;

 protected:
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace bl
