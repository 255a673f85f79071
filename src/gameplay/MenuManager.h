#pragma once
// The truck mission's level menu: a level button stores its number for the
// mission scene and shows the loading panel; the mission loads 6 s later.
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace bl {

class MenuManager : public Behaviour {
 public:
  static Ref<MenuManager> insta;
  // The chosen truck level, 0-based: the truck mission's chosen level in the
  // game-mode table (lives as long as the process, never stored).
  static int& LevelSelectionNo;

  // Build index of the truck mission scene, and the wait before it loads
  // (game seconds).
  static constexpr int kMissionBuildIndex = 7;
  static constexpr float kLoadingSeconds = 6.f;

  Ref<Object> LevelSelectionPanel;
  Ref<Object> LoadingPanel;

  void awake() override;
  void start() override;

  void Levels(int trcukno);
  void abc();  // the delayed load of the mission
};

}  // namespace bl
