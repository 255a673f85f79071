// Drops the coin holder's registration when the engine that made it goes.
#include "progress/CoinsManagerRelease.h"

#include "platform/Reflect.h"
#include "progress/CoinsManager.h"

namespace bl {

CoinsManagerRelease::~CoinsManagerRelease() { CoinsManager::Instance.release(engine()); }

BL_REGISTER_SYSTEM(CoinsManagerRelease, SystemOrder::Game);

}  // namespace bl
