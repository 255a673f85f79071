// UI images: the fill amount shows how full a bar or ring is.
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/Reflect.h"
#include "platform/render/Material.h"
#include "platform/ui/NamedEnum.h"

namespace bl {

void Image::setFillAmount(float amount) {
  // Callers compute fills from distances and health; a division gone wrong
  // must not leave a NaN for the host to draw.
  fillAmount_ = std::isnan(amount) ? 0.f : glm::clamp(amount, 0.f, 1.f);
}

UiRect Image::filledRect(const UiRect& full) const {
  UiRect r = full;
  if (fillMethod == FillMethod::Horizontal) r.max.x = full.min.x + full.size().x * fillAmount_;
  if (fillMethod == FillMethod::Vertical) r.max.y = full.min.y + full.size().y * fillAmount_;
  return r;
}

float Image::filledDegrees() const { return fillMethod == FillMethod::Radial ? 360.f * fillAmount_ : 360.f; }

BL_REGISTER_CLASS(Image, [](auto& c) {
  c.field("sprite", &Image::sprite);
  c.field("color", &Image::color);
  enumField(c, "fillMethod", &Image::fillMethod,
            {{"None", Image::FillMethod::None},
             {"Horizontal", Image::FillMethod::Horizontal},
             {"Vertical", Image::FillMethod::Vertical},
             {"Radial", Image::FillMethod::Radial}});
  c.custom(
      "fillAmount", "float",
      [](Component& comp, const Value& v, LoadContext&) -> std::string {
        if (!v.isNumber() || std::isnan(v.asNumber())) return codec::expected("a number 0..1", v);
        if (v.asNumber() < 0.0 || v.asNumber() > 1.0) return "fillAmount must lie in 0..1";
        static_cast<Image&>(comp).setFillAmount(static_cast<float>(v.asNumber()));
        return {};
      },
      [](const Component& comp) { return Value(static_cast<double>(static_cast<const Image&>(comp).fillAmount())); });
  c.field("raycastTarget", &Image::raycastTarget);
});

}  // namespace bl
