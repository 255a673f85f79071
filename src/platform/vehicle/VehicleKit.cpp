// The kit's shared state: the on-screen control scheme (kept in the kit's
// own settings file, so it survives a restart), which vehicle the player
// drives, and one merged driving input per frame.
#include "platform/vehicle/VehicleKit.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/SettingsStore.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"

namespace bl {
namespace {

// On a tie the first argument wins: -1 against 1 gives -1, so opposite full inputs do not cancel
// out. The sign survives because only the magnitudes are compared.
float larger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

template <class T>
void addOnce(std::vector<T*>& list, T& item) {
  // An item already in the list keeps its old place, so adding it again does not make it the last
  // one.
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
  // std::remove closes the gaps and keeps the order of the rest, which matters because the last
  // entries are preferred; an absent item changes nothing.
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

// Before the physics world (100): vehicles take their input before Bullet
// steps.
BL_REGISTER_SYSTEM(VehicleKit, SystemOrder::Vehicle);

VehicleKit::VehicleKit() = default;
VehicleKit::~VehicleKit() = default;

// Opened on first use and then kept, so the game's settings path must be known before the first
// call; a later change of that path has no effect here.
SettingsStore& VehicleKit::settings() const {
  if (!settings_) {
    const std::string& game = engine().settings().path();
    if (game.empty()) {
      settings_ = std::make_unique<SettingsStore>();
    } else {
      // "saves/game.json" gives the folder "saves", a bare "game.json" gives ".", and "/game.json"
      // gives an empty folder, which the joined "/" turns back into the root.
      size_t slash = game.find_last_of('/');
      std::string folder = slash == std::string::npos ? std::string(".") : game.substr(0, slash);
      Engine& e = engine();
      settings_ = std::make_unique<SettingsStore>(
          folder + "/vehicle-kit.json", [&e](const std::string& line) { e.log(line); }, engine().settings().access());
    }
  }
  return *settings_;
}

const char* VehicleKit::schemeName(ControlScheme scheme) {
  switch (scheme) {
    case ControlScheme::Buttons: return "buttons";
    case ControlScheme::Tilt: return "tilt";
    case ControlScheme::SteeringWheel: return "steering wheel";
    case ControlScheme::Joystick: return "joystick";
  }
  return "?";
}

ControlScheme VehicleKit::controlScheme() const {
  int32_t stored = settings().getInt(kSchemeKey, 0);
  // A damaged file may hold anything: fall back to the buttons.
  if (stored < 0 || stored > 3) return ControlScheme::Buttons;
  return static_cast<ControlScheme>(stored);
}

void VehicleKit::setControlScheme(int scheme) {
  // Checked before the cast, so no number outside the enum reaches the store; the scheme in use is
  // read only for the log line.
  if (scheme < 0 || scheme > 3) {
    ControlScheme kept = controlScheme();
    engine().log("control scheme " + std::to_string(scheme) + " is unknown; keeping " +
                 std::to_string(static_cast<int>(kept)) + " (" + schemeName(kept) + ")");
    return;
  }
  SettingsStore& store = settings();
  store.setInt(kSchemeKey, scheme);
  store.flush();
  engine().log("control scheme set to " + std::to_string(scheme) + " (" +
               schemeName(static_cast<ControlScheme>(scheme)) + ")");
}

CameraView VehicleKit::cameraView() const {
  int32_t stored = settings().getInt(kViewKey, 0);
  if (stored < 0 || stored > 2) return CameraView::Chase;
  return static_cast<CameraView>(stored);
}

void VehicleKit::setCameraView(CameraView view) {
  SettingsStore& store = settings();
  store.setInt(kViewKey, static_cast<int32_t>(view));
  store.flush();
}

// The modulo wraps the last view to the first: (2 + 1) % 3 is 0, Chase. A further view needs this
// 3, the upper bound in cameraView() and viewName() changed together.
void VehicleKit::cycleCameraView() { setCameraView(static_cast<CameraView>((static_cast<int>(cameraView()) + 1) % 3)); }

const char* VehicleKit::viewName(CameraView view) {
  switch (view) {
    case CameraView::Chase: return "CHASE";
    case CameraView::High: return "HIGH";
    case CameraView::TopDown: return "TOP";
  }
  return "?";
}

// Any stored number except 0 counts as on.
bool VehicleKit::flag(const char* key, bool fallback) const { return settings().getInt(key, fallback ? 1 : 0) != 0; }

void VehicleKit::setFlag(const char* key, bool on) {
  SettingsStore& store = settings();
  store.setInt(key, on ? 1 : 0);
  store.flush();
}

// The chosen vehicle counts only while it is in vehicles_. Once removed it stays remembered, so it
// takes over again when added back. It is returned whatever its canControl says; fixedStep()
// checks that.
VehicleController* VehicleKit::activePlayerVehicle() const {
  if (VehicleController* v = chosen_.get())
    if (std::find(vehicles_.begin(), vehicles_.end(), v) != vehicles_.end()) return v;
  // Backwards, so that of several drivable cars the last enabled wins.
  for (auto it = vehicles_.rbegin(); it != vehicles_.rend(); ++it)
    if ((*it)->canControl) return *it;
  return nullptr;
}

void VehicleKit::setActivePlayerVehicle(VehicleController* vehicle) { chosen_ = Ref<VehicleController>(vehicle); }

DrivingInput VehicleKit::deviceDriving(const DeviceState& state, float seconds) {
  const VehicleController* car = activePlayerVehicle();
  // With no active car the devices are stepped as if standing still, at 0 km/h.
  return devices_.step(state, DrivingFeel::from(settings()), car ? car->speedKmh() : 0.f, seconds);
}

DrivingControls* VehicleKit::drivingControls() const { return controls_.empty() ? nullptr : controls_.back(); }

void VehicleKit::frameStart() {
  const Input& input = engine().input();
  // Without a chase camera the press is ignored, so the stored view does not change unseen.
  if (input.viewPressed() && !cameras_.empty()) cycleCameraView();
  DrivingInput in = input.driving();
  if (DrivingControls* controls = drivingControls()) {
    // Advanced before they are read, and in unscaled time, so the controls keep moving at their
    // normal pace when game time is slowed.
    controls->advance(engine().time().unscaledDeltaTime());
    DrivingInput touch = controls->read(controlScheme(), input.tilt(), input.hasTiltSensor());
    // Each axis is merged on its own: a key throttle of 1 and a touch steer of -0.4 both get
    // through.
    in.throttle = larger(in.throttle, touch.throttle);
    in.brake = larger(in.brake, touch.brake);
    in.steer = larger(in.steer, touch.steer);
    in.handbrake = larger(in.handbrake, touch.handbrake);
  }
  merged_ = in;
}

// Uses the input merged by the last frameStart(), so several steps in one frame share it. Every
// vehicle is stepped; those the player does not drive get a default input.
void VehicleKit::fixedStep(float dt) {
  VehicleController* player = activePlayerVehicle();
  const DrivingInput none;
  // By index with the size read each round, so the loop stays valid if a step adds a vehicle and
  // the vector reallocates.
  for (size_t i = 0; i < vehicles_.size(); ++i) {
    VehicleController* v = vehicles_[i];
    v->physicsStep(v == player && v->canControl ? merged_ : none, dt);
  }
}

// Vehicles come before cameras, so a camera follows a car already updated for this frame.
void VehicleKit::afterLateUpdate() {
  for (size_t i = 0; i < vehicles_.size(); ++i) vehicles_[i]->frameUpdate();
  const float dt = engine().time().deltaTime();
  for (size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->follow(dt);
}

// From here the fallback search picks the player's vehicle until another is set.
void VehicleKit::sceneUnloading(Scene&) { chosen_.reset(); }

void VehicleKit::addVehicle(VehicleController& v) { addOnce(vehicles_, v); }
void VehicleKit::removeVehicle(VehicleController& v) { removeFrom(vehicles_, v); }
void VehicleKit::addCamera(ChaseCamera& c) { addOnce(cameras_, c); }
void VehicleKit::removeCamera(ChaseCamera& c) { removeFrom(cameras_, c); }
void VehicleKit::addControls(DrivingControls& c) { addOnce(controls_, c); }
void VehicleKit::removeControls(DrivingControls& c) { removeFrom(controls_, c); }

}  // namespace bl
