#include "app/web/WebGame.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>

#include "app/ButtonFinder.h"
#include "host/GlCommon.h"
#include "host/web/PixelBudget.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ads/HouseAds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl::host::web {
namespace {

constexpr float kScreenMargin = 8.f;  // CSS pixels

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
      continue;
    }
    out += c;
  }
  return out + "\"";
}

EM_BOOL onContextLost(int, const void*, void* self) {
  static_cast<WebGame*>(self)->contextLost();
  return EM_TRUE;  // prevents the default: the browser may then give the context back
}

EM_BOOL onContextRestored(int, const void*, void* self) {
  static_cast<WebGame*>(self)->contextRestored();
  return EM_TRUE;
}

}  // namespace

WebGame::WebGame() {
  GameApp::Options options;
  options.dataDir = WebStorage::kFolder;
  options.contentDir = kContentDir;
  options.logEcho = true;  // the browser's console
  options.links = &links_;
  app_ = std::make_unique<GameApp>(options);
  step_ = std::make_unique<FrameStep>(app_->engine());
  // The log stays in memory and the console: a log file in the data folder
  // would be copied to IndexedDB and grow there visit after visit.
  app_->engine().system().setLogFile("");
}

WebGame::~WebGame() {
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  app_->shutdown();
  if (audio_) engine().system<AudioSystem>().setOutput(nullptr);
  audio_.reset();
  renderer_.reset();
  input_.reset();
  if (window_) glfwDestroyWindow(window_);
  glfwTerminate();
}

bool WebGame::open(std::string& error) {
  if (!glfwInit()) {
    error = "the page cannot set up its canvas";
    return false;
  }
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  resizeCanvas();
  window_ = glfwCreateWindow(std::max(width_, 1), std::max(height_, 1), "Bayline", nullptr, nullptr);
  if (!window_) {
    error = "this browser gives no WebGL2 context";
    return false;
  }
  glfwMakeContextCurrent(window_);
  resizeCanvas();
  input_ = std::make_unique<WebInput>(kCanvas);
  if (!makeRenderer(error)) return false;
  emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, onContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, onContextRestored);
  auto log = [this](const std::string& line) { engine().log(line); };
  audio_ = std::make_unique<OpenAlAudioOutput>(kContentDir, log);
  if (audio_->open()) engine().system<AudioSystem>().setOutput(audio_.get());
  if (!WebStorage::persistent()) engine().log("storage: the browser keeps no data for this page; progress lasts this visit only");
  storage_ = std::make_unique<WebStorage>(engine().settings().path());
  return app_->start("", error);
}

bool WebGame::makeRenderer(std::string& error) {
  // Every GPU object lives in the renderer: a new one makes them all again.
  renderer_.reset();
  auto log = [this](const std::string& line) { engine().log(line); };
  renderer_ = std::make_unique<ScreenRenderer>(kContentDir, log);
  if (renderer_->init(error)) return true;
  renderer_.reset();
  return false;
}

void WebGame::contextLost() {
  contextLost_ = true;
  engine().log("webgl: the context was lost; drawing stops until the browser gives it back");
}

void WebGame::contextRestored() { contextRestored_ = true; }

void WebGame::resizeCanvas() {
  // The page's CSS makes the canvas fill the window, in either orientation;
  // its drawing buffer follows at the screen's pixel density, within the
  // pixel budget.
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  pixelRatio_ = PixelBudget::pixelRatio(cssWidth, cssHeight, emscripten_get_device_pixel_ratio());
  int w = std::max(1, static_cast<int>(std::lround(cssWidth * pixelRatio_)));
  int h = std::max(1, static_cast<int>(std::lround(cssHeight * pixelRatio_)));
  if (w == width_ && h == height_) return;
  width_ = w;
  height_ = h;
  emscripten_set_canvas_element_size(kCanvas, w, h);
}

void WebGame::setHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (audio_) audio_->setSuspended(hidden);
  if (input_ && hidden) input_->releaseAll();
  if (!hidden) resumed_ = true;
  // Leaving the page may be the last chance to keep what the player did.
  if (hidden) {
    engine().settings().flush();
    if (storage_) storage_->afterFrame();
  }
}

void WebGame::countFrame(float seconds) {
  ++frames_;
  ++framesThisSecond_;
  secondElapsed_ += seconds;
  if (secondElapsed_ >= 1.f) {
    fps_ = static_cast<float>(framesThisSecond_) / secondElapsed_;
    framesThisSecond_ = 0;
    secondElapsed_ = 0.f;
  }
}

void WebGame::frame(float seconds) {
  if (hidden_) return;
  if (resumed_) {
    // Time spent hidden is not game time.
    seconds = 1.f / 60.f;
    resumed_ = false;
  }
  seconds = std::clamp(seconds, 0.f, FrameStep::kMaxFrameSeconds);
  countFrame(seconds);
  resizeCanvas();
  input_->setPixelScale(pixelRatio_);
  Vec2 screen(static_cast<float>(width_), static_cast<float>(height_));
  // The notch, rounded corners and home bar the page measures, and never
  // less than a small margin: buttons keep clear of them.
  float css[4] = {0.f, 0.f, 0.f, 0.f};  // left, top, right, bottom
  EM_ASM({ var s = bayline.safeArea(); for (var i = 0; i < 4; ++i) HEAPF32[($0 >> 2) + i] = s[i]; }, css);
  auto inset = [this](float v) { return std::max(v, kScreenMargin) * pixelRatio_; };
  engine().system<UiSystem>().setSafeInsets(Insets{inset(css[0]), inset(css[1]), inset(css[2]), inset(css[3])});
  Input& input = engine().input();

  if (autoplay_.active()) {
    engine().system<UiSystem>().setWindowSize(screen);
    // The player's touches and keys wait while the autopilot drives.
    Input ignored;
    input_->apply(ignored, engine().system<VehicleKit>(), seconds);
    autoplayBehind_ += seconds;
    int steps = std::min(kMaxAutoplaySteps, static_cast<int>(autoplayBehind_ / kAutoplayStep));
    autoplayBehind_ = steps == kMaxAutoplaySteps ? 0.f : autoplayBehind_ - static_cast<float>(steps) * kAutoplayStep;
    for (int i = 0; i < steps && autoplay_.active(); ++i) {
      input.beginFrame();
      // The phone's roll waits with the touches: the tilt controls would
      // steer against the bot.
      input.setTilt(0.f);
      input.setDriving(autoplay_.drive(engine(), kAutoplayStep));
      engine().runFrame(kAutoplayStep);
      autoplay_.step(engine(), kAutoplayStep);
    }
    if (!autoplay_.active()) {
      std::string line = autoplay_.status();
      engine().log(line);
      EM_ASM({ document.title = UTF8ToString($0); document.getElementById("status").textContent = UTF8ToString($0); },
             line.c_str());
    }
  } else {
    input_->apply(input, engine().system<VehicleKit>(), seconds);
    if (input_->steerWithoutMotion(engine().system<VehicleKit>()))
      engine().log("controls: motion access refused; the tilt scheme turned to the wheel");
    step_->run(seconds, screen);
    if (WebInput::Request request = input_->takeRequest(); request != WebInput::Request::None)
      step_->pressShortcut(request == WebInput::Request::Back ? Shortcut::Back : Shortcut::Confirm);
  }
  hideQuit();
  if (contextRestored_) {
    contextLost_ = contextRestored_ = false;
    ++contextRestores_;
    // The restored context has none of the extensions the lost one had on.
    EM_ASM({
      if (GL.currentContext) {
        GL.currentContext.initExtensionsDone = false;
        GL.initExtensions(GL.currentContext);
      }
    });
    std::string error;
    if (makeRenderer(error)) engine().log("webgl: the context is back and the renderer made again");
    else engine().log("webgl: the context is back but the renderer cannot be made: " + error);
  }
  if (renderer_ && !contextLost_) renderer_->draw(engine(), width_, height_);
  storage_->afterFrame();
  if (engine().system().quitRequested()) {
    // A page cannot close itself: the game's quit keeps the data and stops.
    engine().settings().flush();
    storage_->afterFrame();
    emscripten_cancel_main_loop();
  }
}

void WebGame::hideQuit() {
  // A page cannot close itself, so it offers no button that ends the game:
  // the main menu's "Quit" and the tractor showroom's "QUIT" (whose "Leave
  // the farm?" ends it too), nor the dialogs behind them; the buttons
  // beside them close up. Looked for whenever the scene's objects changed
  // (a panel shown is a change).
  const uint64_t version = engine().treeVersion();
  if (version == quitCheckedAt_) return;
  if (Scene* scene = engine().activeScene()) {
    for (const char* target : {"Quit", "QUIT"}) {
      Button* quit = ButtonFinder::find(*scene, target, std::nullopt);
      if (!quit) continue;
      if (auto* rect = quit->object().getComponent<RectTransform>()) rect->hideFromRow();
      else quit->object().setActive(false);
    }
  }
  quitCheckedAt_ = engine().treeVersion();
}

bool WebGame::autoplay(const std::string& mode, int level, bool onStoredProgress) {
  autoplayBehind_ = 0.f;
  if (!onStoredProgress) engine().settings().keepInMemory("the autopilot is playing");
  bool started = autoplay_.begin(engine(), mode, level);
  engine().log(autoplay_.status());
  return started;
}

std::string WebGame::stateJson() const {
  Engine& e = app_->engine();
  char numbers[160];
  std::snprintf(numbers, sizeof numbers,
                "\"fps\":%.1f,\"frames\":%lld,\"width\":%d,\"height\":%d,\"drawCalls\":%d,\"syncs\":%d,\"failedSyncs\":%d",
                static_cast<double>(fps_), frames_, width_, height_, renderer_ ? renderer_->lastDrawCalls() : 0,
                storage_ ? storage_->syncs() : 0, storage_ ? storage_->failedSyncs() : 0);
  std::string json = "{\"scene\":" + jsonString(e.activeSceneName()) + "," + numbers;
  json += ",\"persistent\":" + std::string(WebStorage::persistent() ? "true" : "false");
  json += ",\"unsynced\":" + std::string(storage_ && storage_->pending() ? "true" : "false");
  json += ",\"memoryOnly\":" + std::string(e.settings().inMemoryOnly() ? "true" : "false");
  json += ",\"autoplay\":" + jsonString(autoplay_.status());
  json += ",\"coins\":" + std::to_string(e.settings().getInt("TotalCoins", 0));
  json += ",\"unlocked\":" + std::to_string(e.settings().getInt("MaxPlayed", 0));
  json += ",\"soundOn\":" + std::to_string(e.settings().getInt("IsSoundOn", 1));
  std::snprintf(numbers, sizeof numbers, ",\"tilt\":%.3f,\"timeScale\":%.2f,\"triangles\":%d,\"contextRestores\":%d",
                static_cast<double>(e.input().tilt()), static_cast<double>(e.time().timeScale()),
                renderer_ ? drawStats().triangles : 0, contextRestores_);
  json += numbers;
  json += ",\"contextLost\":" + std::string(contextLost_ ? "true" : "false");
  if (auto* ads = dynamic_cast<HouseAds*>(&e.ads()); ads && ads->interstitialShowing()) {
    // The full-screen advert's close button, in CSS pixels.
    const Vec2 screen(static_cast<float>(width_), static_cast<float>(height_));
    const UiRect r = HouseAds::closeButtonRect(e.system<UiSystem>().safeArea(), Canvas().scaleFor(screen));
    const Vec2 at = r.min / pixelRatio_, size = r.size() / pixelRatio_;
    std::snprintf(numbers, sizeof numbers, ",\"advertClose\":\"%.1f %.1f %.1f %.1f\"", static_cast<double>(at.x),
                  static_cast<double>(at.y), static_cast<double>(size.x), static_cast<double>(size.y));
    json += numbers;
  }
  {
    // The safe area the layout keeps to, in CSS pixels: left, top, right, bottom.
    const Insets& in = e.system<UiSystem>().safeInsets();
    std::snprintf(numbers, sizeof numbers, ",\"safe\":[%.1f,%.1f,%.1f,%.1f]", static_cast<double>(in.left / pixelRatio_),
                  static_cast<double>(in.top / pixelRatio_), static_cast<double>(in.right / pixelRatio_),
                  static_cast<double>(in.bottom / pixelRatio_));
    json += numbers;
  }
  VehicleKit& kit = e.system<VehicleKit>();
  json += ",\"scheme\":" + jsonString(VehicleKit::schemeName(kit.controlScheme()));
  if (VehicleController* car = kit.activePlayerVehicle()) {
    // The heading: degrees about the vertical from the world's +z.
    const Vec3 forward = car->object().forward();
    std::snprintf(numbers, sizeof numbers, ",\"speedKmh\":%.2f,\"steer\":%.3f,\"heading\":%.2f",
                  static_cast<double>(car->speedKmh()), static_cast<double>(kit.drivingInput().steer),
                  std::atan2(static_cast<double>(forward.x), static_cast<double>(forward.z)) * 180.0 / std::numbers::pi);
    json += numbers;
  }
  // The camera view, the steering the car is given, and the on-screen
  // controls held now.
  json += ",\"view\":" + jsonString(VehicleKit::viewName(kit.cameraView()));
  json += ",\"held\":[";
  if (DrivingControls* controls = kit.drivingControls(); controls && controls->isActiveAndEnabled()) {
    static const char* const kHeld[] = {"Throttle", "Brake", "Left", "Right", "Handbrake", "Wheel", "Joystick"};
    bool first = true;
    for (int c = 0; c < DrivingControls::kControlCount; ++c)
      if (controls->pressed(static_cast<DrivingControls::Control>(c))) {
        json += std::string(first ? "" : ",") + "\"" + kHeld[c] + "\"";
        first = false;
      }
  }
  json += "]";
  // The on-screen driving controls shown now, in CSS pixels: where a finger goes.
  json += ",\"controls\":[";
  if (DrivingControls* controls = kit.drivingControls(); controls && controls->isActiveAndEnabled()) {
    static const char* const kNames[] = {"Throttle", "Brake", "Left", "Right", "Handbrake", "Wheel", "Joystick"};
    static_assert(std::size(kNames) == DrivingControls::kControlCount);
    const Vec2 screen(static_cast<float>(width_), static_cast<float>(height_));
    bool first = true;
    for (const auto& w : controls->layout(kit.controlScheme(), screen, e.system<UiSystem>().safeArea())) {
      std::snprintf(numbers, sizeof numbers, "%s{\"control\":\"%s\",\"x\":%.1f,\"y\":%.1f,\"r\":%.1f}",
                    first ? "" : ",", kNames[static_cast<int>(w.control)], static_cast<double>(w.centre.x / pixelRatio_),
                    static_cast<double>(w.centre.y / pixelRatio_), static_cast<double>(w.radius / pixelRatio_));
      json += numbers;
      first = false;
    }
  }
  return json + "]}";
}

std::string WebGame::buttonRect(const std::string& name) {
  Scene* scene = engine().activeScene();
  Button* button = scene ? ButtonFinder::find(*scene, name, std::nullopt) : nullptr;
  if (!button) return {};
  UiSystem& ui = engine().system<UiSystem>();
  for (const auto& element : ui.elements()) {
    if (element.button != button) continue;
    const UiRect& r = element.windowRect;
    char buffer[96];
    const Vec2 at = r.min / pixelRatio_, size = r.size() / pixelRatio_;
    std::snprintf(buffer, sizeof buffer, "%.1f %.1f %.1f %.1f", static_cast<double>(at.x), static_cast<double>(at.y),
                  static_cast<double>(size.x), static_cast<double>(size.y));
    return buffer;
  }
  return {};
}

}  // namespace bl::host::web
