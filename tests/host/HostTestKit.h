#pragma once
// A desktop loop on a real (offscreen or Xvfb) GL context around an engine
// with scenes built in code. The clock is the test's: frames run with the
// duration the test gives. Tests skip, saying why, when no display works.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/FrameStep.h"
#include "host/DesktopLoop.h"
#include "kit/TempFolder.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/ads/HouseAds.h"

namespace bl {
class Material;
}

namespace bl::test {

class HostFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;

  void SetUp() override;
  void TearDown() override;

  // Builds and loads a scene, then opens the window (once per test).
  void load(std::function<void(Scene&)> build);
  // Runs `count` frames of `dt` seconds through the desktop loop (shown, but
  // the last one left undisplayed so shot() reads it); false once the loop
  // reports the window closed.
  bool frames(int count, float dt = 1.f / 60.f);
  host::PixelImage shot() { return loop->capture(); }

  // Pushes SDL events as the window would get them (window coordinates).
  void click(Vec2 windowPoint);
  void key(int scancode);
  void windowEvent(int event);

  TempFolder dataDir{"host"};
  std::unique_ptr<SettingsStore> settings;
  HouseAds ads;
  CodeSceneSource scenes;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<FrameStep> step;
  std::unique_ptr<host::DesktopLoop> loop;
  host::DesktopOptions options;
};

// RGB of the pixel at (x, y) of `image` (origin top-left).
Vec3 pixelAt(const host::PixelImage& image, int x, int y);
// The pixel of `image` showing world point `p` through the camera of the
// active scene's object "Camera".
Vec3 pixelOf(Engine& engine, const host::PixelImage& image, const Vec3& p);
// Whether `a` is within `tolerance` (0..1 per channel) of `b`.
bool near(const Vec3& a, const Vec3& b, float tolerance = 0.12f);
// Owned by the scene: a material of one colour.
Material* addMaterial(Scene& scene, const std::string& name, const Vec4& color);

}  // namespace bl::test
