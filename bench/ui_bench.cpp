// UI, animation and navigation costs per frame (targets: layout and hit
// test of a 200-widget canvas <= 20 us; sampling 100 animated objects
// <= 20 us; an A* query on a 1,000-node graph <= 200 us; 0 heap
// allocations in each once warm).
#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavGraph.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace bl;

constexpr float kFrame = 1.f / 60.f;

void reportAllocations(benchmark::State& state, uint64_t before) {
  if (!bench::countingAllocations()) return;
  state.counters["allocs_per_iteration"] =
      static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations());
}

struct Loaded {
  template <class Build>
  explicit Loaded(Build build) {
    scenes.add("Bench", build);
    engine.setSceneSource(&scenes);
    engine.loadSceneNow("Bench");
    for (int i = 0; i < 10; ++i) engine.runFrame(kFrame);
  }
  CodeSceneSource scenes;
  Engine engine;
};

// A level-selection screen: 10 panels of 19 buttons with labels, a
// background and a blocking dialog: 200 widgets.
void buildCanvas(Scene& s) {
  Object& canvas = s.addRoot("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addChild("Background").addComponent<Image>();
  int widgets = 1;
  for (int p = 0; p < 10; ++p) {
    Object& panel = canvas.addChild("Panel" + std::to_string(p));
    auto* prt = panel.addComponent<RectTransform>();
    prt->anchorMin = Vec2(p * 0.1f, 0.f);
    prt->anchorMax = Vec2(p * 0.1f + 0.1f, 1.f);
    prt->sizeDelta = Vec2(0.f);
    ++widgets;
    for (int b = 0; b < 19 && widgets < 199; ++b, ++widgets) {
      Object& button = panel.addChild("Level" + std::to_string(b));
      auto* rt = button.addComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = Vec2(0.5f, 1.f - (b + 0.5f) / 19.f);
      rt->sizeDelta = Vec2(100.f, 30.f);
      button.addComponent<Image>();
      button.addComponent<Button>();
      button.addComponent<Text>()->setText(std::to_string(b + 1));
    }
  }
  Object& dialog = canvas.addChild("Dialog");
  dialog.addComponent<RectTransform>()->sizeDelta = Vec2(300.f, 200.f);
  dialog.addComponent<Image>()->raycastTarget = true;
}

void BM_UiLayoutAndHitTest(benchmark::State& state) {
  Loaded f(buildCanvas);
  auto& ui = f.engine.system<UiSystem>();
  ui.setWindowSize(Vec2(1920.f, 1080.f));
  ui.layout();
  const uint64_t before = bench::allocations();
  float x = 0.f;
  for (auto _ : state) {
    ui.layout();
    x = x > 1900.f ? 0.f : x + 37.f;
    benchmark::DoNotOptimize(ui.hitTest(Vec2(x, 540.f)));
  }
  reportAllocations(state, before);
  state.counters["widgets"] = static_cast<double>(ui.elements().size());
}
BENCHMARK(BM_UiLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

// 100 walkers, each with a looping 2 s clip moving, turning and scaling a
// child and stepping an active flag, plus an event.
class Footsteps : public Component {
 public:
  void Step() {}
};
BL_REGISTER_CLASS(Footsteps, [](auto& c) { c.op("Step", &Footsteps::Step); });

void buildWalkers(Scene& s) {
  for (int i = 0; i < 100; ++i) {
    Object& o = s.addRoot("Walker" + std::to_string(i));
    o.addChild("Body").addChild("Arm");
    o.addChild("Flag");
    auto* a = o.addComponent<Animator>();
    AnimationClip clip;
    clip.name = "Walk";
    clip.length = 2.f;
    clip.loop = true;
    auto curve = [](const char* path, AnimationCurve::Property p) {
      AnimationCurve c;
      c.path = path;
      c.property = p;
      c.times = {0.f, 0.5f, 1.f, 1.5f, 2.f};
      c.values = {Vec3(0.f), Vec3(1.f), Vec3(0.f, 2.f, 0.f), Vec3(1.f), Vec3(0.f)};
      return c;
    };
    clip.curves = {curve("Body", AnimationCurve::Property::LocalPosition),
                   curve("Body/Arm", AnimationCurve::Property::LocalRotation),
                   curve("Body/Arm", AnimationCurve::Property::LocalScale),
                   curve("Flag", AnimationCurve::Property::Active)};
    a->clips = {clip};
    a->states = {{"Walk", "Walk", 1.f + 0.01f * i}};
    a->parameters = {{"Run", false}};
  }
}

void BM_AnimationSampling(benchmark::State& state) {
  Loaded f(buildWalkers);
  auto& anim = f.engine.system<AnimationSystem>();
  const uint64_t before = bench::allocations();
  for (auto _ : state) anim.afterUpdate();  // one frame of all 100 (the last frame's dt)
  reportAllocations(state, before);
  state.counters["animators"] = static_cast<double>(anim.animators().size());
}
BENCHMARK(BM_AnimationSampling)->Unit(benchmark::kMicrosecond);

// A 40 x 25 street grid (1,000 nodes), queried corner to corner.
void BM_AStarQuery(benchmark::State& state) {
  NavGraph* graph = nullptr;
  Loaded f([&](Scene& s) {
    graph = s.addRoot("Streets").addComponent<NavGraph>();
    const int w = 40, h = 25;
    for (int z = 0; z < h; ++z)
      for (int x = 0; x < w; ++x) {
        // A little jitter so the search meets ties as on a real map.
        graph->nodes.push_back(Vec3(x * 10.f + (z % 3), 0.f, z * 10.f + (x % 2)));
        int i = z * w + x;
        if (x + 1 < w) graph->edges.emplace_back(i, i + 1);
        if (z + 1 < h) graph->edges.emplace_back(i, i + w);
      }
  });
  std::vector<Vec3> corners;
  graph->findPath(Vec3(0.f), Vec3(390.f, 0.f, 240.f), corners);  // warm the scratch arrays
  const uint64_t before = bench::allocations();
  bool found = true;
  for (auto _ : state) found = graph->findPath(Vec3(0.f), Vec3(390.f, 0.f, 240.f), corners) && found;
  reportAllocations(state, before);
  if (!found) state.SkipWithError("no path across the grid");
  state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_AStarQuery)->Unit(benchmark::kMicrosecond);

// Whole engine frames of the canvas and the walkers together, to see that
// the systems' frame hooks allocate nothing either.
void BM_FrameWithUiAndAnimators(benchmark::State& state) {
  Loaded f([](Scene& s) {
    buildCanvas(s);
    buildWalkers(s);
  });
  f.engine.system<UiSystem>().setWindowSize(Vec2(1920.f, 1080.f));
  for (int i = 0; i < 10; ++i) f.engine.runFrame(kFrame);
  const uint64_t before = bench::allocations();
  for (auto _ : state) f.engine.runFrame(kFrame);
  reportAllocations(state, before);
}
BENCHMARK(BM_FrameWithUiAndAnimators)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
