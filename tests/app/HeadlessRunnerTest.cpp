// The headless runner advances the game at its fixed rate, and the game
// wiring finds its folders, order and links.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "AppTestKit.h"
#include "content/JsonReader.h"

namespace bl::test {
namespace {

TEST(HeadlessRunner, RunsAnEmptySceneForTenThousandFrames) {
  AppTestKit kit({{"scenes/Empty.json", R"({"objects": []})"}});
  std::string error;
  ASSERT_TRUE(kit.app->start("", error)) << error;
  Engine& engine = kit.app->engine();
  // Counted from here, so the result doesn't depend on frames that start() may have run.
  uint64_t before = engine.time().frameCount();
  EXPECT_EQ(kit.runner->runFrames(10000), 10000);
  EXPECT_EQ(engine.time().frameCount() - before, 10000u);
  // 10000 frames of 1/60 s make 166.667 s; the small tolerance also catches a clock that drifts as
  // it adds up steps.
  EXPECT_NEAR(engine.time().time(), 10000.0 / 60.0, 1e-3);
  EXPECT_EQ(engine.activeSceneName(), "Empty");
}

TEST(HeadlessRunner, StopsWhenTheGameQuits) {
  AppTestKit kit({{"scenes/Empty.json", R"({"objects": [{"name": "M", "components": [{"type": "ScriptProbe"}]}]})"}});
  std::string error;
  ASSERT_TRUE(kit.app->start("", error)) << error;
  kit.runner->runFrames(3);
  kit.app->engine().activeScene()->find("M")->getComponent<ScriptProbe>()->Quit();
  // runFrames returns the frames it really ran, which after a quit is none of the 100 asked for.
  EXPECT_EQ(kit.runner->runFrames(100), 0);
  EXPECT_EQ(kit.runner->run(0), 0);  // returns at once instead of running for ever
}

TEST(GameApp, StartsOnBuildIndexZeroWithTheLinksAndTheStore) {
  AppTestKit kit({{"build.json", R"({"scenes": ["Splash", "MainMenu"]})"},
                  {"links.json", R"({"RateUs": "https://bayline.example/rate"})"},
                  {"scenes/Splash.json", R"({"objects": [{"name": "Logo"}]})"},
                  {"scenes/MainMenu.json", R"({"objects": []})"}});
  std::string error;
  ASSERT_TRUE(kit.app->start("", error)) << error;
  Engine& engine = kit.app->engine();
  EXPECT_EQ(engine.activeSceneName(), "Splash");
  EXPECT_EQ(engine.activeSceneBuildIndex(), 0);
  EXPECT_EQ(engine.buildIndexOf("MainMenu"), 1);
  EXPECT_EQ(engine.system().link("RateUs"), "https://bayline.example/rate");

  // Keys go to settings.json in the data folder.
  engine.settings().setInt("TotalCoins", 250);
  // The key is read from the file only after shutdown(), by which time the store has to be on
  // disk.
  kit.app->shutdown();
  const std::string text = readFile(kit.root / "data/settings.json");
  std::string parseError;
  auto doc = JsonReader::parse(text, parseError);
  ASSERT_TRUE(doc) << parseError << ": " << text;
  EXPECT_NE(text.find("TotalCoins"), std::string::npos);

  // The engine still takes log lines after shutdown(), and they can be read from the file at once.
  engine.log("runner test line");
  EXPECT_NE(readFile(kit.root / "data/bayline.log").find("runner test line"), std::string::npos);
}

TEST(GameApp, RefusesToStartWithoutABuildOrderOrAScene) {
  // An explicit build.json keeps the kit from adding its default one, which lists Empty.
  AppTestKit kit({{"build.json", R"({"scenes": []})"}});
  std::string error;
  EXPECT_FALSE(kit.app->start("", error));
  EXPECT_EQ(error, "content/build.json lists no scenes");
  EXPECT_FALSE(kit.app->start("Nowhere", error));
}

TEST(GameApp, FoldersComeFromTheCommandLineThenTheEnvironment) {
  EXPECT_EQ(GameApp::resolveDataDir("/given"), "/given");
  EXPECT_EQ(GameApp::resolveContentDir("/given/content"), "/given/content");
  const char* oldData = std::getenv("BAYLINE_DATA_DIR");
  // Copied, because setenv and unsetenv may invalidate the pointer getenv returned. The
  // environment is shared by the whole process, so both variables are put back at the end.
  std::string saved = oldData ? oldData : "";
  setenv("BAYLINE_DATA_DIR", "/from/env", 1);
  EXPECT_EQ(GameApp::resolveDataDir(""), "/from/env");
  // With BAYLINE_DATA_DIR gone, the lookup falls to XDG_DATA_HOME. The first is used as it stands;
  // the second gets /bayline added.
  unsetenv("BAYLINE_DATA_DIR");
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(GameApp::resolveDataDir(""), "/xdg/bayline");
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  // BAYLINE_DATA_DIR was unset above, so there is something to do only if it had a value.
  if (oldData) setenv("BAYLINE_DATA_DIR", saved.c_str(), 1);
}

}  // namespace
}  // namespace bl::test
