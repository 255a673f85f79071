// The on-screen driving controls on every screen shape: for each control
// scheme, on phones held upright and sideways, tablets and wide monitors, a
// finger at a control's centre presses that control and only it; no two
// controls overlap, none leaves the safe area, and on a phone each is at
// least 9 mm across. Touches where two controls' touch areas meet go to
// the nearer centre, never to the first control listed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {
namespace {

using Control = DrivingControls::Control;
using P = Touch::Phase;

const char* nameOf(Control c) {
  static const char* const kNames[] = {"Throttle", "Brake", "Left", "Right", "Handbrake", "Wheel", "Joystick"};
  return kNames[static_cast<int>(c)];
}

struct Screen {
  const char* what;
  Vec2 size;      // CSS pixels, one window pixel each
  Insets insets;  // the notch, rounded corners and home bar, or a margin
  bool phone;
};

const Screen kScreens[] = {
    {"phone upright", {390.f, 844.f}, {0.f, 47.f, 0.f, 34.f}, true},
    {"phone sideways", {844.f, 390.f}, {47.f, 0.f, 47.f, 21.f}, true},
    {"small phone", {360.f, 800.f}, Insets::uniform(8.f), true},
    {"smallest phone", {320.f, 568.f}, Insets::uniform(8.f), true},
    {"tablet upright", {768.f, 1024.f}, {0.f, 24.f, 0.f, 20.f}, false},
    {"tablet sideways", {1024.f, 768.f}, {0.f, 24.f, 0.f, 20.f}, false},
    {"desktop", {1280.f, 720.f}, Insets::uniform(8.f), false},
    {"wide", {1600.f, 720.f}, Insets::uniform(8.f), false},
    {"ultra-wide", {2560.f, 1080.f}, Insets::uniform(8.f), false},
    {"tall window", {720.f, 1280.f}, Insets::uniform(8.f), false},
};

const ControlScheme kSchemes[] = {ControlScheme::Buttons, ControlScheme::Tilt, ControlScheme::SteeringWheel,
                                  ControlScheme::Joystick};

// A phone shows about 160 CSS pixels to the inch.
constexpr float kCssPixelsPerMm = 160.f / 25.4f;

struct ControlsCase {
  ControlScheme scheme;
  Screen screen;
};

std::string caseName(const ::testing::TestParamInfo<ControlsCase>& info) {
  std::string name = "scheme" + std::to_string(static_cast<int>(info.param.scheme)) + "_" + info.param.screen.what;
  for (char& c : name)
    if (c == ' ' || c == '-') c = '_';
  return name;
}

class ControlsTable : public ::testing::TestWithParam<ControlsCase> {
 protected:
  void SetUp() override {
    engine.setSceneSource(&scenes);
    scenes.add("K", [](Scene& s) { s.addRoot("Controls").addComponent<DrivingControls>(); });
    ASSERT_TRUE(engine.loadSceneNow("K"));
    controls = engine.activeScene()->find("Controls")->getComponent<DrivingControls>();
  }
  CodeSceneSource scenes;
  Engine engine;
  DrivingControls* controls = nullptr;
};

TEST_P(ControlsTable, AFingerOnEachCentrePressesThatControlAlone) {
  const ControlsCase& k = GetParam();
  const Vec2 screen = k.screen.size;
  const UiRect safe = k.screen.insets.safeArea(screen);
  const std::vector<DrivingControls::Widget> widgets = controls->layout(k.scheme, screen, safe);
  ASSERT_FALSE(widgets.empty());
  for (size_t i = 0; i < widgets.size(); ++i) {
    const DrivingControls::Widget& w = widgets[i];
    SCOPED_TRACE(nameOf(w.control));
    // Inside the safe area, whole.
    EXPECT_GE(w.centre.x - w.radius, safe.min.x);
    EXPECT_GE(w.centre.y - w.radius, safe.min.y);
    EXPECT_LE(w.centre.x + w.radius, safe.max.x);
    EXPECT_LE(w.centre.y + w.radius, safe.max.y);
    if (k.screen.phone) {
      EXPECT_GE(2.f * w.radius / kCssPixelsPerMm, 9.f) << "mm across";
    }
    for (size_t j = i + 1; j < widgets.size(); ++j)
      EXPECT_GE(glm::length(w.centre - widgets[j].centre), w.radius + widgets[j].radius)
          << "overlaps " << nameOf(widgets[j].control);

    controls->handleTouches({{7, w.centre, P::Began}}, screen, safe, k.scheme);
    for (const DrivingControls::Widget& other : widgets)
      EXPECT_EQ(controls->pressed(other.control), other.control == w.control) << "pressed " << nameOf(other.control);
    controls->handleTouches({{7, w.centre, P::Ended}}, screen, safe, k.scheme);
    for (const DrivingControls::Widget& other : widgets) EXPECT_FALSE(controls->pressed(other.control));
  }
}

std::vector<ControlsCase> allCases() {
  std::vector<ControlsCase> out;
  for (ControlScheme scheme : kSchemes)
    for (const Screen& screen : kScreens) out.push_back({scheme, screen});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Table, ControlsTable, ::testing::ValuesIn(allCases()), caseName);

TEST(DrivingControlsTest, WhereTouchAreasMeetTheNearerCentreWins) {
  // Two discs whose touch areas overlap between them: a touch on either
  // side of the midpoint goes to that side's control, whichever is listed
  // first; a touch beyond both areas takes nothing.
  const Vec2 screen(720.f, 720.f);  // one pixel per layout unit
  const std::vector<DrivingControls::Widget> widgets{{Control::Throttle, {100.f, 100.f}, 50.f},
                                                     {Control::Brake, {205.f, 100.f}, 50.f}};
  const DrivingControls::Widget* hit = DrivingControls::controlAt(widgets, {150.f, 100.f}, screen);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->control, Control::Throttle);
  hit = DrivingControls::controlAt(widgets, {155.f, 100.f}, screen);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->control, Control::Brake);
  EXPECT_EQ(DrivingControls::controlAt(widgets, {100.f, 170.f}, screen), nullptr);
  // The touch area reaches a little past the drawn disc.
  hit = DrivingControls::controlAt(widgets, {100.f, 158.f}, screen);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->control, Control::Throttle);
}

}  // namespace
}  // namespace bl
