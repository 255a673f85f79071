/*
 * Plays one parking level through the live engine and reports the result as a status line. begin()
 * loads the scene. After that the caller brackets each engine frame with drive(), which supplies
 * the input, and step(), which reads the outcome. The stage moves from waiting for the start
 * button to driving, and both successes and failures end in finish().
 */
#include "app/web/WebAutoplay.h"

#include "app/ButtonFinder.h"
#include "app/bot/Autopilot.h"
#include "app/bot/LevelReading.h"
#include "gameplay/LevelOutcome.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/GameModes.h"

namespace bl::host::web {

namespace {

// The page's autopilot parks: it plays the two parking modes.
GameMode* parkingMode(const std::string& name) {
  GameMode* mode = GameModes::named(name);
  // Any other mode comes back as null, which begin() reports as a failure.
  return mode == &GameModes::get(GameModes::Mode1) || mode == &GameModes::get(GameModes::Mode2) ? mode : nullptr;
}

const char* const kStartButton = "OkObj";

}  // namespace

// Defined here because the header only forward-declares Autopilot, and unique_ptr needs the
// complete type to delete it.
WebAutoplay::WebAutoplay() = default;
WebAutoplay::~WebAutoplay() = default;

void WebAutoplay::finish(const std::string& outcome, const std::string& why) {
  stage_ = Stage::Done;
  pilot_.reset();
  // mode_ is null when begin() refused the mode; the line then starts "autoplay: mode ? level 0
  // failed".
  status_ = "autoplay: mode " + std::string(mode_ ? mode_->name : "?") + " level " + std::to_string(level_) + " " +
            outcome + (why.empty() ? "" : " (" + why + ")");
}

bool WebAutoplay::begin(Engine& engine, const std::string& mode, int level) {
  mode_ = parkingMode(mode);
  level_ = level;
  pilot_.reset();
  if (!mode_) {
    finish("failed", "the page's autopilot plays the parking modes 1 and 2, not '" + mode + "'");
    return false;
  }
  mode_->choose(engine.settings(), level);
  std::string why;
  if (!engine.loadSceneNow(mode_->gameplayScene, &why)) {
    finish("failed", why);
    return false;
  }
  scene_ = engine.activeScene();
  stage_ = Stage::Starting;
  // drive() looks for the button only once waited_ is above zero, so this reset lets the new scene
  // run a frame first.
  waited_ = driven_ = 0.f;
  status_ = "autoplay: mode " + mode + " level " + std::to_string(level) + " starting";
  return true;
}

bool WebAutoplay::startDriving() {
  // begin() does not check the level's range, so a bad number is caught here, after the scene has
  // loaded.
  if (!LevelOutcome::of(scene_) || level_ < 0 || level_ >= mode_->levelCount) {
    finish("failed", "no level " + std::to_string(level_));
    return false;
  }
  LevelReading level = readLevel(*scene_);
  VehicleController* kit = level.car;
  if (!kit) {
    finish("failed", "no car to drive");
    return false;
  }
  Autopilot::Route& route = level.route;
  if (route.points.empty()) {
    finish("failed", "no route and no bay in the level");
    return false;
  }
  pilot_ = std::make_unique<Autopilot>(kit->object(), *kit, route, Autopilot::Goal::Park);
  stage_ = Stage::Driving;
  status_ = "autoplay: mode " + std::string(mode_->name) + " level " + std::to_string(level_) + " driving";
  return true;
}

DrivingInput WebAutoplay::drive(Engine& engine, float dt) {
  if (!active()) return {};
  // Checked before scene_ is dereferenced below, as the pointer may not outlive its scene.
  if (engine.activeScene() != scene_) {
    finish("failed", "the level's scene was left");
    return {};
  }
  if (stage_ == Stage::Starting) {
    // The start panel appears a frame or a short animation after the scene
    // has run its first frame.
    Button* button = waited_ > 0.f ? ButtonFinder::find(*scene_, kStartButton, std::nullopt) : nullptr;
    if (button) {
      button->click();
      waited_ = 0.f;
      // Driving begins on the next frame, once the click has run.
      stage_ = Stage::Driving;
      return {};
    }
    waited_ += dt;
    if (waited_ > kButtonWaitSeconds) finish("failed", std::string("no button \"") + kStartButton + "\" was shown");
    return {};
  }
  // The pilot is built on the first call after the click; if that fails, finish() has already
  // ended the run.
  if (!pilot_ && !startDriving()) return {};
  return pilot_->drive(dt);
}

void WebAutoplay::step(Engine& engine, float dt) {
  // The frame that runs the click has no pilot yet, so it does not count as driving time.
  if (stage_ != Stage::Driving || !pilot_) return;
  if (engine.activeScene() != scene_) {
    finish("failed", "the level's scene was left");
    return;
  }
  driven_ += dt;
  if (LevelOutcome* outcome = LevelOutcome::of(scene_)) {
    if (outcome->completed()) return finish("won");
    if (outcome->failed()) return finish("failed", "the game failed the level");
  }
  // Tested last, so a win on the very frame that passes 240 seconds still counts as won.
  if (driven_ > kGiveUpSeconds) finish("timeout", "not won within the bot's time");
}

}  // namespace bl::host::web
