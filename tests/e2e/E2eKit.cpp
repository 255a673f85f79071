/*
 * Builds the game, then its frame runner, then its control script, each on top of the one before,
 * and turns script answers that begin with "error" into test failures.
 */
#include "E2eKit.h"

#include <gtest/gtest.h>

namespace bl::e2e {

Game::Game(const std::string& dataDir, const std::string& scene) {
  GameApp::Options options;
  options.dataDir = dataDir;
  options.contentDir = std::string(BAYLINE_SOURCE_DIR) + "/content";
  options.recordingAds = true;
  app_ = std::make_unique<GameApp>(options);
  runner_ = std::make_unique<HeadlessRunner>(*app_, kFps);
  script_ = std::make_unique<ControlScript>(*runner_);
  std::string error;
  EXPECT_TRUE(app_->start(scene, error)) << error;
}

std::string Game::run(const std::string& line) {
  std::string answer = script_->execute(line);
  EXPECT_EQ(answer.rfind("error", 0), std::string::npos) << line << " -> " << answer;
  return answer;
}

bool Game::runUntil(const std::function<bool()>& done, float seconds) {
  // Checks before running a frame, so a condition that already holds costs none; 10 seconds allow
  // 600 frames.
  for (int frame = 0; frame < static_cast<int>(seconds * kFps); ++frame) {
    if (done()) return true;
    runner_->runFrames(1);
  }
  return done();
}

bool Game::shown(const std::string& path) {
  // Bypasses run(), so an error answer reads as not shown instead of failing the test.
  return script_->execute("state " + path).find(" active=1") != std::string::npos;
}

}  // namespace bl::e2e
