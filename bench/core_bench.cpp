// Engine core costs: a frame of many behaviours with empty callbacks, routine
// resumes, and heap allocations of a steady-state frame (targets: <= 20 ns per
// behaviour, <= 100 ns per resume, 0 allocations).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "AllocCounter.h"
#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace {

using namespace bl;

class EmptyBehaviour : public Behaviour {
 public:
  void fixedUpdate() override {}
  void update() override {}
  void lateUpdate() override {}
};

class Looper : public Behaviour {
 public:
  // Never finishes: it suspends at each NextFrame, so a frame's cost includes one resume for every
  // such routine.
  Routine everyFrame() {
    for (;;) co_await NextFrame{};
  }
  // 1e9 seconds is about 60 billion frames of kFrame, so the wait cannot run out during a run and
  // the routine stays suspended.
  Routine waitLong() { co_await WaitSeconds{1e9f}; }
};

constexpr float kFrame = 1.f / 60.f;

// An engine with one scene of `objects` objects holding one EmptyBehaviour each.
struct Fixture {
  explicit Fixture(int objects, int routinesPerObject = 0, bool waiting = false) {
    scenes.add("Bench", [=](Scene& s) {
      for (int i = 0; i < objects; ++i) s.addRoot("O" + std::to_string(i)).addComponent<EmptyBehaviour>();
    });
    engine.setSceneSource(&scenes);
    engine.loadSceneNow("Bench");
    engine.runFrame(kFrame);
    for (auto& r : engine.activeScene()->roots()) {
      // With no routines asked for, no Looper is added, so the frame holds the EmptyBehaviours
      // alone.
      if (routinesPerObject == 0) break;
      auto* l = r->addComponent<Looper>();
      for (int k = 0; k < routinesPerObject; ++k) l->startRoutine(waiting ? l->waitLong() : l->everyFrame());
    }
    // Warm up: lists built, starts run, vectors at their steady capacity.
    for (int i = 0; i < 10; ++i) engine.runFrame(kFrame);
  }
  // Declared before the engine, which is given its address: members are destroyed in reverse
  // order, so the source outlives the engine.
  CodeSceneSource scenes;
  Engine engine;
};

// Call it after the timing loop, with `before` read once the Fixture is built, or the setup's
// allocations would be spread over the frames. 50 allocations in 1,000 frames give 0.05. When
// nothing is counted the counter is left out, so a 0 is a measured one.
void reportAllocations(benchmark::State& state, uint64_t before) {
  if (!bench::countingAllocations()) return;
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations());
}

void BM_EmptyFrame(benchmark::State& state) {
  Fixture f(0);
  const uint64_t before = bench::allocations();
  for (auto _ : state) f.engine.runFrame(kFrame);
  reportAllocations(state, before);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameOfBehaviours(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Fixture f(n);
  const uint64_t before = bench::allocations();
  for (auto _ : state) f.engine.runFrame(kFrame);
  reportAllocations(state, before);
  // The rate is n times iterations over time, and kInvert turns it into seconds per behaviour: a
  // 20 us frame of 1,000 behaviours shows as 20 ns. The frame's fixed cost, which BM_EmptyFrame
  // measures, is included.
  state.counters["per_behaviour"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfBehaviours)->Arg(1000)->Arg(10000);

// 10 objects with 100 routines each, so the behaviour calls are noise.
void BM_RoutineResume(benchmark::State& state) {
  Fixture f(10, 100, state.range(0) != 0);
  const uint64_t before = bench::allocations();
  for (auto _ : state) f.engine.runFrame(kFrame);
  reportAllocations(state, before);
  // 1000 is the Fixture's 10 objects times 100 routines; change them together.
  state.counters["per_routine"] =
      benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->ArgName("waiting")->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (bench::countingAllocations()) {
    const uint64_t setup = bench::allocations();
    Fixture f(1000, 1);
    std::printf("heap allocations to set up 1,000 behaviours and routines: %llu\n",
                static_cast<unsigned long long>(bench::allocations() - setup));
    // Read after the printf above, so allocations made by printing are not counted as the frames'.
    const uint64_t before = bench::allocations();
    for (int i = 0; i < 600; ++i) f.engine.runFrame(kFrame);
    std::printf("heap allocations in 600 steady-state frames (1,000 behaviours, 1,000 routines): %llu\n",
                static_cast<unsigned long long>(bench::allocations() - before));
  }
  return 0;
}
