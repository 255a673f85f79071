/*
 * Walks the recorded steps with two counters: the step index and how many repeats of its frame
 * have been played. The engine's frame hook runs a step's events before its first repeat only,
 * overwrites the input, and answers with the recorded duration. Events noted after the last frame
 * sit in a closing step with repeat 0, which the hook skips and finish() runs once. The replay is
 * held by reference, so it must outlive the player.
 */
#include "app/replay/ReplayPlayer.h"

#include <cstdlib>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/replay/ReplayRecorder.h"
#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {

void ReplayPlayer::prepare(Engine& engine, const Replay& replay) {
  for (const auto& [key, value] : replay.store) engine.settings().setInt(key, value);
  SettingsStore& kit = engine.system<VehicleKit>().settings();
  for (const auto& [key, value] : replay.kitStore) kit.setInt(key, value);
  std::srand(replay.seed);
}

ReplayPlayer::ReplayPlayer(HeadlessRunner& runner, const Replay& replay)
    : runner_(runner), replay_(replay), script_(runner) {
  // A closing step with repeat 0 has events but no frame, so it is not counted: with 5 steps and
  // such a tail, framesDone() turns true at step_ 4.
  stepsWithFrames_ = replay.steps.size();
  if (!replay.steps.empty() && replay.steps.back().repeat == 0) --stepsWithFrames_;
  runner_.engine().setFrameHook([this](float seconds) { return onFrame(seconds); });
}

// The hook captures this, so it has to go before the object does.
ReplayPlayer::~ReplayPlayer() { runner_.engine().setFrameHook({}); }

void ReplayPlayer::runEvents(const ReplayStep& step) {
  for (const auto& e : step.events) {
    if (e.kind == ReplayEvent::Kind::Action) {
      std::string answer = script_.execute(e.text);
      if (answer.rfind("error:", 0) == 0)
        faults_.push_back("frame " + std::to_string(played_) + ": " + e.text + ": " + answer);
    } else {
      UiSystem& ui = runner_.engine().system<UiSystem>();
      ui.layout();
      if (!ui.pressByName(e.text))
        faults_.push_back("frame " + std::to_string(played_) + ": no button " + e.text + " to click");
    }
  }
}

void ReplayPlayer::apply(const ReplayFrame& f) {
  Engine& engine = runner_.engine();
  Input& input = engine.input();
  input.beginFrame();
  // Edges are rebuilt from the held state the last frame left: a press and
  // release inside one frame replays as both.
  bool held = f.pointerFlags & ReplayFrame::kHeld;
  bool down = f.pointerFlags & ReplayFrame::kDown;
  bool up = f.pointerFlags & ReplayFrame::kUp;
  // The opposite state goes in first, so the second call makes the final edge: a tap ending
  // released is set true, then false.
  if (down && up) input.setPointer(f.pointer, !held);
  input.setPointer(f.pointer, held);
  input.setTouches(f.touches);
  input.setDriving(f.driving);
  input.setTilt(f.tilt);
  engine.system<UiSystem>().setWindowSize(f.window);
  // The desktop host hands touches to the on-screen controls before each
  // frame; so does the replay, whenever there are or just were touches.
  VehicleKit& kit = engine.system<VehicleKit>();
  bool touches = !f.touches.empty();
  if (touches || hadTouches_)
    if (DrivingControls* controls = kit.drivingControls(); controls && controls->isActiveAndEnabled())
      controls->handleTouches(f.touches, f.window, engine.system<UiSystem>().safeArea(), kit.controlScheme());
  // If the last touch is on frame 8, frame 9 still hands over its empty list and frame 10 hands
  // over nothing.
  hadTouches_ = touches;
}

float ReplayPlayer::onFrame(float seconds) {
  if (framesDone()) return seconds;
  const ReplayStep& step = replay_.steps[step_];
  if (repeatDone_ == 0) runEvents(step);
  apply(step.frame);
  ++played_;
  if (++repeatDone_ >= step.repeat) {
    ++step_;
    repeatDone_ = 0;
  }
  return step.frame.seconds;
}

uint64_t ReplayPlayer::playToEnd() {
  Engine& engine = runner_.engine();
  uint64_t before = played_;
  while (!framesDone() && !engine.system().quitRequested()) engine.runFrame(0.f);
  finish();
  return played_ - before;
}

void ReplayPlayer::finish() {
  if (finished_) return;
  finished_ = true;
  // Skipped when the game quit before the last frame, since these events belong after it.
  if (framesDone() && stepsWithFrames_ < replay_.steps.size()) runEvents(replay_.steps.back());
}

ReplayOutcome ReplayPlayer::outcome() const { return ReplayRecorder::outcomeOf(runner_.engine(), played_); }

}  // namespace bl
