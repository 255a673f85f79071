/*
 * Builds a run-length list of steps: each call of the frame hook snapshots the input, gathers the
 * events waiting since the last frame, and either raises the last step's repeat or appends a new
 * step. Until a step takes them, noted actions and queued clicks wait together in pending_.
 * finish() stores what is left there, then reads the outcome from the live engine, so the engine
 * must still be in the run's final state.
 */
#include "app/replay/ReplayRecorder.h"

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {

ReplayRecorder::ReplayRecorder(Engine& engine, uint32_t seed) : engine_(engine) {
  replay_.seed = seed;
  for (const auto& [key, value] : engine.settings().values()) replay_.store.emplace(key, value);
  for (const auto& [key, value] : engine.system<VehicleKit>().settings().values()) replay_.kitStore.emplace(key, value);
  engine.setFrameHook([this](float seconds) { return onFrame(seconds); });
}

ReplayRecorder::~ReplayRecorder() {
  // After finish() the hook is already cleared and may since have been set by another object, so
  // it is left alone.
  if (recording_) engine_.setFrameHook({});
}

void ReplayRecorder::noteAction(const std::string& line) {
  pending_.push_back(ReplayEvent{ReplayEvent::Kind::Action, line});
}

float ReplayRecorder::onFrame(float seconds) {
  Input& input = engine_.input();
  UiSystem& ui = engine_.system<UiSystem>();
  ReplayFrame frame;
  frame.seconds = seconds;
  frame.window = ui.windowSize();
  frame.pointer = input.pointerPosition();
  frame.pointerFlags =
      static_cast<uint8_t>((input.pointerHeld() ? ReplayFrame::kHeld : 0) |
                           (input.pointerDown() ? ReplayFrame::kDown : 0) | (input.pointerUp() ? ReplayFrame::kUp : 0));
  frame.touches = input.touches();
  frame.driving = input.driving();
  frame.tilt = input.tilt();
  // Between frames the queue holds only what keys and scripts pressed; the
  // pointer's clicks are found again from the pointer when played back.
  for (const auto& click : ui.queuedClicks())
    if (Button* button = click.get())
      pending_.push_back(ReplayEvent{ReplayEvent::Kind::Click, button->object().path()});
  ++frames_;
  // Pending events force a new step even for an equal frame, because playback runs events only
  // before a step's first frame: a click amid ten equal frames splits them into two steps.
  if (pending_.empty() && !replay_.steps.empty() && replay_.steps.back().repeat > 0 &&
      replay_.steps.back().frame == frame) {
    ++replay_.steps.back().repeat;
    return seconds;
  }
  ReplayStep step;
  // The swap leaves pending_ empty, so the next frame cannot store the same events again.
  step.events.swap(pending_);
  step.frame = std::move(frame);
  replay_.steps.push_back(std::move(step));
  return seconds;
}

Replay ReplayRecorder::finish() {
  if (recording_) {
    engine_.setFrameHook({});
    recording_ = false;
  }
  // Actions after the last frame (a key set, a button pressed before
  // quitting) still count towards the outcome: a step with no frame.
  if (!pending_.empty()) {
    ReplayStep step;
    step.events.swap(pending_);
    // ReplayPlayer knows the frameless step by this 0 and keeps it out of its frame count.
    step.repeat = 0;
    replay_.steps.push_back(std::move(step));
  }
  replay_.outcome = outcomeOf(engine_, frames_);
  replay_.hasOutcome = true;
  return replay_;
}

// ReplayPlayer::outcome() uses this too, so a recording and its playback are measured alike.
ReplayOutcome ReplayRecorder::outcomeOf(Engine& engine, uint64_t frames) {
  ReplayOutcome o;
  o.scene = engine.activeScene() ? engine.activeSceneName() : std::string();
  o.frames = frames;
  for (const auto& [key, value] : engine.settings().values()) o.store.emplace(key, value);
  if (VehicleController* car = engine.system<VehicleKit>().activePlayerVehicle()) {
    o.hasVehicle = true;
    o.position = car->object().position();
    o.rotation = car->object().rotation();
  }
  return o;
}

}  // namespace bl
