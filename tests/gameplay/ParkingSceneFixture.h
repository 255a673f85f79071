/*
 * Lets a test run the real level play managers without scene files. ParkingWorld registers
 * buildParkingScene under both gameplay names; the two scenes differ only in their manager and
 * damage classes. Stored keys are set first, then play() loads a scene and runs its start,
 * frames() moves time on, and the short accessors read the result. These look objects up by path
 * at each call, so the paths used in tests must match the names given in the builder, and a
 * reference obtained from them should not be kept across a scene load.
 */
#pragma once
// A tiny mode-1 or mode-2 gameplay scene built in code: three levels with
// their start markers and time limits, three cars with their sounds and
// damage, five parked-car groups, the panels, the countdown, the music and
// the coin holder; plus empty scenes for every scene the buttons load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameManager.h"
#include "gameplay/GameManger2.h"
#include "gameplay/LevelTimeLimit.h"
#include "gameplay/Timer.h"
#include "kit/CodeGame.h"
#include "level/HitCaution.h"
#include "level/hitcausoin2.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/ads/RecordingAds.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/CoinsManager.h"
#include "progress/SoundManager.h"

namespace bl::test {

inline constexpr int kLevels = 3;
inline constexpr int kCars = 3;
inline constexpr int kGroups = 5;
inline constexpr float kFrame = 1.f / 60.f;

// Gives 60, 70 and 80 s, so a test can tell from the countdown which level's limit was taken.
inline float levelSeconds(int level) { return 60.f + 10.f * level; }
inline Vec3 startOf(int level) { return Vec3(10.f * level, 0.5f, -5.f); }

template <class T>
T* add(Object& o) {
  return o.addComponent<T>();
}

// The scene owns the clip. The raw pointer is taken before the move and stays good after it,
// because moving a unique_ptr does not move the object it points to.
inline AudioClip* addClip(Scene& s, const char* name) {
  auto clip = std::make_unique<AudioClip>();
  clip->setName(name);
  clip->file = std::string("audio/") + name + ".wav";
  clip->lengthSeconds = 2.f;
  AudioClip* raw = clip.get();
  s.addAsset(std::move(clip));
  return raw;
}

// Builds "GamePlay" (mode 1) or "GamePlay2" (mode 2).
inline void buildParkingScene(Scene& s, bool mode2) {
  Object& sound = s.addRoot("Sound");
  auto* sm = add<SoundManager>(sound);
  sm->BgSource = add<AudioSource>(sound.addChild("Bg"));
  sm->ClickSource = add<AudioSource>(sound.addChild("Click"));
  sm->GPSound = addClip(s, "GPSound");
  sm->LevelComplete = addClip(s, "LevelComplete");
  sm->LevelFail = addClip(s, "LevelFail");
  sm->BtnClick = addClip(s, "BtnClick");
  add<CoinsManager>(s.addRoot("Coins"));

  Object& canvas = s.addRoot("Canvas");
  Object& objective = canvas.addChild("Objective");
  // The panels start hidden, so one that is shown in a test was switched on by the manager.
  objective.setActive(false);
  auto* objText = add<Text>(objective.addChild("ObjText"));
  Object& completed = canvas.addChild("Completed");
  completed.setActive(false);
  auto* coinsText = add<Text>(completed.addChild("Coins"));
  Object& failed = canvas.addChild("Failed");
  failed.setActive(false);
  Object& paused = canvas.addChild("Paused");
  paused.setActive(false);
  Object& loading = canvas.addChild("Loading");
  loading.setActive(false);
  auto* adPanelText = add<Text>(canvas.addChild("AdPanelText"));
  auto* timeText = add<Text>(canvas.addChild("TimeText"));
  Object& healthBar = canvas.addChild("HealthBar");
  add<Image>(healthBar);
  Object& caution = canvas.addChild("Caution");
  caution.setActive(false);

  auto* timer = add<Timer>(s.addRoot("Timer"));
  timer->totalTimeSec = 200.f;  // the scene's value; each level brings its own
  timer->TimeText = timeText;

  Object& levels = s.addRoot("Levels");
  Object& cars = s.addRoot("Cars");
  Object& idle = s.addRoot("IdleCars");
  Object& managerObject = s.addRoot("GameManager");
  // The casts are needed because the two branches of the conditional have different pointer types;
  // from here on the wiring is the same for both modes.
  LevelPlayManager* m = mode2 ? static_cast<LevelPlayManager*>(add<GameManger2>(managerObject))
                              : static_cast<LevelPlayManager*>(add<GameManager>(managerObject));
  for (int i = 0; i < kLevels; ++i) {
    Object& level = levels.addChild("Level" + std::to_string(i));
    add<LevelTimeLimit>(level)->seconds = levelSeconds(i);
    Object& pos = level.addChild("PlayerPos");
    pos.setPosition(startOf(i));
    // Turns the markers by 0, 30 and 60 degrees, so the heading as well as the place tells the
    // levels apart.
    pos.setRotation(quatFromEulerDegrees(Vec3(0.f, 30.f * i, 0.f)));
    // Pushed in loop order, so that index i in the list is the object named "Level" plus i; the
    // tests rely on this for cars and groups too.
    m->Levels.push_back(&level);
  }
  for (int i = 0; i < kCars; ++i) {
    Object& car = cars.addChild("Car" + std::to_string(i));
    car.setTag("Player");
    // An empty child is enough: the tests only look at whether it is switched on.
    car.addChild("All Audio Sources");
    Object& smoke = car.addChild("Smoke");
    Object& fire = car.addChild("Fire");
    VehicleDamage* damage =
        mode2 ? static_cast<VehicleDamage*>(add<hitcausoin2>(car)) : static_cast<VehicleDamage*>(add<HitCaution>(car));
    // The cars share one caution image and one health bar.
    damage->CautionImg = &caution;
    damage->HealthImg = &healthBar;
    damage->DmgRate = 25.f;
    damage->SmokeFire = {&smoke, &fire};
    m->AllCars.push_back(&car);
  }
  for (int i = 0; i < kGroups; ++i) {
    Object& group = idle.addChild("Group" + std::to_string(i));
    group.setActive(false);
    m->IdleCarGroup.push_back(&group);
  }
  m->ObjectiveBg = &objective;
  m->LevelCompletedBg = &completed;
  m->LevelFailedBg = &failed;
  m->LevelPausedBg = &paused;
  m->LoadingBg = &loading;
  // The first text is expected even on level 1, so the second entry would expose a manager that
  // picked its text by level index.
  m->ObjStr = {"Park the car in the bay", "unused"};
  m->ObjText = objText;
  m->CoinsText = coinsText;
  m->AdPanelText = adPanelText;
}

inline void buildEmptyScene(Scene& s) { s.addRoot("Camera"); }

// The shared kit's engine with the two gameplay scenes and the scenes their
// buttons load.
class ParkingWorld : public CodeGame {
 public:
  // Without a store of its own a test plays on one kept in memory; only a test about the file
  // needs to pass one, and it must outlive the world.
  explicit ParkingWorld(SettingsStore* settings = nullptr) : CodeGame(settings) {
    add("GamePlay", [](Scene& s) { buildParkingScene(s, false); });
    add("GamePlay2", [](Scene& s) { buildParkingScene(s, true); });
    // The scenes the buttons lead to need only exist, since the tests check no more than which one
    // is active.
    for (const char* name : {"MainMenu", "LevelSelection", "LevelSelection2"}) add(name, buildEmptyScene);
    engine->setBuildOrder({"Splash", "MainMenu", "LevelSelection", "LevelSelection2", "GamePlay", "GamePlay2"});
  }

  // The store the game plays on (the test's, or the one in memory).
  SettingsStore& store() { return engine->settings(); }
  Scene& scene() { return *engine->activeScene(); }
  Text& text(const std::string& path) { return *find(path).getComponent<Text>(); }
  bool shown(const std::string& path) { return find(path).activeSelf(); }
  AudioSource& music() { return *find("Sound/Bg").getComponent<AudioSource>(); }
  std::string musicClip() {
    AudioClip* clip = music().clip;
    return clip ? clip->name() : std::string();
  }
  float timeScale() { return engine->time().timeScale(); }
  bool audioPaused() { return engine->system<AudioSystem>().paused(); }
  Timer& timer() { return *find("Timer").getComponent<Timer>(); }
  VehicleDamage& damageOf(int car) { return *find("Cars/Car" + std::to_string(car)).getComponent<VehicleDamage>(); }

  // Loads the scene and runs one frame, so every start has run.
  void play(const char* scene) { open(scene, kFrame); }
  // Hides the base method to supply a default step; the qualified call is what keeps it from
  // calling itself.
  void frames(int n, float dt = kFrame) { CodeGame::frames(n, dt); }
  // Counts whole-string matches, so a call recorded with an argument has to be given with it, as
  // in "showBanner TopLeft".
  int count(const std::string& call) const {
    int n = 0;
    for (auto& c : ads.calls()) n += c == call;
    return n;
  }
};

}  // namespace bl::test
