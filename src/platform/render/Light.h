#pragma once
// A directional light shining along its object's forward axis.
#include "platform/Component.h"
#include "platform/Math.h"

namespace bl {

class Light : public Component {
 public:
  Vec4 color{1.f, 0.96f, 0.9f, 1.f};
  float intensity = 1.f;
  Vec4 ambient{0.35f, 0.38f, 0.42f, 1.f};  // light from everywhere, so shadowed sides are not black

  Vec3 direction() const;  // world, unit length

 protected:
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace bl
