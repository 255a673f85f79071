#pragma once
// The order in which the engine's systems run their hooks at each point of
// a frame (Engine::runFrame), lowest first, with the reason each stands
// after the one before it. This is the only place the order is decided:
// systems register under these names (BL_REGISTER_SYSTEM).
namespace bl {

enum class SystemOrder : int {
  // First at the frame's start: the pointer and touches are hit-tested
  // against the last layout and the clicks queued; after the behaviours'
  // update the queued clicks run, before anything below reacts to them.
  Ui = 10,
  // After the clicks: a click that sets an animator's parameter shows in
  // the same frame's pose.
  Animation = 30,
  // After the animations: agents walk from where this frame's animation put
  // them (the two never share an object today; the place keeps the frame's
  // order fixed).
  Navigation = 40,
  // After the behaviours' late update: this frame's one-shots play and the
  // sources advance in real time. The vehicles' engine sounds, set in the
  // kit's late step below, are heard from the next frame.
  Audio = 50,
  // No frame hooks: the render model only collects what the host draws.
  Render = 60,
  // After the behaviours' late update: particles spawn where this frame
  // left their emitters (the cars moved in its physics steps) and age by
  // its game time; only the host's drawing reads them.
  Particles = 65,
  // At the frame's start after the UI, so the on-screen driving controls
  // are read once the UI has taken the touches meant for panels; in each
  // physics step before the physics, so the engine, brake and steering
  // forces reach the world before it steps; late, after the behaviours, so
  // the chase cameras follow where the cars ended up.
  Vehicle = 90,
  // The physics step itself, once every force of the step is applied, then
  // the trigger and collision callbacks.
  Physics = 100,
  // The game's own systems, after every system of the engine (the coin
  // holder's release when an engine goes).
  Game = 1000,
};

}  // namespace bl
