// Scene loads: requested during a frame they take effect after it, the old
// scene is gone before the new one is built, and unknown scenes keep the
// current one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace bl {
namespace {

// A manager with a class-level instance, registered when none is held.
class Manager : public Behaviour {
 public:
  // Static, so it outlives scenes and engines. SetUp resets it, or a handle from an earlier test
  // would carry over.
  static Ref<Manager> Instance;
  // What awake saw of the instance left by the previous scene.
  static bool sawLiveInstanceAtAwake;
  void awake() override {
    // Has to be read before the next line fills Instance, or it would be true after every awake.
    sawLiveInstanceAtAwake = static_cast<bool>(Instance);
    if (!Instance) Instance = Ref<Manager>(this);
  }
};
Ref<Manager> Manager::Instance;
bool Manager::sawLiveInstanceAtAwake = false;
BL_REGISTER_CLASS(Manager, [](auto&) {});

// Requests a load in the middle of its update, then keeps working.
class Leaver : public Behaviour {
 public:
  std::string target;
  bool async = false;
  bool go = false;
  void update() override {
    if (!go) return;
    // Cleared before the request, so that it is made once. With an async load the old scene gets
    // another frame, and this update runs again in it.
    go = false;
    if (async) engine().loadSceneAsync(target);
    else engine().loadScene(target);
    // The rest of the handler still runs in the old scene and its writes stay.
    engine().settings().setInt("LeftFrom" + engine().activeSceneName(), 1);
  }
};
BL_REGISTER_CLASS(Leaver, [](auto&) {});

// Jumps on at once from its awake, as a splash screen might.
class Jumper : public Behaviour {
 public:
  void awake() override { engine().loadSceneNow("MainMenu"); }
};
BL_REGISTER_CLASS(Jumper, [](auto&) {});

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Manager::Instance.reset();
    for (const char* name : {"Splash", "MainMenu", "GamePlay"}) {
      scenes.add(name, [](Scene& s) {
        // All three scenes have the same content, so tests tell them apart by name or by handles
        // to their objects.
        s.addRoot("Manager").addComponent<Manager>();
        s.addRoot("Leaver").addComponent<Leaver>();
      });
    }
    // Can be built by the source but is left out of the build order below, while Missing is in the
    // order but unknown to the source.
    scenes.add("NotInOrder", [](Scene&) {});
    engine.setSceneSource(&scenes);
    engine.setBuildOrder({"Splash", "MainMenu", "GamePlay", "Missing"});
    ASSERT_TRUE(engine.loadSceneNow("Splash"));
    engine.runFrame(0.01f);
  }
  // The pointer is good only until the scene is replaced, so tests set the fields through it
  // before they run the frame that loads.
  Leaver* leaver() { return engine.activeScene()->find("Leaver")->getComponent<Leaver>(); }
  // Matches part of a line, so the text may stand anywhere within it.
  bool logged(const std::string& text) {
    for (auto& l : engine.system().lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  Engine engine;
  CodeSceneSource scenes;
};

TEST_F(SceneTest, LoadRequestedInAHandlerTakesEffectAfterTheFrame) {
  Leaver* l = leaver();
  l->target = "MainMenu";
  l->go = true;
  engine.runFrame(0.01f);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  // Build indexes count from zero, so the second name in the order has index 1.
  EXPECT_EQ(engine.activeSceneBuildIndex(), 1);
  // The key is built from the active scene's name after the request was made. That it says Splash
  // shows that loadScene did not switch in the middle of the update, and the value outlives the
  // old scene.
  EXPECT_EQ(engine.settings().getInt("LeftFromSplash", 0), 1);
  EXPECT_FALSE(engine.loadPending());
}

TEST_F(SceneTest, AsyncLoadTakesEffectAtTheEndOfTheNextFrame) {
  Leaver* l = leaver();
  l->target = "GamePlay";
  l->async = true;
  l->go = true;
  engine.runFrame(0.01f);
  // The first frame only takes the request. The switch comes at the end of the second, so the
  // pending flag is still set in between.
  EXPECT_EQ(engine.activeSceneName(), "Splash");
  EXPECT_TRUE(engine.loadPending());
  engine.runFrame(0.01f);
  EXPECT_EQ(engine.activeSceneName(), "GamePlay");
  EXPECT_EQ(engine.settings().getInt("LeftFromSplash", 0), 1);
}

TEST_F(SceneTest, LoadByBuildIndexAndReloadOfTheSameScene) {
  engine.loadScene(2);
  engine.runFrame(0.01f);
  EXPECT_EQ(engine.activeSceneName(), "GamePlay");
  // A reload leaves the scene name unchanged, so the name alone proves nothing. This handle must
  // read null afterwards, while a new Manager can be found.
  Ref<Object> old(engine.activeScene()->find("Manager"));
  engine.loadSceneAsync(2);
  engine.runFrame(0.01f);
  engine.runFrame(0.01f);
  EXPECT_EQ(engine.activeSceneName(), "GamePlay");
  EXPECT_FALSE(old);
  EXPECT_NE(engine.activeScene()->find("Manager"), nullptr);
}

struct UnknownCase {
  const char* name;
  // A function rather than a name, so one test body covers loads by name and by index, delayed,
  // async and immediate.
  std::function<void(Engine&)> request;
  const char* message;
};

class Unknown : public SceneTest, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(Unknown, UnknownSceneIsLoggedAndTheCurrentSceneStays) {
  // Stays live only if the scene was not torn down, which a rebuilt scene of the same name could
  // not fake.
  Ref<Object> manager(engine.activeScene()->find("Manager"));
  GetParam().request(engine);
  // Two frames, because an async request would take effect only at the end of the second.
  engine.runFrame(0.01f);
  engine.runFrame(0.01f);
  EXPECT_EQ(engine.activeSceneName(), "Splash");
  EXPECT_TRUE(manager);
  EXPECT_TRUE(logged(GetParam().message)) << GetParam().message;
}

// A scene must be both in the build order and known to the source. NotInOrder misses the first
// condition and Missing the second, and both give the same message. The order has four entries, so
// index 7 is past its end.
INSTANTIATE_TEST_SUITE_P(
    Table, Unknown,
    ::testing::Values(UnknownCase{"Name", [](Engine& e) { e.loadScene("Nowhere"); },
                                  "error: no scene named Nowhere in the build order"},
                      UnknownCase{"NameAsync", [](Engine& e) { e.loadSceneAsync("Nowhere"); },
                                  "error: no scene named Nowhere in the build order"},
                      UnknownCase{"NotInTheOrder", [](Engine& e) { e.loadScene("NotInOrder"); },
                                  "error: no scene named NotInOrder in the build order"},
                      UnknownCase{"InTheOrderButNotBuildable", [](Engine& e) { e.loadScene("Missing"); },
                                  "error: no scene named Missing in the build order"},
                      UnknownCase{"Index", [](Engine& e) { e.loadScene(7); },
                                  "error: no scene with build index 7 in the build order"},
                      UnknownCase{"NegativeIndex", [](Engine& e) { e.loadSceneAsync(-1); },
                                  "error: no scene with build index -1 in the build order"},
                      UnknownCase{"Now", [](Engine& e) { EXPECT_FALSE(e.loadSceneNow("Nowhere")); },
                                  "error: no scene named Nowhere in the build order"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, OldInstanceIsGoneBeforeTheNewSceneAwakes) {
  // Splash's manager has set Instance, so a new manager that awoke before the old scene was gone
  // would find it live.
  ASSERT_TRUE(Manager::Instance);
  engine.loadScene("MainMenu");
  engine.runFrame(0.01f);
  // The new manager found no live instance and registered itself.
  EXPECT_FALSE(Manager::sawLiveInstanceAtAwake);
  ASSERT_TRUE(Manager::Instance);
  EXPECT_EQ(Manager::Instance->object().scene()->name(), "MainMenu");
}

TEST_F(SceneTest, InstanceHandleReadsNullAfterItsSceneUnloads) {
  // Has no Manager, so nothing fills Instance again after the old scene is unloaded.
  scenes.add("Bare", [](Scene&) {});
  engine.setBuildOrder({"Splash", "Bare"});
  ASSERT_TRUE(Manager::Instance);
  engine.loadScene("Bare");
  engine.runFrame(0.01f);
  EXPECT_FALSE(Manager::Instance);
  EXPECT_EQ(Manager::Instance.get(), nullptr);
}

TEST_F(SceneTest, LoadNowFromAnAwakeWaitsForTheSceneToFinishLoading) {
  scenes.add("Jump", [](Scene& s) {
    s.addRoot("J").addComponent<Jumper>();
    s.addRoot("After");
  });
  engine.setBuildOrder({"Jump", "MainMenu"});
  // The awake inside this load asks for MainMenu. That inner request is put off: the outer load
  // finishes, returns true and leaves Jump active with all its objects, and the next frame brings
  // the switch.
  ASSERT_TRUE(engine.loadSceneNow("Jump"));
  EXPECT_EQ(engine.activeSceneName(), "Jump");
  EXPECT_NE(engine.activeScene()->find("After"), nullptr);
  engine.runFrame(0.01f);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
}

TEST_F(SceneTest, LastRequestInAFrameWins) {
  engine.loadScene("MainMenu");
  // Replaces the pending request instead of queueing behind it.
  engine.loadScene("GamePlay");
  engine.runFrame(0.01f);
  EXPECT_EQ(engine.activeSceneName(), "GamePlay");
}

TEST_F(SceneTest, SceneSourceThatThrowsCountsAsAFailedBuild) {
  CodeSceneSource throwing;
  // The exception does not leave loadSceneNow: it turns into a false result, and its text ends up
  // in the log after the scene name.
  throwing.add("MainMenu", [](Scene&) { throw std::runtime_error("bad field"); });
  engine.setSceneSource(&throwing);
  EXPECT_FALSE(engine.loadSceneNow("MainMenu"));
  EXPECT_TRUE(logged("error: scene MainMenu could not be built: bad field"));
}

TEST_F(SceneTest, SceneThatFailsToBuildIsReportedAndTheCurrentSceneStays) {
  ASSERT_TRUE(engine.loadSceneNow("GamePlay"));
  Scene* current = engine.activeScene();
  class Failing : public SceneSource {
   public:
    bool build(std::string_view, Scene& s, std::string& error) override {
      // Leaves a partly built scene behind, to show that the failed build goes into a separate
      // scene and not the active one.
      s.addRoot("Half");
      error = "file is broken";
      return false;
    }
  } failing;
  engine.setSceneSource(&failing);
  std::string error;
  EXPECT_FALSE(engine.loadSceneNow("MainMenu", &error));
  EXPECT_EQ(error, "file is broken");
  EXPECT_TRUE(logged("error: scene MainMenu could not be built: file is broken"));
  // Compares the address, so a scene rebuilt under the same name would not pass.
  EXPECT_EQ(engine.activeScene(), current);
  EXPECT_EQ(engine.activeSceneName(), "GamePlay");
  // The kept scene must still be able to run a frame after the failure.
  engine.runFrame(0.01f);
}

}  // namespace
}  // namespace bl
