#pragma once
// Ends the coin holder's registration with the engine that made it: the
// registration outlives scenes on purpose, but must not outlive the engine
// whose settings store it writes (tools and tests run several engines).
#include "platform/EngineSystem.h"

namespace bl {

class CoinsManagerRelease : public EngineSystem {
 public:
  ~CoinsManagerRelease() override;
};

}  // namespace bl
