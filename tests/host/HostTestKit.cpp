/*
 * Runs a real engine and desktop loop for the host tests, driving them one frame at a time. Setup
 * builds the engine, load() adds the scene, the frame step and the window, and the input helpers
 * queue SDL events for a later frames() call to pick up. The pixel helpers then read the captured
 * picture.
 */
#include "HostTestKit.h"

#include <SDL.h>

#include <algorithm>

#include "host/SceneRenderer.h"
#include "platform/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

namespace bl::test {

void HostFixture::SetUp() {
  settings = std::make_unique<SettingsStore>(dataDir / "settings.json");
  Engine::Services services;
  services.settings = settings.get();
  services.ads = &ads;
  services.scenes = &scenes;
  engine = std::make_unique<Engine>(services);
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;
  options.contentDir = std::string(BAYLINE_SOURCE_DIR) + "/content";
}

// Reverse order of creation: the loop was built from the step and the engine, and the step from
// the engine, so each goes before what it refers to.
void HostFixture::TearDown() {
  loop.reset();
  step.reset();
  engine.reset();
}

// A failed assertion or a skip returns from this function only, not from the test, and leaves
// `loop` null. That is why callers check `loop` straight after.
void HostFixture::load(std::function<void(Scene&)> build) {
  scenes.add("Test", std::move(build));
  std::string error;
  ASSERT_TRUE(engine->loadSceneNow("Test", &error)) << error;
  step = std::make_unique<FrameStep>(*engine);
  loop = std::make_unique<host::DesktopLoop>(*engine, options, step->forHost());
  if (!loop->open(error)) {
    loop.reset();
    GTEST_SKIP() << "no display: neither an X server nor SDL's offscreen (EGL) driver works here: " << error;
  }
}

bool HostFixture::frames(int count, float dt) {
  // As the real loop does, each frame is shown; the last one stays in the
  // back buffer for shot().
  for (int i = 0; i < count; ++i) {
    // Three frames run as draw, show, draw, show, draw.
    if (i > 0) loop->present();
    if (!loop->frame(dt)) return false;
  }
  return true;
}

void HostFixture::click(Vec2 p) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = loop->window().id();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = static_cast<int>(p.x);
  e.button.y = static_cast<int>(p.y);
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

void HostFixture::key(int scancode) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = loop->window().id();
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

void HostFixture::windowEvent(int event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = loop->window().id();
  e.window.event = static_cast<Uint8>(event);
  SDL_PushEvent(&e);
}

// Rows run from the top with four bytes a pixel: (2, 1) in a 320-wide image starts at byte 1288.
// Nothing checks the range here.
Vec3 pixelAt(const host::PixelImage& image, int x, int y) {
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  return Vec3(p[0], p[1], p[2]) / 255.f;
}

Vec3 pixelOf(Engine& engine, const host::PixelImage& image, const Vec3& p) {
  const Camera& camera = *engine.activeScene()->find("Camera")->getComponent<Camera>();
  const Object& eye = camera.object();
  Vec4 clip = glm::perspective(glm::radians(camera.fieldOfView), float(image.width) / float(image.height),
                               camera.nearPlane, camera.farPlane) *
              host::SceneRenderer::viewMatrix(eye.position(), eye.rotation()) * Vec4(p, 1.f);
  // Clip space runs from -1 to 1 with y up, so y is flipped: a point dead ahead lands on (160,
  // 120) of 320 x 240. The point must lie in front of the camera.
  int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(image.width));
  int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(image.height));
  EXPECT_TRUE(x >= 0 && x < image.width && y >= 0 && y < image.height) << p.x << "," << p.y << "," << p.z;
  // A point out of view has already failed the test; clamping keeps the read inside the image.
  return pixelAt(image, std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
}

bool near(const Vec3& a, const Vec3& b, float tolerance) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(tolerance)));
}

Material* addMaterial(Scene& scene, const std::string& name, const Vec4& color) {
  auto material = std::make_unique<Material>();
  material->setName(name);
  material->color = color;
  // Taken before the move empties `material`.
  Material* raw = material.get();
  scene.addAsset(std::move(material));
  return raw;
}

}  // namespace bl::test
