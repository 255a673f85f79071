// A renderer's material changes stay its own: the first change copies the
// shared material, so other objects drawn with it keep their look.
#include "platform/render/Renderer.h"

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/RenderModel.h"

namespace bl {

bool Renderer::isPrimitive(const std::string& m) {
  return m == "box" || m == "plane" || m == "cylinder" || m == "sphere";
}

void Renderer::setSharedMaterial(Material* material) {
  shared_ = material;
  own_.reset();
}

Material* Renderer::material() {
  if (!own_) {
    own_ = shared_ ? std::make_unique<Material>(*shared_) : std::make_unique<Material>();
    own_->setName((shared_ ? shared_->name() : std::string("Default")) + " (Instance)");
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
      [](const Component& comp) { return FieldCodec<Material*>::encode(static_cast<const Renderer&>(comp).sharedMaterial()); });
});

}  // namespace bl
