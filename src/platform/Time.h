#pragma once
// Game time. Scaled values follow the global time scale (0 freezes the game,
// 0.0001 lets it crawl); real values do not. The frame loop advances it; in
// tests and the headless runner the caller chooses every frame's duration.
#include <cstdint>

namespace bl {

class Time {
 public:
  // Physics steps at this fixed interval of scaled time (50 Hz).
  static constexpr float kFixedDelta = 0.02f;
  // A long frame runs at most this many physics steps; the rest is dropped.
  static constexpr int kMaxStepsPerFrame = 8;

  float deltaTime() const { return inFixedStep_ ? kFixedDelta : deltaTime_; }  // scaled seconds
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }               // real seconds
  double time() const { return time_; }                                        // scaled seconds since start
  double realtime() const { return realtime_; }                                // real seconds since start
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
  uint64_t frameCount() const { return frameCount_; }

  // Frame loop only: start a frame of `realSeconds`.
  void beginFrame(float realSeconds);
  // Inside physics-step callbacks, where deltaTime() reads the fixed step.
  void setInFixedStep(bool inStep) { inFixedStep_ = inStep; }

 private:
  float deltaTime_ = 0.f;
  float unscaledDeltaTime_ = 0.f;
  double time_ = 0.0;
  double realtime_ = 0.0;
  float timeScale_ = 1.f;
  uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace bl
