// Anchored layout of one UI rectangle inside its parent's.
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Object.h"
#include "platform/Reflect.h"

namespace bl {

namespace {

// The placement one orientation uses: the upright one's fields where it
// gives them, the flat ones elsewhere.
struct Placed {
  Vec2 anchorMin, anchorMax, pivot, position, size;
  // On one line of a row: the same anchors and pivot, at the same height.
  bool sameRowAs(const Placed& o) const {
    constexpr float kSlack = 0.5f;  // canvas units
    return anchorMin == o.anchorMin && anchorMax == o.anchorMax && pivot == o.pivot &&
           std::abs(position.y - o.position.y) < kSlack;
  }
  float left() const { return position.x - size.x * pivot.x; }
  float right() const { return left() + size.x; }
};

Placed placedOf(const RectTransform& r, bool upright) {
  auto pick = [upright](const std::optional<Vec2>& turned, Vec2 flat) { return upright && turned ? *turned : flat; };
  const RectTransform::Placement& p = r.portrait;
  return {pick(p.anchorMin, r.anchorMin), pick(p.anchorMax, r.anchorMax), pick(p.pivot, r.pivot),
          pick(p.anchoredPosition, r.anchoredPosition), pick(p.sizeDelta, r.sizeDelta)};
}

}  // namespace

UiRect RectTransform::layoutIn(const UiRect& parent, bool upright) const {
  const Placed placed = placedOf(*this, upright);
  Vec2 span = parent.size();
  Vec2 cornerMin = parent.min + span * placed.anchorMin;
  Vec2 cornerMax = parent.min + span * placed.anchorMax;
  Vec2 size = (cornerMax - cornerMin) + placed.size;
  Vec2 scale(object().localScale());
  size *= scale;
  Vec2 pivotAt = cornerMin + (cornerMax - cornerMin) * placed.pivot + placed.position;
  Vec2 min = pivotAt - size * placed.pivot;
  // A negative size (sizeDelta shrinking past the span, or a mirrored scale)
  // still gives a proper rectangle.
  Vec2 max = min + size;
  return UiRect{glm::min(min, max), glm::max(min, max)};
}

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
    const Placed self = placedOf(*this, upright);
    float restLeft = std::numeric_limits<float>::infinity(), restRight = -restLeft;
    for (RectTransform* r : siblings) {
      const Placed other = placedOf(*r, upright);
      if (!other.sameRowAs(self)) continue;
      restLeft = std::min(restLeft, other.left());
      restRight = std::max(restRight, other.right());
      row[upright].push_back(r);
    }
    if (row[upright].empty()) continue;
    const float wholeCentre = (std::min(self.left(), restLeft) + std::max(self.right(), restRight)) / 2.f;
    shift[upright] = wholeCentre - (restLeft + restRight) / 2.f;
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
