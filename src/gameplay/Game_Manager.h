#pragma once
// Sets up a level of game mode 3 ("GamePlay_Torvane"): the stored level and
// vehicle, the vehicle on the level's start marker with a silent engine
// until the player starts it, the chase camera on it, and one of three
// ground-and-props looks by level number.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/ui/Text.h"

namespace bl {

class VehicleController;

class Game_Manager : public Behaviour {
 public:
  // The running mode-3 set-up; the hurdles, finish, collectables and intro
  // cameras read the fields below through it.
  static Ref<Game_Manager> _Instance;

  // Engine volume once started (0 keeps it silent), and how long after the
  // start button it comes up, in game seconds.
  static constexpr float kEngineVolume = 0.5f;
  static constexpr float kEngineStartSeconds = 0.8f;

  Ref<Object> Truck_g;                      // the player's vehicle of this level
  Ref<Object> driveCamera;                  // the kit's chase camera object
  Ref<Object> driveCanvas;                  // the kit's on-screen driving controls
  std::vector<Ref<Object>> Vehicle;         // drivable vehicles by vehicle number
  int Vehicle_Number = 0;                   // stored vehicle number ("CarIndex")
  int Level_Number = 0;                     // stored level number ("LevelIndex3"), 0-based
  std::vector<Ref<Object>> Levels;          // level objects; child 0 is the intro camera
  std::vector<Ref<Object>> Starting_point;  // start marker of each level
  Ref<Text> Gameplay_leveltext;             // the level-number plate
  Ref<Object> Life_Image;
  Ref<Object> Start_Panel;
  Ref<Text> CarLife_text;  // lives left, written by the vehicle's hurdle counter
  Material* PlaneMaterial_1 = nullptr;
  Material* PlaneMaterial_2 = nullptr;
  Material* PlaneMaterial_3 = nullptr;
  Material* PlaneMaterial_4 = nullptr;
  Material* Atlas_Prob = nullptr;  // shared by the props; its texture changes per level
  Texture* Black_White = nullptr;
  Texture* Black_Yellow = nullptr;
  Texture* Red_White = nullptr;
  Ref<Object> plane;  // the ground, with a Renderer
  Ref<Object> Directional_Light;
  Ref<Object> Control_Mid_Image;
  Ref<AudioSource> coins_sound;  // played by the collectables

  // Refuses a scene whose level and start-marker lists differ in length.
  std::string validate() const override;
  void start() override;

  void startGame();          // the start panel's button: engine on 0.8 s later
  void Camera_Anim_Start();  // the level's intro camera in place of the chase camera
  void LoadScene();          // back to the first scene, once however often scheduled

  // The kit vehicle of Truck_g, or null.
  VehicleController* truckController() const;

  // What the vehicle's hurdle counter and finish ask of the level: the
  // lives on the label, the engine silenced, and at the finish the chase
  // camera off, the vehicle's finish view on and the vehicle held still.
  void showLives(int32_t lives);
  void silenceEngine();
  void stopAtFinish();

 private:
  Routine StartGameEngine();
  void applyLook();
};

}  // namespace bl
