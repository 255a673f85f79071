#pragma once
// The coin balance of the three game modes ("TotalCoins"): the level reward
// is added and vehicle purchases are paid through the registered holder.
//
// The registered holder (`Instance`) is kept outside the scene object: it
// holds the settings store and the cached balance, and a handle telling
// whether the component that registered it still lives. So AddCoins and
// DeductCoins keep working after the holder's scene was unloaded, and a
// holder in a later scene replaces it only then.
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace bl {

class Engine;
class SettingsStore;

class CoinsManager : public Behaviour {
 public:
  class Holder {
   public:
    // Add or subtract on the stored balance, then re-read it into
    // TotalCoins. No floor at 0 and no flush: a purchase checks the balance
    // before it deducts. A sum past the 32-bit range stays at its end (with
    // a log line) rather than wrapping round.
    void AddCoins(int32_t Amount);
    void DeductCoins(int32_t Amount);

    // Cached copy of "TotalCoins" after the last registration or change.
    int32_t TotalCoins = 0;

    // A holder has registered (in this scene or one since unloaded).
    bool registered() const { return store_ != nullptr; }
    // The registering component is still alive (its scene is loaded).
    bool live() const { return static_cast<bool>(component_); }
    CoinsManager* component() const { return component_.get(); }
    // Forgets a registration made under `engine`, which is shutting down, so
    // no later call reaches its store.
    void release(const Engine& engine);

   private:
    friend class CoinsManager;
    void change(int64_t delta);
    // The store of the engine that ran the holder's scene; valid until that
    // engine shuts down (CoinsManagerRelease clears it then).
    SettingsStore* store_ = nullptr;
    Engine* engine_ = nullptr;
    Ref<CoinsManager> component_;
  };

  static Holder Instance;

  // Mirrors Instance.TotalCoins while this component is the registered one.
  int32_t TotalCoins = 0;

  void start() override;

  // Operations for bindings and delayed calls; they act on the registered
  // holder, like every caller does.
  void AddCoins(int Amount);
  void DeductCoins(int Amount);
};

}  // namespace bl
