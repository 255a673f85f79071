// The game's house adverts as the binary wires them: their limits and cards
// come from content/ads.json, and the limits count the engine's real
// clock, so a session's first minute shows no interstitial however often
// the screens ask, and the next one waits its turn.
#include <gtest/gtest.h>

#include "AppTestKit.h"
#include "frontend/VehicleShowroom.h"
#include "gameplay/GameManager.h"
#include "kit/TempFolder.h"
#include "platform/Scene.h"
#include "platform/ads/HouseAds.h"

namespace bl::test {
namespace {

TEST(HouseAdverts, TheirSettingsComeFromTheContentAndTheirTimeFromTheEngine) {
  AppTestKit kit({{"ads.json", R"({"interstitialGraceSeconds": 5, "interstitialGapSeconds": 10,
                                   "promotions": [{"headline": "Yard", "line": "A line.", "art": "tractor",
                                                   "colour": [0, 1, 0]}]})"},
                  {"scenes/Empty.json", R"({"objects": []})"}},
                 10);
  std::string error;
  ASSERT_TRUE(kit.app->start("", error)) << error;
  auto* ads = dynamic_cast<HouseAds*>(&kit.app->engine().ads());
  ASSERT_NE(ads, nullptr);
  struct Step {
    int frames;  // of 0.1 s before the ask
    bool shown;
  } steps[] = {{40, false}, {20, true}, {50, false}, {60, true}};
  for (const Step& step : steps) {
    kit.runner->runFrames(step.frames);
    ads->showInterstitial();
    EXPECT_EQ(ads->interstitialShowing(), step.shown) << kit.app->engine().time().realtime() << " s";
    ads->closeInterstitial();
  }
  EXPECT_EQ(ads->promotion().headline, "Yard");
}

TEST(HouseAdverts, BadSettingsKeepTheDefaultsWithALogLine) {
  AppTestKit kit({{"ads.json", R"({"interstitialGapSeconds": -3})"}, {"scenes/Empty.json", R"({"objects": []})"}});
  std::string error;
  ASSERT_TRUE(kit.app->start("", error)) << error;
  auto* ads = dynamic_cast<HouseAds*>(&kit.app->engine().ads());
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->config().interstitialGapSeconds, 90.0);
  bool logged = false;
  for (const auto& line : kit.app->engine().system().lines())
    logged = logged || line.find("content/ads.json: ads.interstitialGapSeconds") != std::string::npos;
  EXPECT_TRUE(logged);
}

// The shipped game: the showroom's loading asks for an interstitial in the
// first seconds and finds none; a pause a minute into the session shows the
// first card; the next pause within the minute and a half shows none.
TEST(HouseAdverts, TheShippedGameShowsNoneInItsFirstMinuteAndThenOneInTurn) {
  TempFolder data("house-adverts");
  GameApp::Options options;
  options.dataDir = data.path();
  options.contentDir = shippedContent();
  GameApp app(options);
  HeadlessRunner runner(app, 60);
  std::string error;
  ASSERT_TRUE(app.start("VehicleSelection", error)) << error;
  Engine& engine = app.engine();
  auto& ads = dynamic_cast<HouseAds&>(engine.ads());
  runner.runFrames(3);
  engine.activeScene()->findComponent<VehicleShowroom>()->OnButtonClick("SelectGP");
  runner.runFrames(90);
  ASSERT_EQ(engine.activeSceneName(), "GamePlay");
  EXPECT_FALSE(ads.interstitialShowing());
  EXPECT_EQ(ads.interstitialsDeclined(), 1);
  GameManager::Instance->OnButtonClick("OkObj");
  runner.runFrames(60 * 60);
  GameManager::Instance->OnButtonClick("Pause");
  runner.runFrames(3);
  ASSERT_TRUE(ads.interstitialShowing());
  EXPECT_EQ(ads.promotion().headline, ads.config().promotions.front().headline);
  ads.closeInterstitial();
  GameManager::Instance->OnButtonClick("Resume");
  runner.runFrames(60 * 30);
  GameManager::Instance->OnButtonClick("Pause");
  runner.runFrames(3);
  EXPECT_FALSE(ads.interstitialShowing());
  EXPECT_EQ(ads.interstitialsShown(), 1);
}

}  // namespace
}  // namespace bl::test
