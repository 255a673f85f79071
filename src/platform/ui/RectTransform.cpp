// Anchored layout of one UI rectangle inside its parent's.
#include "platform/ui/RectTransform.h"

#include "platform/Object.h"
#include "platform/Reflect.h"

namespace bl {

UiRect RectTransform::layoutIn(const UiRect& parent, bool upright) const {
  auto pick = [upright](const std::optional<Vec2>& turned, Vec2 flat) { return upright && turned ? *turned : flat; };
  const Vec2 aMin = pick(portrait.anchorMin, anchorMin), aMax = pick(portrait.anchorMax, anchorMax);
  const Vec2 piv = pick(portrait.pivot, pivot);
  Vec2 span = parent.size();
  Vec2 cornerMin = parent.min + span * aMin;
  Vec2 cornerMax = parent.min + span * aMax;
  Vec2 size = (cornerMax - cornerMin) + pick(portrait.sizeDelta, sizeDelta);
  Vec2 scale(object().localScale());
  size *= scale;
  Vec2 pivotAt = cornerMin + (cornerMax - cornerMin) * piv + pick(portrait.anchoredPosition, anchoredPosition);
  Vec2 min = pivotAt - size * piv;
  // A negative size (sizeDelta shrinking past the span, or a mirrored scale)
  // still gives a proper rectangle.
  Vec2 max = min + size;
  return UiRect{glm::min(min, max), glm::max(min, max)};
}

namespace {

// The portrait placement: a map of any of the five placement fields.
std::string decodePlacement(const Value& v, LoadContext& ctx, RectTransform::Placement& out) {
  if (!v.isMap()) return codec::expected("a map of placement fields", v);
  RectTransform::Placement p;
  std::optional<Vec2> RectTransform::Placement::*const fields[] = {
      &RectTransform::Placement::anchorMin, &RectTransform::Placement::anchorMax, &RectTransform::Placement::pivot,
      &RectTransform::Placement::anchoredPosition, &RectTransform::Placement::sizeDelta};
  const char* const names[] = {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"};
  for (auto& [key, value] : v.asMap()) {
    size_t i = 0;
    while (i < std::size(names) && key != names[i]) ++i;
    if (i == std::size(names)) return "unknown placement field \"" + key + "\"";
    Vec2 at(0.f);
    if (std::string err = FieldCodec<Vec2>::decode(value, ctx, at); !err.empty()) return key + ": " + err;
    p.*fields[i] = at;
  }
  out = p;
  return {};
}

Value encodePlacement(const RectTransform::Placement& p) {
  Value::Map m;
  auto put = [&m](const char* name, const std::optional<Vec2>& v) {
    if (v) m[name] = FieldCodec<Vec2>::encode(*v);
  };
  put("anchorMin", p.anchorMin);
  put("anchorMax", p.anchorMax);
  put("pivot", p.pivot);
  put("anchoredPosition", p.anchoredPosition);
  put("sizeDelta", p.sizeDelta);
  return Value(std::move(m));
}

}  // namespace

BL_REGISTER_CLASS(RectTransform, [](auto& c) {
  c.field("anchorMin", &RectTransform::anchorMin);
  c.field("anchorMax", &RectTransform::anchorMax);
  c.field("pivot", &RectTransform::pivot);
  c.field("anchoredPosition", &RectTransform::anchoredPosition);
  c.field("sizeDelta", &RectTransform::sizeDelta);
  c.custom(
      "portrait", "placement",
      [](Component& comp, const Value& v, LoadContext& ctx) {
        return decodePlacement(v, ctx, static_cast<RectTransform&>(comp).portrait);
      },
      [](const Component& comp) { return encodePlacement(static_cast<const RectTransform&>(comp).portrait); });
  c.field("ignoreSafeArea", &RectTransform::ignoreSafeArea);
});

}  // namespace bl
