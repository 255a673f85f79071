#pragma once
// A keyframed clip of an animator: curves that move, turn, scale or switch
// on and off the animator's object or objects below it (by path), and
// events that call a named operation at a time in the clip. Times are
// seconds of the clip; rotations are Euler degrees, interpolated per angle
// so a key from 0 to 180 turns half a circle the way it is written.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Value.h"

namespace bl {

class Object;

struct AnimationCurve {
  enum class Property { LocalPosition, LocalRotation, LocalScale, Active };
  enum class Interpolation { Linear, Step };

  std::string path;  // below the animator's object; "" is the object itself
  Property property = Property::LocalPosition;
  Interpolation interpolation = Interpolation::Linear;  // active flags always step
  std::vector<float> times;                             // ascending
  std::vector<Vec3> values;                             // active flags: x is 1 (on) or 0 (off)
  Ref<Object> target;                                   // resolved by the animator

  // The curve's value at `t` seconds: the first key before it, the last
  // after it.
  Vec3 valueAt(float t) const;
};

struct AnimationEvent {
  float time = 0.f;  // seconds into the clip
  std::string op;
  OpArg arg;
};

class AnimationClip {
 public:
  std::string name;
  float length = 0.f;  // seconds, > 0
  bool loop = false;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;  // sorted by time

  // Poses every resolved target at `t` seconds into the clip.
  void sample(float t) const;

  // Reads the scene form ({"length": 2, "loop": false, "curves": [...],
  // "events": [...]}); an empty string on success, else the reason.
  static std::string fromValue(const std::string& name, const Value& v, AnimationClip& out);
  Value toValue() const;
};

}  // namespace bl
