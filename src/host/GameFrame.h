#pragma once
// The game's side of each turn of a host's loop, handed to the loop by the
// app (its FrameStep), so the host knows nothing of the app: the loop puts
// the frame's input on the engine, then calls run; a key standing for an
// on-screen button calls pressShortcut between frames.
#include <functional>

#include "host/ButtonShortcuts.h"
#include "platform/Math.h"

namespace bl::host {

// A frame never advances the game by more than this (seconds), so a stall
// (a slow disk, a dragged window, a page that was hidden) does not fling
// the car.
inline constexpr float kMaxFrameSeconds = 0.1f;

struct GameFrame {
  // Runs the engine's frame of `seconds` (as measured) on a screen of
  // `screen` drawable pixels.
  std::function<void(float seconds, Vec2 screen)> run;
  std::function<void(Shortcut which)> pressShortcut;
};

}  // namespace bl::host
