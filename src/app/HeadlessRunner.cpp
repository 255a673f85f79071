/*
 * Plays the game with a fixed step of 1/fps and the same held driving input in every frame, so
 * game time follows the number of frames and not the wall clock, and shuts the app down at the end
 * of either kind of run to save the settings.
 */
#include "app/HeadlessRunner.h"

#include <istream>
#include <ostream>
#include <string>

#include "app/ControlScript.h"
#include "app/GameApp.h"

namespace bl {

// A rate of 0 becomes 1, which keeps the division in runFrames() finite.
HeadlessRunner::HeadlessRunner(GameApp& app, int fps) : app_(app), fps_(fps < 1 ? 1 : fps > 1000 ? 1000 : fps) {}

Engine& HeadlessRunner::engine() { return app_.engine(); }

bool HeadlessRunner::quitRequested() { return engine().system().quitRequested(); }

int64_t HeadlessRunner::runFrames(int64_t count) {
  const float frameSeconds = 1.f / static_cast<float>(fps_);
  Engine& e = engine();
  int64_t ran = 0;
  for (; ran < count && !quitRequested(); ++ran) {
    e.input().beginFrame();
    e.input().setDriving(driving_);
    e.runFrame(frameSeconds);
  }
  return ran;
}

int HeadlessRunner::runScript(std::istream& in, std::ostream& out) {
  ControlScript script(*this);
  std::string line;
  while (!script.quitRequested() && !quitRequested() && std::getline(in, line)) {
    std::string answer = script.execute(line);
    if (!answer.empty()) out << answer << '\n' << std::flush;
  }
  app_.shutdown();
  return 0;
}

int HeadlessRunner::run(int64_t frames) {
  if (frames > 0) {
    runFrames(frames);
  } else {
    while (!quitRequested()) runFrames(fps_);
  }
  app_.shutdown();
  return 0;
}

}  // namespace bl
