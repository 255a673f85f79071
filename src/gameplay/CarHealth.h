#pragma once
// The health of the player's car as the level play manager sees it: a revive
// fills it up again. The damage component on each parking-mode car
// implements it, so the manager needs nothing else of the level's objects.
namespace bl {

class CarHealth {
 public:
  // Health back to full and the health bar with it.
  virtual void restoreHealth() = 0;

 protected:
  ~CarHealth() = default;
};

}  // namespace bl
