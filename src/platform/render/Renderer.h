#pragma once
// Draws a mesh with a material. material() gives this renderer its own copy
// of the shared material on first use, so changing it leaves other objects
// that share the material untouched.
#include <memory>
#include <string>

#include "platform/Component.h"

namespace bl {

class Material;

class Renderer : public Component {
 public:
  // "box", "plane", "cylinder", "sphere", or a mesh asset's name.
  std::string mesh = "box";
  static bool isPrimitive(const std::string& mesh);

  Material* sharedMaterial() const { return shared_; }
  void setSharedMaterial(Material* material);  // drops an own copy
  Material* material();                        // own copy, made on first call
  // What is drawn: the own copy when one was made, else the shared material.
  // Never makes a copy (the renderer reads it every frame).
  const Material* drawnMaterial() const { return own_ ? own_.get() : shared_; }
  bool hasOwnMaterial() const { return own_ != nullptr; }

 protected:
  void onEnabled() override;
  void onDisabled() override;

  Material* shared_ = nullptr;
  std::unique_ptr<Material> own_;
};

}  // namespace bl
