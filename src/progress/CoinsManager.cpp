// Holds the coin balance: registers the first holder whose scene starts and
// adds or deducts coins on the stored "TotalCoins" through it, even after
// that holder's scene was unloaded.
#include "progress/CoinsManager.h"

#include <string>

#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "progress/ProgressStore.h"

namespace bl {

CoinsManager::Holder CoinsManager::Instance;

void CoinsManager::Holder::AddCoins(int32_t Amount) { change(Amount); }

void CoinsManager::Holder::DeductCoins(int32_t Amount) {
  // Negated in unsigned arithmetic so INT32_MIN wraps instead of overflowing.
  change(static_cast<int32_t>(0u - static_cast<uint32_t>(Amount)));
}

void CoinsManager::Holder::change(int32_t delta) {
  if (!store_) return;  // callers check registered() and log; nothing to act on
  ProgressStore store(*store_);
  uint32_t sum = static_cast<uint32_t>(store.read(ProgressStore::kTotalCoins, 0)) + static_cast<uint32_t>(delta);
  store.write(ProgressStore::kTotalCoins, static_cast<int32_t>(sum));
  TotalCoins = store.read(ProgressStore::kTotalCoins, 0);
  if (CoinsManager* c = component_.get()) c->TotalCoins = TotalCoins;
}

void CoinsManager::Holder::release(const Engine& engine) {
  if (engine_ != &engine) return;
  store_ = nullptr;
  engine_ = nullptr;
  component_.reset();
}

void CoinsManager::start() {
  // Registration happens at scene start, not creation: a second holder of the
  // same scene leaves the first one registered.
  if (!Instance.live()) {
    Instance.store_ = &engine().settings();
    Instance.engine_ = &engine();
    Instance.component_ = Ref<CoinsManager>(this);
  }
  TotalCoins = ProgressStore(engine()).read(ProgressStore::kTotalCoins, 0);
  if (Instance.component() == this) Instance.TotalCoins = TotalCoins;
}

void CoinsManager::AddCoins(int Amount) {
  if (!Instance.registered()) {
    engine().log("CoinsManager: no coin holder has started; " + std::to_string(Amount) + " coins not added");
    return;
  }
  Instance.AddCoins(Amount);
}

void CoinsManager::DeductCoins(int Amount) {
  if (!Instance.registered()) {
    engine().log("CoinsManager: no coin holder has started; " + std::to_string(Amount) + " coins not deducted");
    return;
  }
  Instance.DeductCoins(Amount);
}

BL_REGISTER_CLASS(CoinsManager, [](auto& c) {
  c.field("TotalCoins", &CoinsManager::TotalCoins);
  c.op("AddCoins", &CoinsManager::AddCoins);
  c.op("DeductCoins", &CoinsManager::DeductCoins);
});

}  // namespace bl
