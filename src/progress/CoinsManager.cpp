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

void CoinsManager::Holder::DeductCoins(int32_t Amount) { change(-int64_t{Amount}); }

void CoinsManager::Holder::change(int64_t delta) {
  if (!store_) return;  // callers check registered() and log; nothing to act on
  ProgressStore store(*store_);
  std::string note;
  store.add(ProgressStore::kTotalCoins, delta, note);
  if (!note.empty() && engine_) engine_->log("CoinsManager: " + note);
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
