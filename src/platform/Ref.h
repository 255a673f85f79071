#pragma once
// Handles that know when their target died. Every object and component owns a
// life token; a Ref to it reads null once the target is destroyed (or its
// scene unloaded), so a class-level instance never dangles.
#include <cassert>
#include <memory>

namespace bl {

struct LifeToken {
  bool alive = true;
};

class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<LifeToken>()) {}
  ~Lifetime() { token_->alive = false; }
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  bool alive() const { return token_->alive; }

 protected:
  // Called by the engine when the target is queued for destruction, so
  // handles read null from that moment on, before the memory goes.
  void markDead() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), token_(target ? target->lifeToken() : nullptr) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref used after its target died");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace bl
