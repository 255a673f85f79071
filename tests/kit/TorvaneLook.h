#pragma once
// What every mode-3 scene gives its set-up behaviour beyond what a test is
// about: the level plate, the start panel, the ground with its three
// materials and the props' material with its three textures. Tiny mode-3
// scenes built in code add these to a Game_Manager.
#include <memory>

#include "gameplay/Game_Manager.h"
#include "platform/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"

namespace bl::test {

inline void giveTorvaneLook(Scene& s, Game_Manager& gm) {
  Object& stage = s.addRoot("Stage");
  gm.Gameplay_leveltext = Ref<Text>(stage.addChild("LevelPlate").addComponent<Text>());
  gm.Start_Panel = Ref<Object>(&stage.addChild("StartPanel"));
  Object& plane = stage.addChild("Ground");
  plane.addComponent<Renderer>();
  gm.plane = Ref<Object>(&plane);
  auto material = [&s](const char* name) {
    auto m = std::make_unique<Material>();
    m->setName(name);
    Material* raw = m.get();
    s.addAsset(std::move(m));
    return raw;
  };
  auto texture = [&s](const char* name) {
    auto t = std::make_unique<Texture>();
    t->setName(name);
    Texture* raw = t.get();
    s.addAsset(std::move(t));
    return raw;
  };
  gm.PlaneMaterial_1 = material("Ground1");
  gm.PlaneMaterial_2 = material("Ground2");
  gm.PlaneMaterial_3 = material("Ground3");
  gm.Atlas_Prob = material("Props");
  gm.Black_White = texture("BlackWhite");
  gm.Black_Yellow = texture("BlackYellow");
  gm.Red_White = texture("RedWhite");
}

}  // namespace bl::test
