// Anchored layout of one UI rectangle inside its parent's.
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// Where a rectangle stands in one orientation, for comparing rows.
struct Line {
  Vec2 anchorMin, anchorMax, pivot, position, size;
  bool sameRowAs(const Line& o) const {
    constexpr float kSlack = 0.5f;  // canvas units
    return anchorMin == o.anchorMin && anchorMax == o.anchorMax && pivot == o.pivot &&
           std::abs(position.y - o.position.y) < kSlack;
  }
  float left() const { return position.x - size.x * pivot.x; }
  float right() const { return left() + size.x; }
};

Line lineOf(const RectTransform& r, bool upright) {
  auto pick = [upright](const std::optional<Vec2>& turned, Vec2 flat) { return upright && turned ? *turned : flat; };
  const RectTransform::Placement& p = r.portrait;
  return {pick(p.anchorMin, r.anchorMin), pick(p.anchorMax, r.anchorMax), pick(p.pivot, r.pivot),
          pick(p.anchoredPosition, r.anchoredPosition), pick(p.sizeDelta, r.sizeDelta)};
}

}  // namespace

void RectTransform::hideFromRow() {
  object().setActive(false);
  Object* parent = object().parent();
  if (!parent) return;
  std::vector<RectTransform*> siblings;
  for (const auto& child : parent->children())
    if (auto* r = child->getComponent<RectTransform>(); r && r != this) siblings.push_back(r);
  // Both shifts are found before either is applied: an upright placement
  // without its own position follows the flat one.
  float shift[2] = {0.f, 0.f};
  std::vector<RectTransform*> row[2];
  for (int upright = 0; upright < 2; ++upright) {
    const Line self = lineOf(*this, upright);
    float left = self.left(), right = self.right(), restLeft = 0.f, restRight = 0.f;
    for (RectTransform* r : siblings) {
      const Line line = lineOf(*r, upright);
      if (!line.sameRowAs(self)) continue;
      restLeft = row[upright].empty() ? line.left() : std::min(restLeft, line.left());
      restRight = row[upright].empty() ? line.right() : std::max(restRight, line.right());
      row[upright].push_back(r);
    }
    if (row[upright].empty()) continue;
    left = std::min(left, restLeft);
    right = std::max(right, restRight);
    shift[upright] = (left + right) / 2.f - (restLeft + restRight) / 2.f;
  }
  for (RectTransform* r : row[0]) {
    // Keep the upright place where it only followed the flat one.
    if (!r->portrait.anchoredPosition) r->portrait.anchoredPosition = r->anchoredPosition;
    r->anchoredPosition.x += shift[0];
  }
  for (RectTransform* r : row[1]) {
    if (!r->portrait.anchoredPosition) r->portrait.anchoredPosition = r->anchoredPosition;
    r->portrait.anchoredPosition->x += shift[1];
  }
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
