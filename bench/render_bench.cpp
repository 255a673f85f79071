// Cost of drawing the game at 1280x720 on whatever GL the machine has (Mesa
// llvmpipe on a GPU-less box, under Xvfb or SDL's offscreen driver). Goals:
// a gameplay level draws in at most 150 calls, and runs at no less than 0.7
// times the frame rate of a bare reference drawn in the same run: as many
// lit boxes as the level has renderers, at the same places, one call each,
// with a minimal shader.
//
//   BM_MenuFrame       main menu: engine frame + full draw + glFinish
//   BM_LevelFrame      gameplay level, the same
//   BM_LevelSubmit     CPU time to build and submit a level frame (no finish)
//   BM_ReferenceBoxes  the bare reference
//   BM_LevelVersusReference  both alternating in one loop: the goal's ratio,
//                      printed at the end
// Timings on shared machines vary a lot from run to run; compare within one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "host/ButtonShortcuts.h"
#include "host/GlCommon.h"
#include "host/GpuMesh.h"
#include "host/OffscreenCapture.h"
#include "host/SceneRenderer.h"
#include "host/ShaderProgram.h"
#include "platform/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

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
    state.counters["batches"] = info.batches;
    state.counters["singles"] = info.singles;
    state.counters["renderers"] = static_cast<double>(app_->engine().system<RenderModel>().renderers().size());
  }
  Engine& engine() { return app_->engine(); }

 private:
  RenderBench() {
    auto capture = std::make_unique<host::OffscreenCapture>();
    if (!capture->open(host::defaultContentRoot(), nullptr, error_)) return;
    capture_ = std::move(capture);
    GameApp::Options options;
    options.dataDir = "/tmp/bayline-render-bench";
    app_ = std::make_unique<GameApp>(options);
  }
  std::unique_ptr<host::OffscreenCapture> capture_;
  std::unique_ptr<GameApp> app_;
  std::string error_;
};

double gLevelFps = 0.0, gReferenceFps = 0.0;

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
  for (auto _ : state) {
    b.frame(false);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  b.report(state);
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
                                       camera->nearPlane, camera->farPlane) * view;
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

// The goal's comparison: level frames and reference frames alternate in one
// loop, so a machine whose load changes during the run (shared build boxes)
// weighs on both alike. Times are split into the engine's frame and the
// drawing (including glFinish).
void BM_LevelVersusReference(benchmark::State& state) {
  RenderBench& b = RenderBench::get();
  if (!b.load(kLevelScene, state)) return;
  ReferenceBoxes reference;
  std::string error;
  if (!reference.init(b.engine().system<RenderModel>(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  double simulate = 0.0, draw = 0.0, bare = 0.0;
  auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
  for (auto _ : state) {
    auto t0 = Clock::now();
    b.engine().runFrame(kFrame);
    auto t1 = Clock::now();
    b.drawOnly(true);
    auto t2 = Clock::now();
    reference.draw();
    auto t3 = Clock::now();
    simulate += seconds(t0, t1), draw += seconds(t1, t2), bare += seconds(t2, t3);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = simulate / n * 1e3;
  state.counters["draw_ms"] = draw / n * 1e3;
  state.counters["reference_ms"] = bare / n * 1e3;
  gLevelFps = n / (simulate + draw);
  gReferenceFps = n / bare;
  state.counters["level_fps"] = gLevelFps;
  state.counters["reference_fps"] = gReferenceFps;
  b.report(state);
}
BENCHMARK(BM_LevelVersusReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gLevelFps > 0.0 && gReferenceFps > 0.0)
    std::printf("level / reference frame rate: %.1f / %.1f fps = %.2f (goal >= 0.70)\n", gLevelFps, gReferenceFps,
                gLevelFps / gReferenceFps);
  return 0;
}
