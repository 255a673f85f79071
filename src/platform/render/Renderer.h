#pragma once
// Draws a mesh, or a node of a model, with a material. material() gives this
// renderer its own copy of the shared material on first use, so changing it
// leaves other objects that share the material untouched.
#include <memory>
#include <string>

#include "platform/Component.h"

namespace bl {

class Material;
class Model;

class Renderer : public Component {
 public:
  // "box", "plane", "cylinder", "sphere", or a mesh asset's name.
  std::string mesh = "box";
  static bool isPrimitive(const std::string& mesh);
  // A glTF binary under content/ ("models/cars/hatchback.glb") drawn instead
  // of `mesh`, and the node of it to draw: that node's mesh and its
  // children's, in this object's frame (the node's own place in the file is
  // left out). An empty node draws every mesh of the file's default scene as
  // the file places them. Colliders never come from models.
  std::string model;
  std::string node;
  // The model asset and node index the loader found; null and -1 without.
  const Model* loadedModel() const { return model_; }
  int modelNode() const { return node_; }
  // Sets the model (and node) by asset; "" for the node draws them all.
  // Returns the reason when the model has no such node.
  std::string setModel(const Model* model, const std::string& node);

  Material* sharedMaterial() const { return shared_; }
  void setSharedMaterial(Material* material);  // drops an own copy
  // Own copy, made on first call, of the shared material; a model drawn in
  // its own materials copies the first one it draws (its lens, for a lamp).
  Material* material();
  // What is drawn: the own copy when one was made, else the shared material;
  // null draws a model in its own materials (a mesh in plain grey). Never
  // makes a copy (the renderer reads it every frame).
  const Material* drawnMaterial() const { return own_ ? own_.get() : shared_; }
  bool hasOwnMaterial() const { return own_ != nullptr; }

 protected:
  void onEnabled() override;
  void onDisabled() override;

  Material* shared_ = nullptr;
  std::unique_ptr<Material> own_;
  const Model* model_ = nullptr;
  int node_ = -1;
};

}  // namespace bl
