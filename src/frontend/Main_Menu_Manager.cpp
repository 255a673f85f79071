// Level choice without showroom: "level" is stored (and flushed), then
// "GamePlay" loads 0.5 s later.
#include "frontend/Main_Menu_Manager.h"

#include "platform/Engine.h"
#include "progress/ProgressStore.h"

namespace bl {

void Main_Menu_Manager::LevelSelect(int x) {
  ProgressStore(engine()).writeAndFlush(ProgressStore::kTractorLevel, x);
  invoke("LoadScene", kLoadDelaySeconds);
}

void Main_Menu_Manager::LoadScene() {
  cancelInvoke("LoadScene");
  engine().loadScene("GamePlay");
}

BL_REGISTER_CLASS(Main_Menu_Manager, [](auto& c) {
  c.field("Play_Btn", &Main_Menu_Manager::Play_Btn);
  c.op("LevelSelect", &Main_Menu_Manager::LevelSelect);
  c.op("LoadScene", &Main_Menu_Manager::LoadScene);
});

}  // namespace bl
