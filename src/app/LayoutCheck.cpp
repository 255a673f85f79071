// Every scene, every panel, every screen shape: what does not fit. Labels
// are measured with the font the desktop host draws them in, so the check
// comes with the desktop build.
#include "app/LayoutCheck.h"

#ifdef BAYLINE_HAS_DESKTOP

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "host/FontAtlas.h"
#include "host/TextLayout.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShowWithPanel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {
namespace {

constexpr float kMinTarget = 44.f;                // CSS pixels, either way
constexpr float kMinSpacing = 8.f;                // between neighbouring targets
// 160 pixels to the inch is about 6.3 to the millimetre, so the 9 mm asked of a control is about
// 57 pixels, more than kMinTarget.
constexpr float kCssPixelsPerMm = 160.f / 25.4f;  // what a phone shows
constexpr float kMinControlMm = 9.f;
constexpr float kCoverNeeded = 0.9f;  // of a label, over another label
constexpr float kSlack = 0.5f;        // rounding, half a pixel
constexpr int kStartFrames = 5;       // frames a scene runs before it is checked

std::string px(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.0f", static_cast<double>(v));
  return b;
}
std::string sizeText(Vec2 s) { return px(s.x) + "x" + px(s.y); }
// Shortens a label for a fault line: text longer than 32 is cut to 30 and three dots. Newlines
// become spaces so that each fault stays on one line of output.
std::string quoted(const std::string& text) {
  std::string t = text.size() > 32 ? text.substr(0, 30) + "..." : text;
  for (char& c : t)
    if (c == '\n') c = ' ';
  return "\"" + t + "\"";
}

// How far apart two rectangles are; 0 when they touch or overlap.
float gap(const UiRect& a, const UiRect& b) {
  // On each axis at most one of the two differences is positive, and the 0 stands for a shared
  // span. Boxes 3 px apart across and 4 px apart down are 5 px apart, corner to corner.
  float dx = std::max({0.f, b.min.x - a.max.x, a.min.x - b.max.x});
  float dy = std::max({0.f, b.min.y - a.max.y, a.min.y - b.max.y});
  return std::sqrt(dx * dx + dy * dy);
}
// How far a disc's edge is from a rectangle; negative when they overlap.
float gap(Vec2 centre, float radius, const UiRect& r) {
  // A centre inside the rectangle clamps to itself, so the distance is 0 and the result is
  // -radius.
  Vec2 nearest = glm::clamp(centre, r.min, r.max);
  return glm::length(centre - nearest) - radius;
}
// Shrinking one box by kSlack keeps neighbours that merely touch, or cross by a rounding error,
// from counting as overlapping.
bool overlap(const UiRect& a, const UiRect& b) { return a.inflated(-kSlack).overlaps(b); }
bool inside(const UiRect& outer, const UiRect& inner) { return outer.inflated(kSlack).contains(inner); }
UiRect square(Vec2 centre, float radius) { return UiRect{centre - Vec2(radius), centre + Vec2(radius)}; }

const char* positionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "top";
    case AdPosition::TopLeft: return "top-left";
    case AdPosition::TopRight: return "top-right";
    case AdPosition::BottomLeft: return "bottom-left";
    case AdPosition::BottomRight: return "bottom-right";
    case AdPosition::Bottom: return "bottom";
  }
  return "?";
}

// The enum's value is the index, so the names must stay in the order of DrivingControls::Control,
// and a new control needs its name here.
const char* controlName(DrivingControls::Control c) {
  static const char* const kNames[] = {"Throttle", "Brake", "Left", "Right", "Handbrake", "Wheel", "Joystick"};
  return kNames[static_cast<int>(c)];
}

// Gathers the strings in a reflected field's value, going down through nested arrays; a value of
// another kind adds nothing. This lets single references and arrays of them share one path.
void referencedPaths(const Value& v, std::vector<std::string>& out) {
  if (v.isString()) out.push_back(v.asString());
  if (v.isArray())
    for (const Value& x : v.asArray()) referencedPaths(x, out);
}

void walk(Object& o, const std::function<void(Object&)>& visit) {
  visit(o);
  for (auto& child : o.children()) walk(*child, visit);
}

// Strict: an object is not its own ancestor, so callers that want the object itself included test
// for it separately.
bool isAncestor(const Object* a, const Object* of) {
  for (const Object* p = of->parent(); p; p = p->parent())
    if (p == a) return true;
  return false;
}

// A panel: stretched over the whole of a screen (a canvas's own child), or
// over whatever it stands in while taking the touches there.
bool isPanel(const Object& o, const RectTransform& r) {
  // Anchors at 0 and 1 on both axes tie the edges to the parent's; anything else has a size or
  // place of its own and is treated as a toggle.
  if (r.anchorMin != Vec2(0.f) || r.anchorMax != Vec2(1.f)) return false;
  if (o.parent() && o.parent()->getComponent<Canvas>()) return true;
  const Image* image = o.getComponent<Image>();
  return image && image->raycastTarget;
}

// A full-screen panel, a dialog: something that takes the touches meant
// for what lies under it, so a button there cannot be reached.
bool blocks(const UiSystem::Element& e) {
  // An image whose owner is a clickable button is left out, since it takes the touch for that
  // button and hides nothing from the player.
  return e.image && e.image->isActiveAndEnabled() && e.image->raycastTarget && !(e.owner && e.owner->clickable());
}

}  // namespace

// Each entry is a size in CSS pixels, the insets and whether it is a phone, which turns on the
// millimetre test. The list is static, so the pointer checkState() keeps in screen_ stays valid.
const std::vector<LayoutCheck::ScreenSize>& LayoutCheck::sizes() {
  // Phones report their notch and home bar; the game keeps an 8 px margin
  // on top of what any screen reports.
  static const std::vector<ScreenSize> kSizes{
      {{390.f, 844.f}, {8.f, 47.f, 8.f, 34.f}, true},   {{844.f, 390.f}, {47.f, 8.f, 47.f, 21.f}, true},
      {{360.f, 800.f}, Insets::uniform(8.f), true},     {{768.f, 1024.f}, {8.f, 24.f, 8.f, 20.f}, false},
      {{1024.f, 768.f}, {8.f, 24.f, 8.f, 20.f}, false}, {{1280.f, 720.f}, Insets::uniform(8.f), false},
      {{1600.f, 720.f}, Insets::uniform(8.f), false},   {{2560.f, 1080.f}, Insets::uniform(8.f), false},
      {{720.f, 1280.f}, Insets::uniform(8.f), false},
  };
  return kSizes;
}

// Finds what the scene's components may switch on and off by reading their reflected reference
// fields as paths and looking those up in the scene. Targets with a RectTransform are sorted into
// panels and smaller toggles, each object once. The caller must have made sure that a scene is
// active.
void LayoutCheck::collectReferences() {
  panels_.clear();
  toggles_.clear();
  Scene& scene = *engine_.activeScene();
  std::set<Object*> seen, followers;
  std::vector<std::string> paths;
  for (auto& root : scene.roots())
    walk(*root, [&](Object& o) {
      for (auto& c : o.components()) {
        // A widget that comes and goes with panels is checked with them,
        // never on its own over another panel.
        if (const auto* with = dynamic_cast<const ShowWithPanel*>(c.get()); with && with->shown)
          followers.insert(with->shown.get());
        for (const FieldInfo& field : c->classInfo().fields) {
          const std::string& t = field.typeName;
          if (!field.get || (t != "object" && t != "component" && t != "array<object>" && t != "array<component>"))
            continue;
          paths.clear();
          referencedPaths(field.get(*c), paths);
          for (const std::string& path : paths) {
            Object* target = scene.find(path);
            // A path that names nothing in the scene is passed over, and so is a target already
            // sorted through another field.
            if (!target || !seen.insert(target).second) continue;
            if (const auto* rect = target->getComponent<RectTransform>())
              (isPanel(*target, *rect) ? panels_ : toggles_).push_back(target);
          }
        }
      }
    });
  // Done after the walk, because a widget can be met as a reference before the component that
  // makes it a follower is reached.
  std::erase_if(toggles_, [&](Object* o) { return followers.count(o) > 0; });
}

// Checks the scene as it started, then with each panel open by itself, then with none open if one
// was. The panels and toggles are put back afterwards.
std::vector<std::string> LayoutCheck::checkScene() {
  std::vector<std::string> faults;
  statesChecked_.clear();
  if (!engine_.activeScene()) return faults;
  collectReferences();
  banners_.clear();
  if (const auto* ads = dynamic_cast<const HouseAds*>(&engine_.ads())) banners_ = ads->banners();

  std::vector<std::pair<Object*, bool>> start;
  // The object's own flag is recorded, not whether it shows: a child that is on inside a closed
  // panel must come back as on.
  for (Object* o : panels_) start.emplace_back(o, o->activeSelf());
  for (Object* o : toggles_) start.emplace_back(o, o->activeSelf());
  auto restore = [&] {
    for (auto& [o, on] : start) o->setActive(on);
  };

  // The start state has no changes of its own; restore() alone produces it.
  std::vector<State> states{{"start", {}}};
  bool anyOpen = false;
  for (Object* panel : panels_) {
    State s{panel->name(), {}};
    // Panels that contain this one stay on, or it could not show. For a dialog inside a menu
    // panel, the menu and the dialog are on and the other panels off.
    for (Object* other : panels_) s.actives.emplace_back(other, other == panel || isAncestor(other, panel));
    states.push_back(std::move(s));
    anyOpen = anyOpen || panel->activeSelf();
  }
  // With every panel off at the start, this state would only repeat the first one.
  if (anyOpen) {
    State none{"no panel", {}};
    for (Object* other : panels_) none.actives.emplace_back(other, false);
    states.push_back(std::move(none));
  }
  for (const State& state : states) {
    // Every state begins from the recorded flags, so nothing carries over from the one before.
    restore();
    for (auto& [o, on] : state.actives) o->setActive(on);
    // A panel inside something the scene keeps off shows nothing.
    if (!state.actives.empty() && state.name != "no panel") {
      auto it = std::find_if(panels_.begin(), panels_.end(), [&](Object* p) { return p->name() == state.name; });
      if (it != panels_.end() && !(*it)->activeInHierarchy()) continue;
    }
    statesChecked_.push_back(state.name);
    checkState(state, faults);
  }
  restore();
  // The last state's elements would otherwise remain in the UI after its objects were switched
  // back.
  engine_.system<UiSystem>().layout();
  return faults;
}

// Checks one state on every screen size, first as it stands and then once for each toggle that is
// off, switched on by itself. It leaves the toggles as it found them.
void LayoutCheck::checkState(const State& state, std::vector<std::string>& faults) {
  UiSystem& ui = engine_.system<UiSystem>();
  const std::string scene = engine_.activeSceneName();
  for (const ScreenSize& size : sizes()) {
    // checkLayout() reads the phone flag through this pointer.
    screen_ = &size;
    ui.setWindowSize(size.css);
    ui.setSafeInsets(size.insets);
    ui.layout();
    checkLayout(scene + " [" + state.name + "] " + sizeText(size.css), faults);
    // What the behaviours switch on, in place of what it stands in for.
    for (Object* shown : toggles_) {
      // A toggle that is already on was covered by the plain check, and one under an inactive
      // parent would not show even if switched on.
      if (shown->activeSelf() || !shown->parent() || !shown->parent()->activeInHierarchy()) continue;
      shown->setActive(true);
      ui.layout();
      const UiRect at = shown->getComponent<RectTransform>()->windowRect();
      // Toggles lying where the new one appears are taken to be its alternatives and are hidden,
      // so the pair is not reported as overlapping. Ancestors and descendants are spared: hiding
      // an ancestor would hide the shown object too.
      std::vector<Object*> hidden;
      for (Object* other : toggles_)
        if (other != shown && other->activeInHierarchy() && !isAncestor(other, shown) && !isAncestor(shown, other) &&
            overlap(other->getComponent<RectTransform>()->windowRect(), at)) {
          other->setActive(false);
          hidden.push_back(other);
        }
      ui.layout();
      checkLayout(scene + " [" + state.name + " + " + shown->name() + "] " + sizeText(size.css), faults);
      // Everything in this list was active in the hierarchy, so its own flag was on and setting it
      // to true restores it exactly.
      for (Object* o : hidden) o->setActive(true);
      shown->setActive(false);
    }
  }
  ui.layout();
}

// Tests the current layout in three passes: reachable buttons, then labels, then driving controls.
// It relies on the elements being in drawing order, later ones on top, and on the caller having
// run layout() after the last change of size or of active objects.
void LayoutCheck::checkLayout(const std::string& where, std::vector<std::string>& faults) const {
  const UiSystem& ui = engine_.system<UiSystem>();
  const auto& elements = ui.elements();
  const Vec2 screen = ui.windowSize();
  const UiRect whole{Vec2(0.f), screen};
  const UiRect safe = ui.safeArea();
  auto fault = [&](const std::string& path, const std::string& what) {
    faults.push_back(where + ": " + path + ": " + what);
  };
  // Whether a panel drawn after element `i` (after none: from the first
  // element on) takes the touches at `p`.
  auto buried = [&](size_t from, Vec2 p) {
    for (size_t j = from; j < elements.size(); ++j)
      if (blocks(elements[j]) && elements[j].windowRect.contains(p)) return true;
    return false;
  };

  // The banners the scene shows; where it shows any, the whole row of top
  // banners the game's screens put up at one time or another.
  struct Banner {
    UiRect rect;
    const char* where;
  };
  std::vector<Banner> banners;
  const float adScale = Canvas().scaleFor(screen);
  if (!banners_.empty()) {
    // A separate service used only to get the three top banners into a list; the engine's own
    // adverts are left alone.
    HouseAds row({}, 1280.f);
    row.showBanner(AdPosition::TopLeft);
    row.showBanner(AdPosition::TopRight);
    row.showAdaptiveBanner(AdPosition::Top, 728);
    for (const HouseAds::Banner& b : row.banners())
      banners.push_back({HouseAds::placeBanner(b, safe, adScale), positionName(b.position)});
  }
  for (const HouseAds::Banner& b : banners_) {
    const UiRect r = HouseAds::placeBanner(b, safe, adScale);
    // Both lists are placed by the same function with the same arguments, so a banner found in
    // both compares exactly equal and is reported once.
    if (std::none_of(banners.begin(), banners.end(),
                     [&](const Banner& x) { return x.rect.min == r.min && x.rect.max == r.max; }))
      banners.push_back({r, positionName(b.position)});
  }
  // Tested whether or not an advert is showing.
  const UiRect close = HouseAds::closeButtonRect(safe, adScale);

  // Buttons a finger can reach.
  std::vector<size_t> live;
  // Reach is judged at the button's centre: one covered there is skipped, while one covered only
  // near an edge still counts.
  for (size_t i = 0; i < elements.size(); ++i) {
    const UiSystem::Element& e = elements[i];
    if (e.button && e.button->clickable() && !buried(i + 1, e.windowRect.center())) live.push_back(i);
  }
  for (size_t n = 0; n < live.size(); ++n) {
    const UiSystem::Element& e = elements[live[n]];
    const UiRect& r = e.windowRect;
    const std::string path = e.object->path();
    if (!inside(whole, r)) fault(path, "partly off the screen");
    else if (!inside(safe, r)) fault(path, "partly outside the safe area (notch, rounded corners, margin)");
    // One short side is enough to fail. With the slack, 43.5 px passes and 43.4 px does not.
    if (r.size().x < kMinTarget - kSlack || r.size().y < kMinTarget - kSlack)
      fault(path, "touch target " + sizeText(r.size()) + " px, under " + px(kMinTarget) + " px");
    // Starting after `n` reports each pair once, under the button drawn first. Overlapping pairs
    // are not reported again for their spacing.
    for (size_t m = n + 1; m < live.size(); ++m) {
      const UiSystem::Element& other = elements[live[m]];
      if (overlap(r, other.windowRect)) fault(path, "overlaps " + other.object->path());
      else if (float g = gap(r, other.windowRect); g < kMinSpacing - kSlack)
        fault(path, px(g) + " px from " + other.object->path() + ", under " + px(kMinSpacing) + " px");
    }
    for (const Banner& b : banners)
      if (overlap(r, b.rect)) fault(path, std::string("under the ") + b.where + " advert banner");
    if (overlap(r, close)) fault(path, "under the advert's close button");
  }

  // Labels: their text in their box, on screen, and not over other text
  // (a label a panel hides still shows through it unless the panel covers it).
  struct Ink {
    size_t index;
    UiRect rect;
  };
  std::vector<Ink> inks;
  for (size_t i = 0; i < elements.size(); ++i) {
    const UiSystem::Element& e = elements[i];
    const Text* text = e.object->getComponent<Text>();
    // Fully transparent text cannot be seen, so it is neither checked nor recorded as something
    // another label could cover.
    if (!text || !text->isActiveAndEnabled() || text->color.a <= 0.f) continue;
    const std::string shown = text->shown();
    if (shown.empty()) continue;
    const UiRect& box = e.windowRect;
    // The font size is in canvas units while the box is in window pixels, so it is scaled by the
    // element's own canvas.
    const float size = text->fontSize * ui.canvases()[e.canvas].scale;
    size_t lines = 0;
    float widest = 0.f;
    host::TextLayout::wrap(font_, shown, size, box.size().x, [&](std::string_view line) {
      ++lines;
      widest = std::max(widest, font_.measure(line, size));
    });
    // Only the steps between lines use the line height; the first line adds its ascent and the
    // last its descent. Three lines with a height of 20, an ascent of 15 and a descent of 5 need 2
    // * 20 + 15 + 5 = 60 px.
    const float height =
        font_.lineHeight(size) * static_cast<float>(lines - 1) + font_.ascent(size) + font_.descent(size);
    // In a box from 100 to 300, text 80 px wide starts at 100 when aligned left, at 220 when
    // aligned right and at 160 when centred.
    const float left = text->align == Text::Align::Left    ? box.min.x
                       : text->align == Text::Align::Right ? box.max.x - widest
                                                           : box.center().x - widest * 0.5f;
    // The text is centred vertically whatever its alignment, so text that is too high sticks out
    // equally above and below.
    const UiRect ink{Vec2(left, box.center().y - height * 0.5f), Vec2(left + widest, box.center().y + height * 0.5f)};
    const bool hidden = buried(i + 1, box.center());
    if (!hidden) {
      const std::string path = e.object->path();
      if (widest > box.size().x + kSlack)
        fault(path, "text " + quoted(shown) + " is " + px(widest) + " px wide, its box " + px(box.size().x) + " px");
      else if (height > box.size().y + kSlack)
        fault(path, "text " + quoted(shown) + " needs " + std::to_string(lines) + " lines, " + px(height) +
                        " px, its box " + px(box.size().y) + " px high");
      if (!inside(safe, ink)) fault(path, "text " + quoted(shown) + " reaches outside the safe area");
      for (const Banner& b : banners)
        if (overlap(ink, b.rect)) fault(path, "text " + quoted(shown) + " under the " + b.where + " advert banner");
      // `inks` holds only labels that come earlier in the drawing order, so each pair is met once,
      // from the upper label.
      for (const Ink& under : inks) {
        if (!overlap(ink, under.rect)) continue;
        const UiRect both = ink.intersect(under.rect);
        // Layers add up by what they let through: two images of alpha 0.7 leave 0.3 * 0.3 = 0.09,
        // a cover of 0.91, which is enough, while a single one of 0.8 is not. An image counts only
        // if it lies between the two labels and contains their whole shared area.
        float cover = 0.f;
        for (size_t k = under.index + 1; k < i; ++k) {
          const UiSystem::Element& between = elements[k];
          if (between.image && between.image->isActiveAndEnabled() && between.windowRect.contains(both))
            cover = 1.f - (1.f - cover) * (1.f - glm::clamp(between.image->color.a, 0.f, 1.f));
        }
        if (cover < kCoverNeeded)
          fault(path, "text " + quoted(shown) + " over the text of " + elements[under.index].object->path() + " (" +
                          px(cover * 100.f) + "% cover between them)");
      }
    }
    // Hidden labels are recorded as well, since a translucent panel may let them show through
    // under a later label.
    inks.push_back({i, ink});
  }

  // The on-screen driving controls of every scheme, where the scene shows them.
  const DrivingControls* controls = engine_.system<VehicleKit>().drivingControls();
  // The driving controls are the last pass, so returning here skips no other test.
  if (!controls || !controls->isActiveAndEnabled()) return;
  const std::string owner = controls->object().path();
  // Every scheme is measured, whichever one is selected, because layout() takes the scheme as an
  // argument.
  for (ControlScheme scheme :
       {ControlScheme::Buttons, ControlScheme::Tilt, ControlScheme::SteeringWheel, ControlScheme::Joystick}) {
    const std::vector<DrivingControls::Widget> widgets = controls->layout(scheme, screen, safe);
    for (size_t n = 0; n < widgets.size(); ++n) {
      const DrivingControls::Widget& w = widgets[n];
      if (buried(0, w.centre)) continue;  // drawn under the canvas: every panel covers it
      const std::string path =
          owner + "/" + controlName(w.control) + " (scheme " + std::to_string(static_cast<int>(scheme)) + ")";
      // The square around the disc stands in for it; on straight edges both reach equally far.
      if (!inside(safe, square(w.centre, w.radius))) fault(path, "partly outside the safe area");
      const float across = 2.f * w.radius;
      if (across < kMinTarget - kSlack) fault(path, px(across) + " px across, under " + px(kMinTarget) + " px");
      // A control 44 px across passes the pixel test but is only about 7 mm, so it fails here; 57
      // px is just over 9 mm. Other screens skip this test.
      if (screen_ && screen_->phone && across / kCssPixelsPerMm < kMinControlMm)
        fault(path, px(across / kCssPixelsPerMm) + " mm across on a phone, under 9 mm");
      // Two discs overlap when their centres are closer than the sum of their radii, less the
      // slack.
      for (size_t m = n + 1; m < widgets.size(); ++m)
        if (glm::length(w.centre - widgets[m].centre) < w.radius + widgets[m].radius - kSlack)
          fault(path, std::string("overlaps ") + controlName(widgets[m].control));
      for (size_t i : live) {
        // The gap is negative by the depth of an overlap. From -0.5 up to 7.5 px it is reported as
        // too little spacing, and from 7.5 px on it passes.
        float g = gap(w.centre, w.radius, elements[i].windowRect);
        if (g < -kSlack) fault(path, "overlaps " + elements[i].object->path());
        else if (g < kMinSpacing - kSlack)
          fault(path, px(g) + " px from " + elements[i].object->path() + ", under " + px(kMinSpacing) + " px");
      }
      for (const Banner& b : banners)
        if (gap(w.centre, w.radius, b.rect) < -kSlack)
          fault(path, std::string("under the ") + b.where + " advert banner");
    }
  }
}

// Checks each scene of the build order in a game of its own and returns the number of faults, so 0
// means everything fitted. Without a font or a scratch folder, or if the game cannot start, it
// returns 1.
int LayoutCheck::run(const std::string& contentDir, std::ostream& out, std::ostream& err) {
  host::FontAtlas font;
  std::string error, fontFile = host::FontAtlas::findFontFile();
  if (fontFile.empty() || !font.load(fontFile, error)) {
    err << "--check-layout: no font to measure the labels with ("
        << (fontFile.empty() ? "DejaVuSans.ttf not found" : error) << ")\n";
    return 1;
  }
  // A scratch data folder: the check never touches the player's progress.
  std::string scratch = (std::filesystem::temp_directory_path() / "bayline-layout-XXXXXX").string();
  // mkdtemp() writes the unique name over the X's in place, so `scratch` holds the real folder
  // from here on.
  if (!mkdtemp(scratch.data())) {
    err << "--check-layout: cannot make a scratch data folder in " << std::filesystem::temp_directory_path() << '\n';
    return 1;
  }
  int faults = 0;
  {
    GameApp::Options options;
    options.dataDir = scratch;
    options.contentDir = contentDir;
    GameApp app(options);
    Engine& engine = app.engine();
    HeadlessRunner runner(app, 60);
    LayoutCheck check(engine, font);
    std::vector<std::string> checked;
    size_t states = 0;
    if (!app.start("", error)) {
      err << "--check-layout: cannot start: " << error << '\n';
      faults = 1;
    }
    // After a failed start the list is empty, so the summary and the clean-up below still run.
    for (const std::string& name : faults ? std::vector<std::string>{} : engine.buildOrder()) {
      // Adverts left up by the previous scene would otherwise be counted against this one.
      if (auto* ads = dynamic_cast<HouseAds*>(&engine.ads())) {
        ads->hideAllBanners();
        ads->closeInterstitial();
      }
      if (!engine.loadSceneNow(name, &error)) {
        out << name << ": cannot be loaded: " << error << '\n';
        ++faults;
        continue;
      }
      // Gives the scene's behaviours a few frames to set up their widgets and banners before
      // anything is measured.
      runner.runFrames(kStartFrames);
      // A scene may load another by itself during those frames; checking that one under this name
      // would give misleading results.
      if (engine.activeSceneName() != name) {
        out << name << ": left for " << engine.activeSceneName() << " before it could be checked\n";
        ++faults;
        continue;
      }
      for (const std::string& line : check.checkScene()) {
        out << line << '\n';
        ++faults;
      }
      std::string list;
      for (const std::string& s : check.statesChecked()) list += (list.empty() ? "" : ", ") + s;
      checked.push_back(name + ": " + list);
      states += check.statesChecked().size();
    }
    out << "layout check: " << checked.size() << " scenes, " << states << " states, " << sizes().size()
        << " screen sizes; " << faults << (faults == 1 ? " fault\n" : " faults\n");
    for (const std::string& line : checked) out << "  checked " << line << '\n';
  }
  // The app was destroyed at the end of the block above, after its last flush, so it no longer
  // writes here. A folder that cannot be removed does not change the result.
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return faults;
}

}  // namespace bl

#endif  // BAYLINE_HAS_DESKTOP
