// A renderer's material changes stay its own: the first change copies the
// shared material, so other objects drawn with it keep their look.
#include "platform/render/Renderer.h"

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/RenderModel.h"

namespace bl {

// Turns the scene's mesh, material, model and node fields into what a renderer draws, and gives it
// a material of its own on demand. The model and node fields both go through setModel(), which
// keeps the stored names in step with the asset pointer and node index. material() uses that
// pointer and index to find something to copy when no shared material is set.
bool Renderer::isPrimitive(const std::string& m) {
  return m == "box" || m == "plane" || m == "cylinder" || m == "sphere";
}

void Renderer::setSharedMaterial(Material* material) {
  shared_ = material;
  // Destroys the own copy, so a pointer kept from an earlier material() call is dead after this.
  // The next call copies the new shared material.
  own_.reset();
}

std::string Renderer::setModel(const Model* m, const std::string& nodeName) {
  model_ = m;
  model = m ? m->name() : std::string();
  // The field setters pass this renderer's own `node` as nodeName, so clearing `node` before this
  // line would lose the name.
  node = nodeName;
  node_ = -1;
  // An empty name leaves node_ at -1, which placed() takes as the whole default scene.
  if (!m || nodeName.empty()) return {};
  node_ = m->data().findNode(nodeName);
  if (node_ < 0) return "content/" + m->name() + ": no node \"" + nodeName + "\"";
  return {};
}

Material* Renderer::material() {
  if (!own_) {
    const Material* from = shared_;
    if (!from && model_) {
      std::vector<PlacedPrimitive> parts = model_->data().placed(node_);
      // Takes the first primitive in drawing order that names a material: with indices -1, 2, 0 it
      // copies material 2.
      for (const PlacedPrimitive& p : parts)
        if (p.primitive->material >= 0) {
          from = model_->data().materials[static_cast<size_t>(p.primitive->material)].get();
          break;
        }
    }
    // The copy still points at the same texture as its source; only the values in the material
    // itself become private.
    own_ = from ? std::make_unique<Material>(*from) : std::make_unique<Material>();
    own_->setName((from ? from->name() : std::string("Default")) + " (Instance)");
  }
  return own_.get();
}

void Renderer::onEnabled() { engine().system<RenderModel>().added(*this); }
void Renderer::onDisabled() { engine().system<RenderModel>().removed(*this); }

BL_REGISTER_CLASS(Renderer, [](auto& c) {
  c.custom(
      "mesh", "string",
      [](Component& comp, const Value& v, LoadContext& ctx) -> std::string {
        if (!v.isString()) return codec::expected("a mesh name", v);
        if (!Renderer::isPrimitive(v.asString())) {
          // Only names that are not built in need an asset. On failure `mesh` keeps its old value.
          std::string err;
          if (!ctx.findAsset("mesh", v.asString(), err))
            return "\"" + v.asString() + "\" is neither box, plane, cylinder, sphere nor a mesh asset";
        }
        static_cast<Renderer&>(comp).mesh = v.asString();
        return {};
      },
      [](const Component& comp) { return Value(static_cast<const Renderer&>(comp).mesh); });
  c.custom(
      "material", "material",
      [](Component& comp, const Value& v, LoadContext& ctx) -> std::string {
        Material* m = nullptr;
        std::string err = FieldCodec<Material*>::decode(v, ctx, m);
        if (!err.empty()) return err;
        static_cast<Renderer&>(comp).setSharedMaterial(m);
        return {};
      },
      [](const Component& comp) {
        return FieldCodec<Material*>::encode(static_cast<const Renderer&>(comp).sharedMaterial());
      });
  // The model before its node: a node is looked up in the model set so far.
  c.custom(
      "model", "string",
      [](Component& comp, const Value& v, LoadContext& ctx) -> std::string {
        auto& r = static_cast<Renderer&>(comp);
        // Clearing the model clears the node name with it.
        if (v.isNull() || (v.isString() && v.asString().empty())) return r.setModel(nullptr, {});
        if (!v.isString()) return codec::expected("the path of a model under content/", v);
        std::string err;
        auto* m = dynamic_cast<const Model*>(ctx.findAsset(Model::kKind, v.asString(), err));
        if (!m) {
          r.setModel(nullptr, r.node);
          // Set after setModel(), which has just emptied it. A model name without a loaded model
          // is how the node setter recognises a failed load.
          r.model = v.asString();  // the node's check keeps quiet: this error says it
          return err;
        }
        // Looks the stored node name up again, because an index from the previous model means
        // nothing in this one.
        return r.setModel(m, r.node);
      },
      [](const Component& comp) { return Value(static_cast<const Renderer&>(comp).model); });
  c.custom(
      "node", "string",
      [](Component& comp, const Value& v, LoadContext&) -> std::string {
        auto& r = static_cast<Renderer&>(comp);
        if (!v.isString()) return codec::expected("a node name", v);
        if (!r.loadedModel()) {
          // Nothing to search yet, so the name is only kept. A node "wheel" with no model named is
          // an error; with a model that failed to load it passes.
          r.node = v.asString();
          return r.node.empty() || !r.model.empty() ? std::string() : "a node needs a model";
        }
        return r.setModel(r.loadedModel(), v.asString());
      },
      [](const Component& comp) { return Value(static_cast<const Renderer&>(comp).node); });
});

}  // namespace bl
