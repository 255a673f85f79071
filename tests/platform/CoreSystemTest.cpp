// The system service only opens plain web addresses, keeps its log lines and
// links; the maths keeps the axis and angle conventions of every object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/TempFolder.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/System.h"
#include "platform/Value.h"

namespace bl {
namespace {

// One row of the address table: an address and the verdict `isSafeWebAddress` must give it. The
// address is a `std::string` so that a row can carry an embedded NUL byte.
struct AddressCase {
  std::string url;
  bool safe;
};

class Addresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Addresses, OnlyPlainHttpAndHttpsAddressesPass) {
  // The streamed address names the row that failed; the generated test name holds just an index.
  EXPECT_EQ(System::isSafeWebAddress(GetParam().url), GetParam().safe) << GetParam().url;
}

// The two long rows bracket the length limit: 8 + 1980 + 4 = 1992 characters pass, 8 + 1990 + 4 =
// 2002 do not. The last row passes its length, 22, explicitly: without it the string would end at
// the NUL after 20 characters and the row would test a plain https address.
INSTANTIATE_TEST_SUITE_P(
    Table, Addresses,
    ::testing::Values(AddressCase{"https://example.com/app?id=1&x=2#top", true},
                      AddressCase{"http://example.com", true}, AddressCase{"HTTPS://Example.com/", true},
                      AddressCase{"https://user@example.com:8080/p", true},
                      AddressCase{"https://" + std::string(1980, 'a') + ".com", true},
                      AddressCase{"https://" + std::string(1990, 'a') + ".com", false}, AddressCase{"", false},
                      AddressCase{"https://", false}, AddressCase{"https:///path", false},
                      AddressCase{"https://:80/", false}, AddressCase{"https://user@/", false},
                      AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
                      AddressCase{"ftp://example.com", false}, AddressCase{"market://details?id=x", false},
                      AddressCase{"httpx://example.com", false}, AddressCase{" https://example.com", false},
                      AddressCase{"https://example.com/a b", false}, AddressCase{"https://example.com/\n--flag", false},
                      AddressCase{"https://example.com/\t", false}, AddressCase{"https://example.com/\x7f", false},
                      AddressCase{"https://example.com/\"", false}, AddressCase{"https://example.com/'x'", false},
                      AddressCase{"https://example.com\\evil", false},
                      AddressCase{"https://example.com/\xc2\x85", false},
                      AddressCase{std::string("https://example.com/\0x", 22), false}));

TEST(SystemTest, OpenUrlRefusesUnsafeAddressesWithALogLine) {
  System system;
  RecordingLinkOpener opener;
  system.setLinkOpener(&opener);
  EXPECT_FALSE(system.openUrl("file:///etc/passwd"));
  // A refusal has to come before the opener is called, not just show in the return value.
  EXPECT_TRUE(opener.opened.empty());
  ASSERT_EQ(system.lines().size(), 1u);
  EXPECT_NE(system.lines()[0].find("refused"), std::string::npos);
  EXPECT_TRUE(system.openUrl("https://example.com/a"));
  // Comparing the whole list shows that the accepted address arrived once and unchanged, and that
  // the refused one never did.
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.com/a"});
}

TEST(SystemTest, LinksAreOpenedByName) {
  Engine engine;
  System& system = engine.system();
  system.setLink("RateUs", "https://example.com/rate");
  // Setting a name again replaces its address.
  system.setLink("RateUs", "https://example.com/rate2");
  system.setLink("Bad", "intent://x");
  EXPECT_EQ(system.link("RateUs"), "https://example.com/rate2");
  // An unknown name reads as an empty string, so asking for it is not an error.
  EXPECT_EQ(system.link("Nope"), "");
  EXPECT_TRUE(system.openLink("RateUs"));
  // Having a name does not exempt an address from the web address rule.
  EXPECT_FALSE(system.openLink("Bad"));
  EXPECT_FALSE(system.openLink("Nope"));
  EXPECT_NE(system.lines().back().find("Nope"), std::string::npos);
}

TEST(SystemTest, LogLinesAreKeptAndAppendedToTheLogFile) {
  test::TempFolder folder("log");
  const std::string file = folder / "bayline.log";
  System system;
  system.setLogFile(file);
  system.log("first");
  system.log("second");
  EXPECT_EQ(system.lines(), (std::vector<std::string>{"first", "second"}));
  // `system` is still alive here, so each line must have reached the file by the time `log`
  // returns; a line left in a buffer until destruction would fail the test.
  std::ifstream in(file);
  std::string a, b;
  std::getline(in, a);
  std::getline(in, b);
  EXPECT_EQ(a, "first");
  EXPECT_EQ(b, "second");
}

TEST(SystemTest, EngineWithoutAnAdsServiceLogsTheCalls) {
  Engine engine;
  engine.ads().showAdaptiveBanner(AdPosition::Top, 320);
  engine.ads().hideBanner(AdPosition::BottomLeft);
  // More lines may follow, but the fixed indices below require that nothing is logged before these
  // two calls, not even while the engine is built.
  ASSERT_GE(engine.system().lines().size(), 2u);
  EXPECT_EQ(engine.system().lines()[0], "ads: show adaptive banner Top width 320");
  EXPECT_EQ(engine.system().lines()[1], "ads: hide banner BottomLeft");
}

TEST(SystemTest, QuitAndSleepTimeout) {
  System system;
  EXPECT_FALSE(system.quitRequested());
  // `quit` just raises a flag for the main loop to read; the process carries on.
  system.quit();
  EXPECT_TRUE(system.quitRequested());
  system.setSleepTimeout(System::kNeverSleep);
  EXPECT_EQ(system.sleepTimeout(), System::kNeverSleep);
}

TEST(InputTest, PointerEdgesLastOneFrame) {
  Engine engine;
  Input& in = engine.input();
  in.setPointer({10.f, 20.f}, true);
  EXPECT_TRUE(in.pointerDown());
  EXPECT_TRUE(in.pointerHeld());
  // Running a frame clears the down edge, while the held state stays until the pointer is
  // released.
  engine.runFrame(0.01f);
  EXPECT_FALSE(in.pointerDown());
  EXPECT_TRUE(in.pointerHeld());
  in.setPointer({10.f, 20.f}, false);
  EXPECT_TRUE(in.pointerUp());
  EXPECT_EQ(in.pointerPosition(), Vec2(10.f, 20.f));
}

// Euler angles in degrees and the direction in which they must turn the forward axis, +Z.
struct EulerCase {
  Vec3 degrees;
  Vec3 forward;
};

class Euler : public ::testing::TestWithParam<EulerCase> {};

TEST_P(Euler, AnglesRoundTripAndTurnTheForwardAxis) {
  const EulerCase& c = GetParam();
  Quat q = quatFromEulerDegrees(c.degrees);
  Vec3 f = q * kForward;
  EXPECT_NEAR(f.x, c.forward.x, 1e-5f);
  EXPECT_NEAR(f.y, c.forward.y, 1e-5f);
  EXPECT_NEAR(f.z, c.forward.z, 1e-5f);
  // The round trip is compared as rotations, not angles, because different angles can give the
  // same rotation: in the row {90, 30, 10} yaw and roll turn about the same axis.
  Quat back = quatFromEulerDegrees(eulerDegreesFromQuat(q));
  // q and -q are the same rotation, so a dot product of -1 is as good as 1.
  EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.f, 1e-5f);
  Vec3 e = eulerDegreesFromQuat(q);
  for (int i = 0; i < 3; ++i) {
    // Angles come back in [0, 360), so a yaw of -90 is read back as 270.
    EXPECT_GE(e[i], 0.f);
    EXPECT_LT(e[i], 360.f);
  }
}

// Positive yaw turns +Z towards +X and positive pitch tips it down. Roll is applied first, about Z
// itself, so it leaves forward alone: {30, 45, 60} gives (cos 30 · sin 45, -sin 30, cos 30 · cos
// 45) = (0.612, -0.5, 0.612).
INSTANTIATE_TEST_SUITE_P(Table, Euler,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}}, EulerCase{{0, 90, 0}, {1, 0, 0}},
                                           EulerCase{{0, -90, 0}, {-1, 0, 0}}, EulerCase{{0, 180, 0}, {0, 0, -1}},
                                           EulerCase{{90, 0, 0}, {0, -1, 0}}, EulerCase{{-90, 0, 0}, {0, 1, 0}},
                                           EulerCase{{0, 0, 45}, {0, 0, 1}},
                                           EulerCase{{30, 45, 60}, {0.6123724f, -0.5f, 0.6123724f}},
                                           EulerCase{{90, 30, 10}, {0, -1, 0}}));

TEST(MathTest, YawAndLookRotation) {
  EXPECT_NEAR(yawDegrees({0, 0, 1}), 0.f, 1e-5f);
  EXPECT_NEAR(yawDegrees({1, 0, 0}), 90.f, 1e-5f);
  // Straight back is half a turn either way, so both signs are accepted.
  EXPECT_NEAR(std::fabs(yawDegrees({0, 0, -1})), 180.f, 1e-5f);
  // The directions need not have unit length. The last two are parallel to the up axis, where up
  // cannot settle the roll and a plain cross product with it would be zero.
  for (Vec3 d : {Vec3(1, 0, 0), Vec3(0, 0, -3), Vec3(1, 1, 1), Vec3(0, 1, 0), Vec3(0, -2, 0)}) {
    Vec3 f = lookRotation(d) * kForward;
    Vec3 n = glm::normalize(d);
    EXPECT_NEAR(glm::dot(f, n), 1.f, 1e-5f);
  }
  // A zero vector has no direction; it must give the identity rather than NaN from normalizing.
  Quat id = lookRotation(Vec3(0.f));
  EXPECT_NEAR(id.w, 1.f, 1e-6f);
  // Upright: looking sideways keeps the up axis up.
  Vec3 up = lookRotation({1, 0, 0}) * kUp;
  // The forward checks above would miss a roll about the view direction; this one catches it.
  EXPECT_NEAR(up.y, 1.f, 1e-5f);
}

TEST(ValueTest, TypeNamesForMessages) {
  EXPECT_STREQ(Value().typeName(), "null");
  EXPECT_STREQ(Value(true).typeName(), "bool");
  EXPECT_STREQ(Value(2).typeName(), "number");
  // A string literal converts to bool by a built-in conversion, so this guards against text being
  // stored as a bool.
  EXPECT_STREQ(Value("x").typeName(), "string");
  // Empty containers keep their own kind and are not reported as null.
  EXPECT_STREQ(Value(Value::Array{}).typeName(), "array");
  EXPECT_STREQ(Value(Value::Map{}).typeName(), "object");
}

}  // namespace
}  // namespace bl
