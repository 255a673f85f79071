#pragma once
// An animation state machine: states playing keyframed clips (local
// transforms and active flags), transitions on boolean parameters, events at
// clip times that call named operations. While disabled it holds still;
// enabling it plays from the current state.
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace bl {

class Animator : public Component {
 public:
  void setBool(std::string_view parameter, bool value);
  bool getBool(std::string_view parameter) const;

  // Normalized time of the current state of layer 0: 1 is one full play.
  float normalizedTime() const;
  const std::string& currentState() const;
  // False once a non-looping state has played to its end (or while disabled).
  bool isPlaying() const;
};

}  // namespace bl
