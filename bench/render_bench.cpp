// Cost of drawing the game at 1280x720 on whatever GL the machine has (Mesa
// llvmpipe on a GPU-less box, under Xvfb or SDL's offscreen driver):
//
//   BM_MenuFrame       main menu: engine frame + full draw + glFinish
//   BM_LevelFrame      gameplay level, the same
//   BM_LevelSubmit     CPU time to work out and submit a level frame (no
//                      finish): the renderer's own share and the GL's, and
//                      the heap allocations of a drawn frame
//   BM_ReferenceBoxes  a bare reference drawn in the same run: as many lit
//                      boxes as the level has renderers, at the same places,
//                      one call each, with a minimal shader (no shadows,
//                      sky, textures, fog or UI: a yardstick, not a goal)
//   BM_EveryLevel      every level of every mode, started and driven for a
//                      moment: the most draw calls and vertices in a frame
// Timings on shared machines vary a lot from run to run; compare within one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/ControlScript.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/replay/ScratchFolder.h"
#include "gameplay/MenuManager.h"
#include "host/ButtonShortcuts.h"
#include "host/GlCommon.h"
#include "host/GpuMesh.h"
#include "host/OffscreenCapture.h"
#include "host/SceneRenderer.h"
#include "host/ShaderProgram.h"
#include "platform/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
// Last: it replaces the allocator functions the headers above declare.
#include "AllocCounter.h"

namespace {

using namespace bl;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1.f / 60.f;
constexpr const char* kMenuScene = "MainMenu";
constexpr const char* kLevelScene = "GamePlay";

// The hidden window and the game, made once for all benchmarks.
class RenderBench {
 public:
  static RenderBench& get() {
    static RenderBench bench;
    return bench;
  }

  // Loads a scene and lets it settle (intro panels, batches), or fails the
  // benchmark saying why.
  bool load(const char* scene, benchmark::State& state) {
    if (!capture_) {
      state.SkipWithError(("no GL context: " + error_).c_str());
      return false;
    }
    std::string why;
    if (!app_->engine().loadSceneNow(scene, &why)) {
      state.SkipWithError((std::string("cannot load ") + scene + ": " + why).c_str());
      return false;
    }
    for (int i = 0; i < 30; ++i) frame(true);
    // A level is measured while driving: past its objective panel, whose
    // button Enter would press.
    UiSystem& ui = app_->engine().system<UiSystem>();
    ui.layout();
    if (Button* ok = host::findShortcutButton(ui, host::Shortcut::Confirm)) ui.press(*ok);
    for (int i = 0; i < 60; ++i) frame(true);
    return true;
  }
  void frame(bool finish) {
    app_->engine().runFrame(kFrame);
    drawOnly(finish);
  }
  void drawOnly(bool finish) {
    std::string why;
    capture_->render(app_->engine(), kWidth, kHeight, why);
    if (finish) glFinish();
  }
  void report(benchmark::State& state) const {
    const auto& info = capture_->renderer().scene().lastFrame();
    state.counters["draw_calls"] = capture_->renderer().lastDrawCalls();
    state.counters["vertices"] = host::drawStats().vertices;
    state.counters["batches"] = info.batches;
    state.counters["singles"] = info.singles;
    state.counters["renderers"] = static_cast<double>(app_->engine().system<RenderModel>().renderers().size());
  }
  Engine& engine() { return app_->engine(); }
  GameApp& app() { return *app_; }
  host::OffscreenCapture& capture() { return *capture_; }

 private:
  RenderBench() {
    auto capture = std::make_unique<host::OffscreenCapture>();
    if (!capture->open(host::defaultContentRoot(), nullptr, error_)) return;
    // Frames as the window draws them: new shadow maps over several frames.
    capture->renderer().scene().setSpreadWork(true);
    capture_ = std::move(capture);
    GameApp::Options options;
    options.dataDir = scratch_.path();
    app_ = std::make_unique<GameApp>(options);
  }
  // A data folder of its own, removed at the end (after the game).
  ScratchFolder scratch_{"render-bench"};
  std::unique_ptr<host::OffscreenCapture> capture_;
  std::unique_ptr<GameApp> app_;
  std::string error_;
};

// Runs `body` for every iteration and returns frames per real second.
template <class Body>
double timedLoop(benchmark::State& state, Body body) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double fps = seconds > 0.0 ? static_cast<double>(state.iterations()) / seconds : 0.0;
  state.counters["fps"] = fps;
  return fps;
}

void BM_MenuFrame(benchmark::State& state) {
  RenderBench& b = RenderBench::get();
  if (!b.load(kMenuScene, state)) return;
  timedLoop(state, [&] { b.frame(true); });
  b.report(state);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelFrame(benchmark::State& state) {
  RenderBench& b = RenderBench::get();
  if (!b.load(kLevelScene, state)) return;
  timedLoop(state, [&] { b.frame(true); });
  b.report(state);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelSubmit(benchmark::State& state) {
  RenderBench& b = RenderBench::get();
  if (!b.load(kLevelScene, state)) return;
  double build = 0.0, submit = 0.0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    b.engine().runFrame(kFrame);
    uint64_t before = bench::allocations();
    b.drawOnly(false);
    allocations += bench::allocations() - before;
    state.PauseTiming();
    const auto& info = b.capture().renderer().scene().lastFrame();
    build += info.buildMicros;
    submit += info.submitMicros;
    glFinish();
    state.ResumeTiming();
  }
  // Read now: the 3D pass alone below does not start the draw counts afresh
  // each frame as a whole frame does.
  b.report(state);
  // The 3D pass alone, again: its allocations without the UI's.
  uint64_t sceneAllocations = 0;
  for (int i = 0; i < 50; ++i) {
    b.engine().runFrame(kFrame);
    uint64_t before = bench::allocations();
    b.capture().renderer().scene().draw(&b.engine().system<RenderModel>(), &b.engine().system<ParticleSystem>(),
                                        b.engine().activeScene(), kWidth, kHeight);
    sceneAllocations += bench::allocations() - before;
    glFinish();
  }
  state.counters["scene_allocs_per_frame"] =
      bench::countingAllocations() ? static_cast<double>(sceneAllocations) / 50.0 : -1.0;
  const double n = static_cast<double>(state.iterations());
  state.counters["build_us"] = build / n;
  state.counters["submit_us"] = submit / n;
  // The whole process counts: the GL driver's allocations too.
  state.counters["allocs_per_frame"] = bench::countingAllocations() ? static_cast<double>(allocations) / n : -1.0;
}
BENCHMARK(BM_LevelSubmit)->Unit(benchmark::kMicrosecond);

const char* const kReferenceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() {
  vNormal = mat3(uModel) * aNormal;
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";
const char* const kReferenceFragment = R"(
in vec3 vNormal;
layout(location = 0) out vec4 fragColor;
void main() {
  float light = 0.35 + 0.65 * max(dot(normalize(vNormal), normalize(vec3(0.4, 0.8, -0.3))), 0.0);
  fragColor = vec4(vec3(0.7) * light, 1.0);
}
)";

// The level's renderers as plain lit boxes at the same places, seen from the
// level's camera into the same offscreen target: one draw call each.
class ReferenceBoxes {
 public:
  bool init(const RenderModel& model, std::string& error) {
    const Camera* camera = model.shownCamera();
    if (!camera) {
      error = "the level shows no camera";
      return false;
    }
    for (const Renderer* r : model.renderers())
      if (r->isActiveAndEnabled()) boxes_.push_back(r->object().localToWorld());
    if (!program_.build("reference", kReferenceVertex, kReferenceFragment, error)) return false;
    box_.upload(*host::primitiveMesh("box"));
    Mat4 view = host::SceneRenderer::viewMatrix(camera->object().position(), camera->object().rotation());
    viewProjection_ = glm::perspective(glm::radians(camera->fieldOfView), static_cast<float>(kWidth) / kHeight,
                                       camera->nearPlane, camera->farPlane) *
                      view;
    return true;
  }
  // Into the bound framebuffer; finished.
  void draw() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.5f, 0.7f, 0.9f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE, &viewProjection_[0][0]);
    for (const Mat4& m : boxes_) {
      glUniformMatrix4fv(program_.uniform("uModel"), 1, GL_FALSE, &m[0][0]);
      box_.draw();
    }
    glFinish();
  }
  size_t count() const { return boxes_.size(); }

 private:
  std::vector<Mat4> boxes_;
  host::ShaderProgram program_;
  host::GpuMesh box_;
  Mat4 viewProjection_{1.f};
};

void BM_ReferenceBoxes(benchmark::State& state) {
  RenderBench& b = RenderBench::get();
  if (!b.load(kLevelScene, state)) return;
  ReferenceBoxes reference;
  std::string error;
  if (!reference.init(b.engine().system<RenderModel>(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  timedLoop(state, [&] { reference.draw(); });
  state.counters["draw_calls"] = static_cast<double>(reference.count());
}
BENCHMARK(BM_ReferenceBoxes)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every level of every mode, started as a player starts it and driven
// straight on for a moment: the most draw calls and vertices of a frame.
struct ModeLevels {
  const char* scene;
  const char* levelKey;  // "" : the truck mission's level number
  int levels;
  std::vector<const char*> start;  // buttons pressed in order once shown
};
const ModeLevels kModes[] = {{"GamePlay", "LevelIndex", 20, {"OkObj"}},
                             {"GamePlay2", "LevelIndex2", 20, {"OkObj"}},
                             {"GamePlay_Torvane", "LevelIndex3", 20, {"startGame"}},
                             {"TruckMission", "", 5, {"Skip", "offbutton"}}};

void BM_EveryLevel(benchmark::State& state) {
  RenderBench& b = RenderBench::get();
  if (!b.load(kMenuScene, state)) return;
  HeadlessRunner runner(b.app(), 60);
  ControlScript control(runner);
  int mostCalls = 0, mostVertices = 0, levels = 0;
  std::string worst;
  for (auto _ : state) {
    for (const ModeLevels& mode : kModes)
      for (int level = 0; level < mode.levels; ++level) {
        if (*mode.levelKey) b.engine().settings().setInt(mode.levelKey, level);
        else MenuManager::LevelSelectionNo = level;
        if (!b.engine().loadSceneNow(mode.scene)) continue;
        ++levels;
        for (const char* button : mode.start)
          for (int tries = 0; tries < 300; ++tries) {
            b.frame(false);
            if (control.execute(std::string("press ") + button).rfind("pressed", 0) == 0) break;
          }
        runner.holdDriving(DrivingInput{0.6f, 0.f, 0.f, 0.f});
        for (int i = 0; i < 45; ++i) {
          b.frame(true);
          int calls = b.capture().renderer().lastDrawCalls();
          if (calls > mostCalls) {
            mostCalls = calls;
            worst = std::string(mode.scene) + " level " + std::to_string(level);
          }
          mostVertices = std::max(mostVertices, host::drawStats().vertices);
        }
        runner.holdDriving(DrivingInput{});
      }
  }
  state.counters["levels"] = levels;
  state.counters["draw_calls_max"] = mostCalls;
  state.counters["vertices_max"] = mostVertices;
  state.SetLabel("most calls: " + worst);
}
BENCHMARK(BM_EveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
