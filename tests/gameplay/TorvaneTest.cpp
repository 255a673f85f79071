// Mode 3: the level set-up of Game_Manager and the level end of GP_Manager,
// with the vehicle's lives and finish reporting to them, in a code-built
// scene of 20 levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ParkingSceneFixture.h"
#include "gameplay/GP_Manager.h"
#include "gameplay/Game_Manager.h"
#include "level/Truck_collision.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl::test {
namespace {

constexpr int kTorvaneLevels = 20;
constexpr int kTrucks = 3;

int pointsOf(int level) { return 100 + 10 * level; }
Vec3 markerOf(int level) { return Vec3(5.f * level, 1.2f, 20.f); }

template <class T>
T* addAsset(Scene& s, const char* name) {
  auto asset = std::make_unique<T>();
  asset->setName(name);
  T* raw = asset.get();
  s.addAsset(std::move(asset));
  return raw;
}

void buildTorvane(Scene& s) {
  Object& gmObject = s.addRoot("Game_Manager");
  auto* gm = add<Game_Manager>(gmObject);
  auto* gp = add<GP_Manager>(s.addRoot("GP_Manager"));

  Object& camera = s.addRoot("DriveCamera");
  add<ChaseCamera>(camera);
  gm->driveCamera = &camera;
  gm->driveCanvas = &s.addRoot("DriveCanvas");

  Object& canvas = s.addRoot("Canvas");
  gm->Gameplay_leveltext = add<Text>(canvas.addChild("LevelText"));
  gm->Start_Panel = &canvas.addChild("StartPanel");
  gm->CarLife_text = add<Text>(canvas.addChild("LifeText"));
  for (const char* panel : {"CompletePanel", "FailedPanel", "PausePanel"}) canvas.addChild(panel).setActive(false);
  gp->Complete_Panel = canvas.findChild("CompletePanel");
  gp->Failed_Panel = canvas.findChild("FailedPanel");
  gp->Pause_Panel = canvas.findChild("PausePanel");
  gp->points_text = add<Text>(canvas.addChild("PointsText"));

  Object& vehicles = s.addRoot("Vehicles");
  for (int i = 0; i < kTrucks; ++i) {
    Object& truck = vehicles.addChild("Truck" + std::to_string(i));
    truck.setTag("Player");
    truck.addChild("FinishView").setActive(false);
    add<Rigidbody>(truck)->mass = 1200.f;
    add<BoxCollider>(truck)->size = Vec3(2.f, 1.5f, 4.f);
    add<VehicleController>(truck);
    add<Truck_collision>(truck);
    gm->Vehicle.push_back(&truck);
  }
  Object& levels = s.addRoot("Levels");
  Object& starts = s.addRoot("Starts");
  for (int i = 0; i < kTorvaneLevels; ++i) {
    Object& level = levels.addChild("Level" + std::to_string(i));
    level.addChild("IntroCam").setActive(false);
    Object& marker = starts.addChild("Start" + std::to_string(i));
    marker.setPosition(markerOf(i));
    marker.setRotation(quatFromEulerDegrees(Vec3(0.f, 10.f * i, 0.f)));
    gm->Levels.push_back(&level);
    gm->Starting_point.push_back(&marker);
    gp->Total_Points.push_back(pointsOf(i));
  }
  Object& finish = s.addRoot("Finish");
  finish.setTag("Finish");
  add<BoxCollider>(finish)->isTrigger = true;
  finish.addChild("Confetti").setActive(false);
  finish.addChild("Flag").setActive(false);
  finish.addChild("Other").setActive(false);
  Object& ground = s.addRoot("Ground");
  ground.setTag("Ground");
  ground.setPosition(Vec3(0.f, -0.5f, 0.f));
  add<BoxCollider>(ground)->size = Vec3(400.f, 1.f, 400.f);
  Object& hurdle = s.addRoot("Cone");
  hurdle.setTag("Hurdles");
  s.addRoot("Kerb");

  gm->PlaneMaterial_1 = addAsset<Material>(s, "Plane1");
  gm->PlaneMaterial_2 = addAsset<Material>(s, "Plane2");
  gm->PlaneMaterial_3 = addAsset<Material>(s, "Plane3");
  gm->PlaneMaterial_4 = addAsset<Material>(s, "Plane4");
  gm->Atlas_Prob = addAsset<Material>(s, "Atlas");
  gm->Black_White = addAsset<Texture>(s, "BlackWhite");
  gm->Black_Yellow = addAsset<Texture>(s, "BlackYellow");
  gm->Red_White = addAsset<Texture>(s, "RedWhite");
  Object& plane = s.addRoot("Plane");
  add<Renderer>(plane)->setSharedMaterial(gm->PlaneMaterial_4);
  gm->plane = &plane;
  gm->coins_sound = add<AudioSource>(s.addRoot("CoinSound"));
}

class Torvane : public ::testing::Test {
 protected:
  Torvane() {
    scenes.add("GamePlay_Torvane", buildTorvane);
    for (const char* name : {"Splash", "MainMenu", "LevelSelection3"}) scenes.add(name, buildEmptyScene);
    engine = std::make_unique<Engine>(Engine::Services{&memory, &ads, &links, &scenes});
    engine->setBuildOrder({"Splash", "MainMenu", "LevelSelection3", "GamePlay_Torvane"});
  }
  void play(int level, int car = 0) {
    engine->settings().setInt("LevelIndex3", level);
    engine->settings().setInt("CarIndex", car);
    std::string error;
    ASSERT_TRUE(engine->loadSceneNow("GamePlay_Torvane", &error)) << error;
    engine->runFrame(kFrame);
  }
  Object& find(const std::string& path) {
    Object* o = engine->activeScene()->find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Game_Manager& gm() { return *Game_Manager::_Instance; }
  GP_Manager& gp() { return *GP_Manager::Instance; }
  Truck_collision& lives() { return *gm().Truck_g->getComponent<Truck_collision>(); }
  void hit(const char* what) {
    Collision c;
    c.other = &find(what);
    lives().onCollisionEnter(c);
  }
  void enterFinish() { lives().onTriggerEnter(*find("Finish").getComponent<Collider>()); }
  int32_t key(const char* k) { return engine->settings().getInt(k, 0); }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine->runFrame(dt);
  }

  SettingsStore memory;
  RecordingAds ads;
  RecordingLinkOpener links;
  CodeSceneSource scenes;
  std::unique_ptr<Engine> engine;
};

TEST_F(Torvane, SetUpFromStoredKeys) {
  engine->system<AudioSystem>().setPaused(true);
  engine->time().setTimeScale(0.f);
  play(4, 1);
  EXPECT_EQ(engine->time().timeScale(), 1.f);
  EXPECT_EQ(engine->system().sleepTimeout(), System::kNeverSleep);
  EXPECT_EQ(gm().Level_Number, 4);
  EXPECT_EQ(gm().Vehicle_Number, 1);
  EXPECT_EQ(gp().levelno_gp, 4);
  EXPECT_EQ(find("Canvas/LevelText").getComponent<Text>()->text(), "5");
  for (int i = 0; i < kTorvaneLevels; ++i) EXPECT_EQ(find("Levels/Level" + std::to_string(i)).activeSelf(), i == 4);
  for (int i = 0; i < kTrucks; ++i) EXPECT_EQ(find("Vehicles/Truck" + std::to_string(i)).activeSelf(), i == 1);
  Object& truck = find("Vehicles/Truck1");
  EXPECT_EQ(gm().Truck_g.get(), &truck);
  EXPECT_NEAR(glm::distance(truck.position(), markerOf(4)), 0.f, 1e-3f);
  auto* controller = truck.getComponent<VehicleController>();
  EXPECT_EQ(find("DriveCamera").getComponent<ChaseCamera>()->playerVehicle(), controller);
  EXPECT_EQ(controller->maxEngineVolume(), 0.f);
  EXPECT_FALSE(engine->system<AudioSystem>().paused());
  EXPECT_EQ(find("Canvas/LifeText").getComponent<Text>()->text(), "3");
  const std::vector<std::string> banners{"hideAllBanners", "showBanner TopRight"};
  EXPECT_EQ(ads.calls(), banners);
}

TEST_F(Torvane, LookOfGroundAndPropsByLevelNumber) {
  struct Case {
    int level;
    const char *plane, *props;
  } cases[] = {{0, "Plane3", "RedWhite"},    {3, "Plane3", "RedWhite"},
               {1, "Plane2", "BlackYellow"}, {13, "Plane2", "BlackYellow"},
               {2, "Plane1", "BlackWhite"},  {14, "Plane1", "BlackWhite"},
               {15, "Plane4", ""},           {19, "Plane4", ""}};
  for (const Case& c : cases) {
    play(c.level);
    SCOPED_TRACE(c.level);
    EXPECT_EQ(find("Plane").getComponent<Renderer>()->sharedMaterial()->name(), c.plane);
    Texture* props = gm().Atlas_Prob->mainTexture;
    EXPECT_EQ(props ? props->name() : std::string(), c.props);
  }
}

// A course past the list plays the nearest course; a vehicle that is none
// of the list plays the free vehicle 0, as the showroom shows it.
TEST_F(Torvane, StoredIndexesOutsideTheArraysPlayTheNearestCourseAndTheFreeVehicle) {
  play(25, 7);
  EXPECT_EQ(gm().Level_Number, kTorvaneLevels - 1);
  EXPECT_EQ(gm().Vehicle_Number, 0);
  EXPECT_EQ(gp().levelno_gp, kTorvaneLevels - 1);
  EXPECT_TRUE(find("Levels/Level19").activeSelf());
  play(-2, -1);
  EXPECT_EQ(gm().Level_Number, 0);
  EXPECT_EQ(gm().Vehicle_Number, 0);
}

TEST_F(Torvane, StartGameRaisesTheEngineAfterPointEightSeconds) {
  play(0);
  gm().startGame();
  EXPECT_FALSE(find("Canvas/StartPanel").activeSelf());
  auto* controller = gm().truckController();
  frames(45);  // 0.75 s
  EXPECT_EQ(controller->maxEngineVolume(), 0.f);
  frames(5);
  EXPECT_FLOAT_EQ(controller->maxEngineVolume(), 0.5f);
}

TEST_F(Torvane, IntroCameraReplacesTheChaseCamera) {
  play(2);
  gm().Camera_Anim_Start();
  EXPECT_TRUE(find("Levels/Level2/IntroCam").activeSelf());
  EXPECT_FALSE(find("DriveCamera").activeSelf());
  EXPECT_FALSE(find("DriveCanvas").activeSelf());
}

TEST_F(Torvane, LivesRunThreeTwoOneZeroAndFailOnce) {
  play(0);
  Text& label = *find("Canvas/LifeText").getComponent<Text>();
  hit("Kerb");  // not an obstacle: free
  EXPECT_EQ(lives().Level_Life, 3);
  const char* expected[] = {"2", "1", "0"};
  for (const char* count : expected) {
    EXPECT_FALSE(gp().failed());
    hit("Cone");
    EXPECT_EQ(label.text(), count);
  }
  EXPECT_TRUE(gp().failed());
  EXPECT_TRUE(find("Canvas/FailedPanel").activeSelf());
  EXPECT_EQ(gm().truckController()->maxEngineVolume(), 0.f);
  hit("Cone");
  EXPECT_EQ(label.text(), "0");
}

TEST_F(Torvane, FinishPaysTheLevelsPointsAndUnlocksOnce) {
  engine->settings().setInt("TotalCoins", 50);
  engine->settings().setInt("MaxPlayed3", 6);
  play(6);
  enterFinish();
  EXPECT_EQ(key("TotalCoins"), 50 + pointsOf(6));
  EXPECT_EQ(key("MaxPlayed3"), 7);
  EXPECT_EQ(find("Canvas/PointsText").getComponent<Text>()->text(), std::to_string(pointsOf(6)));
  EXPECT_TRUE(gm().Truck_g->getComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(find("Finish/Confetti").activeSelf());
  EXPECT_TRUE(find("Finish/Flag").activeSelf());
  EXPECT_FALSE(find("Finish/Other").activeSelf());
  EXPECT_TRUE(find("Vehicles/Truck0/FinishView").activeSelf());
  // Back into the finish, or a hurdle afterwards: nothing more.
  enterFinish();
  for (int i = 0; i < 3; ++i) hit("Cone");
  EXPECT_EQ(key("TotalCoins"), 50 + pointsOf(6));
  EXPECT_EQ(key("MaxPlayed3"), 7);
  EXPECT_FALSE(find("Canvas/FailedPanel").activeSelf());
  // The completion panel comes 7 game seconds after the finish.
  frames(6 * 60);
  EXPECT_FALSE(find("Canvas/CompletePanel").activeSelf());
  frames(61);
  EXPECT_TRUE(find("Canvas/CompletePanel").activeSelf());
  EXPECT_FALSE(find("Canvas/FailedPanel").activeSelf());
}

// A balance near the largest value stops there, with a log line, instead
// of wrapping round to a large debt.
TEST_F(Torvane, TheRewardKeepsTheBalanceWithinRange) {
  engine->settings().setInt("TotalCoins", 2147483600);
  play(6);
  enterFinish();
  EXPECT_EQ(key("TotalCoins"), 2147483647);
  bool logged = false;
  for (auto& line : engine->system().lines())
    logged |= line == "GP_Manager: \"TotalCoins\" 2147483600 + " + std::to_string(pointsOf(6)) +
                          " passes the largest value; kept at 2147483647";
  EXPECT_TRUE(logged);
}

TEST_F(Torvane, UnlockRuleForMaxPlayed3) {
  struct Case {
    int level, maxPlayed, after;
  } cases[] = {{18, 18, 19}, {19, 19, 19}, {3, 7, 7}, {0, 0, 1}};
  for (const Case& c : cases) {
    engine->settings().setInt("MaxPlayed3", c.maxPlayed);
    engine->settings().setInt("TotalCoins", 0);
    play(c.level);
    gp().Complete();
    EXPECT_EQ(key("MaxPlayed3"), c.after) << c.level;
    EXPECT_EQ(key("TotalCoins"), pointsOf(c.level)) << c.level;
  }
}

TEST_F(Torvane, FailureFirstThenTheFinishPaysNothing) {
  play(0);
  for (int i = 0; i < 3; ++i) hit("Cone");
  enterFinish();
  frames(8 * 60);
  EXPECT_EQ(key("TotalCoins"), 0);
  EXPECT_FALSE(find("Canvas/CompletePanel").activeSelf());
  bool logged = false;
  for (auto& line : engine->system().lines()) logged |= line.find("Complete ignored") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(Torvane, PauseFreezesAndTheCompletionPanelWaitsForResume) {
  play(0);
  gp().Complete();
  frames(60);
  gp().Paused();
  EXPECT_EQ(engine->time().timeScale(), 0.f);
  EXPECT_TRUE(find("Canvas/PausePanel").activeSelf());
  frames(600);
  EXPECT_FALSE(find("Canvas/CompletePanel").activeSelf());
  gp().GP_Buttons_Fun("Resume");
  EXPECT_EQ(engine->time().timeScale(), 1.f);
  EXPECT_FALSE(find("Canvas/PausePanel").activeSelf());
  frames(6 * 60 + 2);
  EXPECT_TRUE(find("Canvas/CompletePanel").activeSelf());
}

TEST_F(Torvane, PanelButtonsLoadTheirScenes) {
  struct Case {
    const char* button;
    const char* scene;
  } cases[] = {{"Home", "MainMenu"}, {"Restart", "GamePlay_Torvane"}, {"Next", "LevelSelection3"}};
  for (const Case& c : cases) {
    play(3);
    engine->settings().setInt("Next_Level", 0);
    gp().GP_Buttons_Fun(c.button);
    frames(1);
    EXPECT_EQ(engine->activeSceneName(), c.scene) << c.button;
    EXPECT_EQ(key("Next_Level"), std::string(c.button) == "Next" ? 1 : 0) << c.button;
  }
  play(3);
  gp().GP_Buttons_Fun("next");
  frames(1);
  EXPECT_EQ(engine->activeSceneName(), "GamePlay_Torvane");
}

TEST_F(Torvane, GearButtonsUseTheKitsTimedGearChange) {
  play(0);
  VehicleController* truck = gm().truckController();
  ASSERT_EQ(engine->system<VehicleKit>().activePlayerVehicle(), truck);
  // "Forward" engages the kit's gear -1, "Reverse" its gear 0.
  gp().Gear_Change("Forward");
  EXPECT_TRUE(truck->semiAutomatic());
  EXPECT_TRUE(truck->changingGear());
  frames(30);
  EXPECT_FALSE(truck->changingGear());
  EXPECT_EQ(truck->gear(), -1);
  gp().Gear_Change("Reverse");
  EXPECT_TRUE(truck->changingGear());
  frames(30);
  EXPECT_EQ(truck->gear(), 0);
  truck->setSemiAutomatic(false);
  gp().Gear_Change("Neutral");
  frames(120);
  EXPECT_EQ(truck->gear(), 0);
  EXPECT_FALSE(truck->semiAutomatic());
}

TEST_F(Torvane, LoadSceneGoesToTheFirstSceneOnce) {
  play(0);
  gm().invoke("LoadScene", 1.f);
  gm().invoke("LoadScene", 2.f);
  gm().LoadScene();
  EXPECT_FALSE(gm().isInvoking("LoadScene"));
  frames(1);
  EXPECT_EQ(engine->activeSceneName(), "Splash");
}

}  // namespace
}  // namespace bl::test
