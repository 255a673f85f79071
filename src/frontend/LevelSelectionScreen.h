#pragma once
// The level selection of a game mode: a grid of level buttons of which
// levels 0 to the unlock counter can be pressed, rings on the stored level
// and control scheme, the controls menu after a level is chosen, and the
// direct start of the next level when the completion panel asked for it.
//
// One implementation for the three modes: LevelSelection (mode 1),
// levelSelection2 and levelSelection3 differ only in their field and
// operation names and in their game mode.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "progress/GameModes.h"

namespace bl {

// Per-mode names of a level selection screen's fields and operations; the
// mode's keys, scenes and limits come from its row of the game-mode table.
struct LevelSelectionMode {
  const char* levelBtns;
  const char* controlBtns;
  const char* loadingBg;
  const char* controlsMenu;
  const char* levelRing;
  const char* controlRing;
  const char* temp;
  const char* selectLevelOp;
  const char* controlIndexOp;
  GameMode* game;
};

class LevelSelectionScreen : public Behaviour {
 public:
  // Link names of the cross-promotion buttons (addresses in the links table).
  static constexpr std::string_view kLinkNames[] = {"Promo1", "Promo2", "Promo3"};

  // Scene fields, under their mode-1 names (modes 2 and 3 register them
  // suffixed).
  std::vector<Ref<Object>> LevelBtns;    // element i: button of level i
  std::vector<Ref<Object>> ControlBtns;  // element i: control scheme i
  Ref<Object> LoadingBg;                 // shown before a direct start
  Ref<Object> ControlsMenu;              // shown once a level is chosen
  Ref<Object> LevelRing;
  Ref<Object> ControlRing;
  int temp = 0;  // level of the last direct start; only logged

  void awake() override;
  void start() override;

  // Lock state of the grid and both rings, from the stored progress.
  void UpdatGui();
  void SelectLevel(int LevelIndex);
  void ControlIndex(int index);
  void NextToGp();
  void BackToMain();
  void BackTolevels();
  void Links(std::string btn);

  template <class C>
  static void describe(ClassBuilder<C>& c, const LevelSelectionMode& mode);

 protected:
  explicit LevelSelectionScreen(const LevelSelectionMode& mode) : mode_(mode) {}

 private:
  void startNextLevel();
  void BackToMainOriginal();
  void BackTolevelsOriginal();

  const LevelSelectionMode& mode_;
};

template <class C>
void LevelSelectionScreen::describe(ClassBuilder<C>& c, const LevelSelectionMode& mode) {
  using Self = LevelSelectionScreen;
  using Objects = std::vector<Ref<Object>>;
  c.field(mode.levelBtns, static_cast<Objects C::*>(&Self::LevelBtns));
  c.field(mode.controlBtns, static_cast<Objects C::*>(&Self::ControlBtns));
  c.field(mode.loadingBg, static_cast<Ref<Object> C::*>(&Self::LoadingBg)).required();
  c.field(mode.controlsMenu, static_cast<Ref<Object> C::*>(&Self::ControlsMenu)).required();
  c.field(mode.levelRing, static_cast<Ref<Object> C::*>(&Self::LevelRing)).required();
  c.field(mode.controlRing, static_cast<Ref<Object> C::*>(&Self::ControlRing)).required();
  c.field(mode.temp, static_cast<int C::*>(&Self::temp));
  c.op("UpdatGui", &Self::UpdatGui);
  c.op(mode.selectLevelOp, &Self::SelectLevel);
  c.op(mode.controlIndexOp, &Self::ControlIndex);
  c.op("NextToGp", &Self::NextToGp);
  c.op("BackToMain", &Self::BackToMain);
  c.op("BackTolevels", &Self::BackTolevels);
  c.op("Links", &Self::Links);
}

}  // namespace bl
