#pragma once
// The autopilot inside the page: plays one parking level live, frame by
// frame, as the headless autoplay does it (the level stored as its level
// selection stores it, the gameplay scene loaded, "OkObj" pressed once it
// is shown, the car driven along the level's route hint), and says how it
// ended in one line: "autoplay: mode 1 level 0 won". The page shows that
// line in its title and status element.
#include <memory>
#include <string>

#include "platform/Input.h"

namespace bl {
class Autopilot;
class Engine;
class Scene;
struct GameMode;
}  // namespace bl

namespace bl::host::web {

class WebAutoplay {
 public:
  enum class Stage { Idle, Starting, Driving, Done };

  // Game seconds of driving before the bot gives up, beyond the level's
  // own countdown; a press is waited for this long.
  static constexpr float kGiveUpSeconds = 240.f;
  static constexpr float kButtonWaitSeconds = 5.f;

  WebAutoplay();
  ~WebAutoplay();

  // Starts playing `level` of game mode `mode` ("1" or "2"); false with the
  // reason (an unknown mode, a scene that does not load) in the status.
  bool begin(Engine& engine, const std::string& mode, int level);
  // Before a frame of `dt` seconds: the driving input the bot gives (and
  // the buttons it presses); after the frame, step() reads the outcome.
  DrivingInput drive(Engine& engine, float dt);
  void step(Engine& engine, float dt);

  Stage stage() const { return stage_; }
  bool active() const { return stage_ == Stage::Starting || stage_ == Stage::Driving; }
  // "autoplay: mode 1 level 0 driving" / "... won" / "... failed (why)".
  const std::string& status() const { return status_; }

 private:
  void finish(const std::string& outcome, const std::string& why = {});
  bool startDriving();

  GameMode* mode_ = nullptr;
  int level_ = 0;
  Stage stage_ = Stage::Idle;
  Scene* scene_ = nullptr;
  std::unique_ptr<Autopilot> pilot_;
  float waited_ = 0.f;
  float driven_ = 0.f;
  std::string status_;
};

}  // namespace bl::host::web
