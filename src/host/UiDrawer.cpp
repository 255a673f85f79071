#include "host/UiDrawer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "host/TextureCache.h"
#include "platform/Engine.h"
#include "platform/ads/HouseAds.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl::host {
namespace {

using Shape = UiPainter::Shape;
using Control = DrivingControls::Control;

UiPainter::Fill fillOf(Image::FillMethod method) {
  switch (method) {
    case Image::FillMethod::Horizontal: return UiPainter::Fill::Horizontal;
    case Image::FillMethod::Vertical: return UiPainter::Fill::Vertical;
    case Image::FillMethod::Radial: return UiPainter::Fill::Radial;
    case Image::FillMethod::None: break;
  }
  return UiPainter::Fill::None;
}

UiPainter::Align alignOf(Text::Align align) {
  switch (align) {
    case Text::Align::Left: return UiPainter::Align::Left;
    case Text::Align::Right: return UiPainter::Align::Right;
    case Text::Align::Center: break;
  }
  return UiPainter::Align::Center;
}

UiRect square(Vec2 centre, float radius) { return UiRect{centre - Vec2(radius), centre + Vec2(radius)}; }

// How each on-screen control looks: its shape and resting colour, and the
// label drawn on it.
struct ControlLook {
  Control control;
  Shape shape;
  Vec4 color;
  const char* label;
};
constexpr ControlLook kControlLooks[] = {
    {Control::Throttle, Shape::Rounded, {0.2f, 0.7f, 0.3f, 0.55f}, "GO"},
    {Control::Brake, Shape::Rounded, {0.8f, 0.25f, 0.2f, 0.55f}, "BRAKE"},
    {Control::Left, Shape::Disc, {0.15f, 0.15f, 0.18f, 0.5f}, "<"},
    {Control::Right, Shape::Disc, {0.15f, 0.15f, 0.18f, 0.5f}, ">"},
    {Control::Handbrake, Shape::Disc, {0.85f, 0.6f, 0.1f, 0.55f}, "P"},
    {Control::Wheel, Shape::Wheel, {0.1f, 0.1f, 0.12f, 0.6f}, ""},
    {Control::Joystick, Shape::Ring, {0.1f, 0.1f, 0.12f, 0.5f}, ""},
};

}  // namespace

UiDrawer::UiDrawer(UiPainter& painter, TextureCache& textures, std::function<void(const std::string&)> log)
    : painter_(painter), textures_(textures), log_(std::move(log)) {}

void UiDrawer::logOnce(const std::string& message) {
  if (logged_.insert(message).second && log_) log_(message);
}

void UiDrawer::draw(Engine& engine, int width, int height) {
  Vec2 screen(static_cast<float>(width), static_cast<float>(height));
  painter_.begin(width, height);
  ++frame_;
  labelsDrawn_ = 0;
  UiSystem& ui = engine.system<UiSystem>();
  ui.setWindowSize(screen);
  ui.layout();
  // The driving controls go under the scene's own UI, so the objective,
  // pause, completion and failure panels cover them. Controls whose object
  // is inactive (intro camera, barrier cut-scene) are not registered at all.
  VehicleKit& kit = engine.system<VehicleKit>();
  if (const DrivingControls* controls = kit.drivingControls(); controls && controls->isActiveAndEnabled())
    drawControls(*controls, kit.controlScheme(), screen, ui.safeArea());
  drawCanvases(ui);
  dropUnusedLabels();
  if (auto* ads = dynamic_cast<const HouseAds*>(&engine.ads())) {
    // The banners scale as a default 1280x720 canvas would, and keep to the
    // safe area as the game's own buttons do.
    Canvas reference;
    drawAds(*ads, screen, ui.safeArea(), reference.scaleFor(screen));
  }
  painter_.end();
}

void UiDrawer::drawCanvases(UiSystem& ui) {
  const auto& canvases = ui.canvases();
  for (const UiSystem::CanvasView& view : canvases) {
    for (size_t i = view.first; i < view.end; ++i) {
      const UiSystem::Element& e = ui.elements()[i];
      if (const Image* image = e.image; image && image->isActiveAndEnabled()) {
        Sprite* sprite = e.button ? e.button->lookSprite(image->sprite) : image->sprite;
        Vec4 color = image->color;
        if (e.button && e.button->isActiveAndEnabled()) color *= e.button->tint();
        Shape shape = Shape::Rect;
        GLuint texture = 0;
        if (sprite) {
          if (!UiPainter::shapeByName(sprite->shape, shape))
            logOnce("sprite '" + sprite->name() + "': no shape named '" + sprite->shape + "'; drawn as a rectangle");
          if (sprite->texture) texture = textures_.get(sprite->texture->source);
        }
        painter_.quad(e.windowRect, color, shape, texture, fillOf(image->fillMethod), image->fillAmount());
      }
      if (const Text* text = e.object->getComponent<Text>(); text && text->isActiveAndEnabled()) {
        Vec4 color = text->color;
        // A label on a disabled button fades with it.
        if (e.owner && !e.owner->interactable()) color.a *= e.owner->disabledColor.a;
        if (color.a <= 0.f) continue;
        // Laid out again only when the text, its size or the width changed.
        Label& label = labels_[text];
        label.drawn = frame_;
        ++labelsDrawn_;
        label.layout.update(painter_.font(), text->shown(), text->fontSize * view.scale, e.windowRect.size().x,
                            alignOf(text->align));
        painter_.text(e.windowRect, label.layout, color);
      }
    }
  }
}

void UiDrawer::dropUnusedLabels() {
  // Labels of another scene, or hidden now: their layouts go.
  if (labels_.size() <= labelsDrawn_) return;
  for (auto it = labels_.begin(); it != labels_.end();)
    it = it->second.drawn == frame_ ? std::next(it) : labels_.erase(it);
}

void UiDrawer::drawControls(const DrivingControls& controls, ControlScheme scheme, Vec2 screen, const UiRect& safe) {
  // A held control is lit and ringed in white, and sits a little smaller in
  // its ring, pressed in, so a finger or the mouse on it shows at a glance.
  const Vec4 heldRing(1.f, 1.f, 1.f, 0.9f);
  auto lit = [](Vec4 c) { return Vec4(glm::min(Vec3(c) * 1.45f + Vec3(0.08f), Vec3(1.f)), 0.95f); };
  for (const DrivingControls::Widget& w : controls.layout(scheme, screen, safe)) {
    const Vec2 centre = w.centre;
    const float radius = w.radius;
    const ControlLook* look = &kControlLooks[0];
    for (const ControlLook& l : kControlLooks)
      if (l.control == w.control) look = &l;
    Vec4 color = look->color;
    const bool held = controls.pressed(w.control) || (w.control == Control::Wheel && controls.wheelHeld());
    if (w.control == Control::Wheel) {
      // The wheel is drawn turned; the painter has no rotation, so its angle
      // shows as a marker on the rim.
      if (held) {
        painter_.quad(square(centre, radius * 1.06f), heldRing, Shape::Ring, 0, UiPainter::Fill::None, 1.f, 0.08f);
        color.a = 0.8f;
      }
      painter_.quad(square(centre, radius), color, Shape::Wheel);
      float a = glm::radians(controls.wheelDegrees());
      Vec2 marker = centre + Vec2(std::sin(a), -std::cos(a)) * radius * 0.85f;
      painter_.quad(square(marker, radius * 0.12f), Vec4(0.95f, 0.8f, 0.2f, 0.9f), Shape::Disc);
      continue;
    }
    if (w.control == Control::Joystick) {
      painter_.quad(square(centre, radius), held ? heldRing : color, Shape::Ring, 0, UiPainter::Fill::None, 1.f,
                    held ? 0.08f : 0.12f);
      Vec2 knob = centre + Vec2(controls.joystick().x, -controls.joystick().y) * radius * 0.6f;
      painter_.quad(square(knob, radius * 0.4f), Vec4(0.9f, 0.9f, 0.95f, held ? 0.95f : 0.6f), Shape::Disc);
      continue;
    }
    float body = radius;
    if (held) {
      painter_.quad(square(centre, radius), heldRing, look->shape);
      body = radius * 0.86f;
      color = lit(color);
    }
    UiRect rect = square(centre, body);
    painter_.quad(rect, color, look->shape);
    // A word shrinks to stay inside its pedal; a glyph fills more of it.
    const float size = body * (std::strlen(look->label) > 2 ? 0.42f : 0.6f);
    painter_.text(rect, look->label, size, Vec4(1.f, 1.f, 1.f, held ? 1.f : 0.9f), UiPainter::Align::Center);
  }
}

void UiDrawer::drawAds(const HouseAds& ads, Vec2 screen, const UiRect& safe, float scale) {
  for (const HouseAds::Banner& banner : ads.banners()) {
    UiRect r = HouseAds::placeBanner(banner, safe, scale);
    painter_.quad(r, Vec4(0.96f, 0.96f, 0.9f, 1.f));
    UiRect inner{r.min + Vec2(2.f), r.max - Vec2(2.f)};
    painter_.quad(inner, Vec4(0.25f, 0.35f, 0.55f, 1.f));
    painter_.text(inner, "AD  " + banner.unit, std::min(inner.size().y * 0.4f, 22.f * scale), Vec4(1.f),
                  UiPainter::Align::Center);
  }
  if (ads.interstitialShowing()) drawInterstitial(ads, screen, safe, scale);
}

void UiDrawer::drawInterstitial(const HouseAds& ads, Vec2 screen, const UiRect& safe, float scale) {
  // Opaque: nothing of the game reads through, and nothing of it can be
  // pressed (the host routes every tap to the advert).
  painter_.quad(UiRect{Vec2(0.f), screen}, Vec4(0.05f, 0.07f, 0.11f, 1.f));
  const UiRect close = HouseAds::closeButtonRect(safe, scale);
  // The card keeps the close button's row to itself.
  const float margin = 16.f * scale;
  UiRect card{Vec2(safe.min.x + margin, close.max.y + margin * 0.5f), safe.max - Vec2(margin)};
  if (card.size().x > 0.f && card.size().y > 0.f) {
    const AdsConfig::Promotion& promo = ads.promotion();
    const Vec4 paint(promo.colour, 1.f);
    painter_.quad(card, Vec4(0.12f, 0.16f, 0.25f, 1.f), Shape::Rounded);
    const float w = card.size().x, h = card.size().y, pad = w * 0.04f;
    const float type = std::min(w * 0.075f, h * 0.09f);  // headline size, pixels
    // The headline on a band of the vehicle's paint.
    const UiRect band{card.min + Vec2(pad), Vec2(card.max.x - pad, card.min.y + pad + type * 2.2f)};
    painter_.quad(band, paint, Shape::Rounded);
    std::string headline = promo.headline;
    for (char& c : headline) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    painter_.text(band, headline, type, Vec4(1.f), UiPainter::Align::Center);
    // Below it the vehicle, about twice as wide as high, and the line under
    // it, the two as one block in the middle of what is left.
    const float lineSize = type * 0.62f, wordsHigh = lineSize * 3.6f, tagHigh = type * 0.8f;
    const float top = band.max.y + pad, bottom = card.max.y - tagHigh;
    const float across = std::min(w - 4.f * pad, std::max(0.f, bottom - top - wordsHigh - pad) / 0.45f);
    const float block = across * 0.45f + pad + wordsHigh;
    const float artTop = top + std::max(0.f, (bottom - top - block) * 0.5f);
    const Vec2 artMin(card.center().x - across * 0.5f, artTop);
    drawVehicle(promo.art, promo.colour, UiRect{artMin, artMin + Vec2(across, across * 0.45f)});
    const UiRect words{Vec2(card.min.x + pad, artTop + across * 0.45f + pad), Vec2(card.max.x - pad, artTop + block)};
    painter_.text(words, promo.line, lineSize, Vec4(0.92f, 0.94f, 1.f, 1.f), UiPainter::Align::Center);
    const UiRect tag{Vec2(card.min.x, card.max.y - tagHigh), card.max - Vec2(pad, 0.f)};
    painter_.text(tag, "AD  " + ads.config().interstitialUnit, type * 0.4f, Vec4(0.6f, 0.65f, 0.75f, 1.f),
                  UiPainter::Align::Right);
  }
  painter_.quad(close, Vec4(0.93f, 0.93f, 0.93f, 1.f), Shape::Disc);
  painter_.text(close, "X", close.size().y * 0.5f, Vec4(0.1f, 0.1f, 0.1f, 1.f), UiPainter::Align::Center);
}

void UiDrawer::drawVehicle(AdsConfig::Art art, const Vec3& paint, const UiRect& box) {
  // The paints of the game's own vehicles: glass, tyres, rims, lamps.
  const Vec4 body(paint, 1.f), shade(paint * 0.8f, 1.f);
  const Vec4 glass(0.35f, 0.55f, 0.75f, 1.f), tyre(0.1f, 0.1f, 0.1f, 1.f), rim(0.75f, 0.75f, 0.78f, 1.f);
  const Vec4 lamp(1.f, 0.95f, 0.75f, 1.f), white(0.93f, 0.93f, 0.95f, 1.f), black(0.08f, 0.08f, 0.1f, 1.f);
  const float w = box.size().x, h = box.size().y;
  // A part by its corners as fractions of the box.
  auto part = [&](float x0, float y0, float x1, float y1, const Vec4& colour, Shape shape = Shape::Rounded) {
    painter_.quad(UiRect{box.min + Vec2(x0 * w, y0 * h), box.min + Vec2(x1 * w, y1 * h)}, colour, shape);
  };
  auto wheel = [&](float x, float y, float radius, const Vec4& hub) {
    const Vec2 c = box.min + Vec2(x * w, y * h);
    painter_.quad(square(c, radius * w), tyre, Shape::Disc);
    painter_.quad(square(c, radius * w * 0.5f), hub, Shape::Disc);
  };
  switch (art) {
    case AdsConfig::Art::Car:
      part(0.22f, 0.08f, 0.72f, 0.5f, shade);
      part(0.27f, 0.16f, 0.46f, 0.44f, glass, Shape::Rect);
      part(0.5f, 0.16f, 0.67f, 0.44f, glass, Shape::Rect);
      part(0.02f, 0.4f, 0.98f, 0.8f, body);
      part(0.92f, 0.48f, 0.98f, 0.58f, lamp, Shape::Rect);
      wheel(0.22f, 0.8f, 0.11f, rim);
      wheel(0.78f, 0.8f, 0.11f, rim);
      break;
    case AdsConfig::Art::Truck:
      part(0.02f, 0.0f, 0.68f, 0.78f, white);
      part(0.02f, 0.44f, 0.68f, 0.56f, body, Shape::Rect);
      part(0.7f, 0.14f, 0.98f, 0.78f, body);
      part(0.78f, 0.22f, 0.94f, 0.46f, glass, Shape::Rect);
      part(0.02f, 0.76f, 0.98f, 0.84f, black, Shape::Rect);
      wheel(0.15f, 0.84f, 0.08f, rim);
      wheel(0.5f, 0.84f, 0.08f, rim);
      wheel(0.86f, 0.84f, 0.08f, rim);
      break;
    case AdsConfig::Art::Tractor:
      part(0.3f, 0.36f, 0.96f, 0.7f, body);
      part(0.28f, 0.0f, 0.6f, 0.42f, shade);
      part(0.33f, 0.07f, 0.55f, 0.36f, glass, Shape::Rect);
      part(0.76f, 0.08f, 0.79f, 0.36f, black, Shape::Rect);
      part(0.94f, 0.44f, 0.98f, 0.54f, lamp, Shape::Rect);
      wheel(0.3f, 0.7f, 0.2f, Vec4(0.95f, 0.8f, 0.1f, 1.f));
      wheel(0.84f, 0.82f, 0.1f, Vec4(0.95f, 0.8f, 0.1f, 1.f));
      break;
  }
}

}  // namespace bl::host
