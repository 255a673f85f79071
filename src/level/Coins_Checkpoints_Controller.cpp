// A collectable of the mode-3 levels: coin sound, a hit effect in its place,
// and gone.
#include "level/Coins_Checkpoints_Controller.h"

#include "gameplay/Game_Manager.h"
#include "level/ContactTag.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"

namespace bl {

void Coins_Checkpoints_Controller::onTriggerEnter(Collider& other) {
  if (!level::carriesTag(other, "Player")) return;
  // Only the mode-3 scene has the manager that holds the sound.
  if (Game_Manager::_Instance && Game_Manager::_Instance->coins_sound) Game_Manager::_Instance->coins_sound->play();
  // The effect's template waits hidden in the level; its copy is shown.
  if (Hit_Particle)
    object().scene()->instantiate(*Hit_Particle, nullptr, object().position(), object().rotation()).setActive(true);
  object().scene()->destroy(object());
}

BL_REGISTER_CLASS(Coins_Checkpoints_Controller,
                  [](auto& c) { c.field("Hit_Particle", &Coins_Checkpoints_Controller::Hit_Particle).required(); });

}  // namespace bl
