#include "platform/EngineSystem.h"

namespace bl {

std::vector<SystemFactory>& systemFactories() {
  // Function-local: systems register from static initialisers of any file.
  static std::vector<SystemFactory> factories;
  return factories;
}

}  // namespace bl
