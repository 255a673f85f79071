// Sets up a level of game mode 3: level and vehicle from the stored numbers,
// the vehicle on the level's start marker with its engine silent until the
// start button, the chase camera on it, and the level's look.
#include "gameplay/Game_Manager.h"

#include <algorithm>

#include "gameplay/StoredIndex.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"
#include "progress/GameModes.h"
#include "progress/StoredCar.h"

namespace bl {

Ref<Game_Manager> Game_Manager::_Instance;

// An empty string means the scene is accepted. Only the lengths are compared, so null entries
// still pass, and start() has to test each one before use.
std::string Game_Manager::validate() const {
  if (Levels.size() != Starting_point.size())
    return "Levels has " + std::to_string(Levels.size()) + " entries but Starting_point " +
           std::to_string(Starting_point.size()) + ": every level needs its start marker";
  return {};
}

void Game_Manager::start() {
  engine().system().setSleepTimeout(System::kNeverSleep);
  // A pause or end panel of another mode can leave the time scale near zero, and the engine start
  // delay counts game time.
  engine().time().setTimeScale(1.f);
  // Only an empty reference is filled, so a second manager starting beside a live one sets up its
  // own level but does not take over the instance.
  if (!_Instance) _Instance = this;
  auto& store = engine().settings();
  Vehicle_Number = storedCarIndex(engine(), "Game_Manager", Vehicle.size());
  const std::string_view levelKey = GameModes::get(GameModes::Mode3).levelKey;
  // The limit is the shorter of the two lists, so the result indexes both: with 10 levels and 8
  // markers it stays within 0..7. A negative result means there is no level to play, hence the
  // tests below.
  Level_Number =
      nearestValidIndex(engine(), levelKey, store.getInt(levelKey, 0), std::min(Levels.size(), Starting_point.size()));
  // Stored numbers are 0-based and the plate is 1-based: stored level 4 reads "5".
  Gameplay_leveltext->setText(std::to_string(Level_Number + 1));
  for (auto& level : Levels)
    if (level) level->setActive(false);
  for (auto& vehicle : Vehicle)
    if (vehicle) vehicle->setActive(false);

  Truck_g = Vehicle_Number >= 0 ? Vehicle[Vehicle_Number] : Ref<Object>();
  Object* marker = Level_Number >= 0 ? Starting_point[Level_Number].get() : nullptr;
  if (Truck_g) {
    // The vehicle is moved while still switched off, so it is already at the marker when it
    // becomes active. Without a marker it keeps its place in the scene.
    if (marker) {
      Truck_g->setPosition(marker->position());
      Truck_g->setRotation(marker->rotation());
    }
    Truck_g->setActive(true);
  }
  if (Level_Number >= 0 && Levels[Level_Number]) Levels[Level_Number]->setActive(true);

  // This works only after Truck_g is set above, and is null when there is no vehicle or it carries
  // no controller.
  VehicleController* truck = truckController();
  if (truck) engine().system<VehicleKit>().setActivePlayerVehicle(truck);
  if (auto* chase = driveCamera->getComponent<ChaseCamera>()) chase->setPlayerVehicle(truck);
  // Silent until the player turns the key (startGame).
  if (truck) truck->setMaxEngineVolume(0.f);
  applyLook();
  // Mode 3 plays its sound whatever the menus' sound switch says.
  engine().system<AudioSystem>().setPaused(false);
}

// Levels 0..14 cycle through three looks by their number; later levels keep
// the look the scene gives them.
void Game_Manager::applyLook() {
  Material* ground = nullptr;
  Texture* props = nullptr;
  // Negative numbers must leave here too: -1 % 3 is -1 in C++, which would land in the default
  // look.
  if (Level_Number < 0 || Level_Number > 14) return;
  // Level 0 takes PlaneMaterial_3 with Red_White, level 4 (4 % 3 = 1) PlaneMaterial_2 with
  // Black_Yellow, and level 14 (14 % 3 = 2) PlaneMaterial_1 with Black_White.
  switch (Level_Number % 3) {
    case 0: ground = PlaneMaterial_3, props = Red_White; break;
    case 1: ground = PlaneMaterial_2, props = Black_Yellow; break;
    default: ground = PlaneMaterial_1, props = Black_White; break;
  }
  if (auto* renderer = plane->getComponent<Renderer>()) renderer->setSharedMaterial(ground);
  Atlas_Prob->mainTexture = props;
}

// Looked up afresh on each call, so it follows Truck_g if that public field changes.
VehicleController* Game_Manager::truckController() const {
  return Truck_g ? Truck_g->getComponent<VehicleController>() : nullptr;
}

void Game_Manager::showLives(int32_t lives) { CarLife_text->setText(std::to_string(lives)); }

void Game_Manager::silenceEngine() {
  if (auto* truck = truckController()) truck->setMaxEngineVolume(0.f);
}

void Game_Manager::stopAtFinish() {
  silenceEngine();
  driveCamera->setActive(false);
  // Vehicle_Number is a public field that can change after start(), so its range is checked again
  // here. Child 0 of the vehicle holds the finish view.
  if (Vehicle_Number >= 0 && Vehicle_Number < static_cast<int>(Vehicle.size()) && Vehicle[Vehicle_Number])
    if (Object* view = Vehicle[Vehicle_Number]->child(0)) view->setActive(true);
  // A kinematic body no longer responds to forces or collisions, so the vehicle cannot roll on.
  if (auto* body = Truck_g ? Truck_g->getComponent<Rigidbody>() : nullptr) body->setKinematic(true);
}

void Game_Manager::startGame() { startRoutine(StartGameEngine()); }

Routine Game_Manager::StartGameEngine() {
  Start_Panel->setActive(false);
  co_await WaitSeconds{kEngineStartSeconds};
  // The controller is fetched after the wait, not before, because the vehicle may be gone by then.
  if (auto* truck = truckController()) truck->setMaxEngineVolume(kEngineVolume);
}

void Game_Manager::Camera_Anim_Start() {
  Object* level =
      Level_Number >= 0 && Level_Number < static_cast<int>(Levels.size()) ? Levels[Level_Number].get() : nullptr;
  Object* intro = level ? level->child(0) : nullptr;
  // Leaving before the chase camera is switched off keeps a working view when the level has no
  // intro camera.
  if (!intro) {
    engine().log("Game_Manager: level " + std::to_string(Level_Number) + " has no intro camera");
    return;
  }
  intro->setActive(true);
  driveCamera->setActive(false);
  driveCanvas->setActive(false);
}

void Game_Manager::LoadScene() {
  // Drops calls still scheduled under this name, which must match the operation name registered
  // below.
  cancelInvoke("LoadScene");
  engine().loadScene(0);
}

// Required fields such as driveCamera, Start_Panel and Atlas_Prob are used above without a null
// test; a field that loses the mark needs one. Levels, Vehicle and Starting_point are not
// required, and their entries are tested.
BL_REGISTER_CLASS(Game_Manager, [](auto& c) {
  c.field("Truck_g", &Game_Manager::Truck_g);
  c.field("driveCamera", &Game_Manager::driveCamera).required();
  c.field("driveCanvas", &Game_Manager::driveCanvas).required();
  c.field("Vehicle", &Game_Manager::Vehicle);
  c.field("Vehicle_Number", &Game_Manager::Vehicle_Number);
  c.field("Level_Number", &Game_Manager::Level_Number);
  c.field("Levels", &Game_Manager::Levels);
  c.field("Starting_point", &Game_Manager::Starting_point);
  c.field("Gameplay_leveltext", &Game_Manager::Gameplay_leveltext).required();
  c.field("Life_Image", &Game_Manager::Life_Image);
  c.field("Start_Panel", &Game_Manager::Start_Panel).required();
  c.field("CarLife_text", &Game_Manager::CarLife_text).required();
  c.field("PlaneMaterial_1", &Game_Manager::PlaneMaterial_1).required();
  c.field("PlaneMaterial_2", &Game_Manager::PlaneMaterial_2).required();
  c.field("PlaneMaterial_3", &Game_Manager::PlaneMaterial_3).required();
  c.field("PlaneMaterial_4", &Game_Manager::PlaneMaterial_4);
  c.field("Atlas_Prob", &Game_Manager::Atlas_Prob).required();
  c.field("Black_White", &Game_Manager::Black_White).required();
  c.field("Black_Yellow", &Game_Manager::Black_Yellow).required();
  c.field("Red_White", &Game_Manager::Red_White).required();
  c.field("plane", &Game_Manager::plane).required();
  c.field("Directional_Light", &Game_Manager::Directional_Light);
  c.field("Control_Mid_Image", &Game_Manager::Control_Mid_Image);
  c.field("coins_sound", &Game_Manager::coins_sound).required();
  c.op("startGame", &Game_Manager::startGame);
  c.op("Camera_Anim_Start", &Game_Manager::Camera_Anim_Start);
  c.op("LoadScene", &Game_Manager::LoadScene);
});

}  // namespace bl
