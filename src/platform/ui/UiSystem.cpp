// Touches and clicks reach the topmost pressable button under them; panels
// marked as raycast targets block what lies beneath.
#include "platform/ui/UiSystem.h"

#include <typeinfo>
#include <utility>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bl {

BL_REGISTER_SYSTEM(UiSystem, SystemOrder::Ui);

namespace {

// Canvas roots in scene order: canvases nested in another canvas lay out as
// part of it.
void findCanvases(Object& o, std::vector<UiSystem::CanvasView>& out) {
  // Objects queued for destruction are dead at once, though still in the tree.
  if (!o.activeSelf() || !o.alive()) return;
  if (auto* c = o.getComponent<Canvas>(); c && c->enabled()) {
    UiSystem::CanvasView view;
    view.canvas = c;
    out.push_back(view);
    return;
  }
  for (auto& child : o.children()) findCanvases(*child, out);
}

}  // namespace

void UiSystem::setWindowSize(Vec2 pixels) {
  // A minimised window reports 0x0; keep laying out for the last real size.
  if (pixels.x >= 1.f && pixels.y >= 1.f) window_ = pixels;
}

Vec2 UiSystem::toCanvas(const CanvasView& view, Vec2 p) const {
  return Vec2(p.x / view.scale, (window_.y - p.y) / view.scale);
}

UiRect UiSystem::toCanvas(const CanvasView& view, const UiRect& r) const {
  return UiRect{Vec2(r.min.x / view.scale, (window_.y - r.max.y) / view.scale),
                Vec2(r.max.x / view.scale, (window_.y - r.min.y) / view.scale)};
}

UiRect UiSystem::toWindow(const CanvasView& view, const UiRect& r) const {
  return UiRect{Vec2(r.min.x * view.scale, window_.y - r.max.y * view.scale),
                Vec2(r.max.x * view.scale, window_.y - r.min.y * view.scale)};
}

UiSystem::WidgetInputs UiSystem::inputsOf(const RectTransform& r) {
  return {
      &r,         r.anchorMin,     r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta, Vec2(r.object().localScale()),
      r.portrait, r.ignoreSafeArea};
}

bool UiSystem::WidgetInputs::holdFor(const RectTransform& r) const {
  return anchorMin == r.anchorMin && anchorMax == r.anchorMax && pivot == r.pivot &&
         anchoredPosition == r.anchoredPosition && sizeDelta == r.sizeDelta && scale == Vec2(r.object().localScale()) &&
         portrait == r.portrait && ignoreSafeArea == r.ignoreSafeArea;
}

UiSystem::CanvasInputs UiSystem::inputsOf(const Canvas& c) {
  return {c.referenceResolution, c.matchWidthOrHeight, c.sortOrder};
}

bool UiSystem::layoutHolds() const {
  if (!laidOut_ || engine().activeScene() != laidOutScene_ || engine().treeVersion() != laidOutTree_ ||
      window_ != laidOutFor_ || insets_ != laidOutInsets_)
    return false;
  // The tree is the same, so every widget read last time is still alive.
  for (size_t i = 0; i < canvases_.size(); ++i)
    if (!(inputsOf(*canvases_[i].canvas) == canvasInputs_[i])) return false;
  for (const WidgetInputs& w : widgetInputs_)
    if (!w.holdFor(*w.rect)) return false;
  return true;
}

void UiSystem::rememberInputs() {
  laidOut_ = true;
  laidOutScene_ = engine().activeScene();
  laidOutTree_ = engine().treeVersion();
  canvasInputs_.clear();
  for (const CanvasView& v : canvases_) canvasInputs_.push_back(inputsOf(*v.canvas));
  widgetInputs_.clear();
  for (const Element& e : elements_)
    if (auto* rect = e.object->getComponent<RectTransform>()) widgetInputs_.push_back(inputsOf(*rect));
  ++layouts_;
}

void UiSystem::layout() {
  if (layoutHolds()) return;
  elements_.clear();
  canvases_.clear();
  Scene* scene = engine().activeScene();
  if (!scene) return;
  // Finding the canvases walks the whole scene, level objects and all:
  // only redo it when objects came, went or switched.
  bool stale = scene != rootsScene_ || engine().treeVersion() != rootsVersion_;
  // Handles, not the plain pointers: they read null once a canvas died.
  for (const Ref<Canvas>& c : canvasRefs_) stale = stale || !c;
  if (stale) {
    canvasRoots_.clear();
    canvasRefs_.clear();
    for (auto& root : scene->roots()) findCanvases(*root, canvasRoots_);
    for (const CanvasView& v : canvasRoots_) canvasRefs_.emplace_back(v.canvas);
    rootsScene_ = scene;
    rootsVersion_ = engine().treeVersion();
  }
  canvases_.assign(canvasRoots_.begin(), canvasRoots_.end());
  laidOutFor_ = window_;
  laidOutInsets_ = insets_;
  // Insertion sort: stable, in place (no buffer to allocate), and a scene
  // has a handful of canvases.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && canvases_[j - 1].canvas->sortOrder > canvases_[j].canvas->sortOrder; --j)
      std::swap(canvases_[j - 1], canvases_[j]);
  for (size_t i = 0; i < canvases_.size(); ++i) {
    CanvasView& view = canvases_[i];
    view.scale = view.canvas->scaleFor(window_);
    view.size = window_ / view.scale;
    view.safe = toCanvas(view, safeArea());
    view.portrait = Canvas::portrait(window_);
    view.first = elements_.size();
    Object& root = view.canvas->object();
    UiRect full{Vec2(0.f), view.size};
    layoutObject(root, full, nullptr, static_cast<int>(i));
    view.end = elements_.size();
  }
  rememberInputs();
}

void UiSystem::layoutObject(Object& o, const UiRect& parent, Button* owner, int canvas) {
  if (!o.activeSelf() || !o.alive()) return;
  const CanvasView& view = canvases_[canvas];
  Element e;
  e.object = &o;
  e.canvas = canvas;
  // One pass over the components, comparing exact types: the widget
  // classes are final, and this walk is most of a frame's UI cost.
  RectTransform* rt = nullptr;
  for (auto& c : o.components()) {
    const Component& component = *c;
    const std::type_info& type = typeid(component);
    if (type == typeid(RectTransform)) rt = static_cast<RectTransform*>(c.get());
    else if (type == typeid(Button) && c->enabled()) e.button = static_cast<Button*>(c.get());
    else if (type == typeid(Image) && c->enabled()) e.image = static_cast<Image*>(c.get());
  }
  // The canvas root always covers the canvas, whatever its own rectangle
  // says; objects without a rectangle take their parent's.
  bool isRoot = &o == &view.canvas->object();
  if (rt && !isRoot) {
    // Into the safe part of the parent, unless it ignores the safe area or
    // the parent lies wholly outside it.
    UiRect within = parent.intersect(view.safe);
    bool safe = !rt->ignoreSafeArea && within.size().x > 0.f;
    e.rect = rt->layoutIn(safe ? within : parent, view.portrait);
  } else {
    e.rect = parent;
  }
  e.windowRect = toWindow(view, e.rect);
  if (rt) {
    rt->rect_ = e.rect;
    rt->windowRect_ = e.windowRect;
  }
  e.owner = e.button ? e.button : owner;
  elements_.push_back(e);
  UiRect rect = e.rect;
  Button* childOwner = e.owner;
  for (auto& child : o.children()) layoutObject(*child, rect, childOwner, canvas);
}

Button* UiSystem::hitTest(Vec2 windowPoint) const {
  for (size_t c = canvases_.size(); c-- > 0;) {
    const CanvasView& view = canvases_[c];
    Vec2 p = toCanvas(view, windowPoint);
    for (size_t i = view.end; i-- > view.first;) {
      const Element& e = elements_[i];
      if (!e.rect.contains(p)) continue;
      if (e.button && e.button->clickable()) return e.button;
      if (e.image && e.image->raycastTarget) return e.owner && e.owner->clickable() ? e.owner : nullptr;
    }
  }
  return nullptr;
}

bool UiSystem::coversPoint(Vec2 windowPoint) const {
  for (const CanvasView& view : canvases_) {
    Vec2 p = toCanvas(view, windowPoint);
    for (size_t i = view.first; i < view.end; ++i) {
      const Element& e = elements_[i];
      if (!e.rect.contains(p)) continue;
      if ((e.button && e.button->clickable()) || (e.image && e.image->raycastTarget)) return true;
    }
  }
  return false;
}

UiSystem::Tracked* UiSystem::tracked(int id) {
  for (auto& t : tracked_)
    if (t.pressedOn.get() && t.id == id) return &t;
  return nullptr;
}

void UiSystem::pointerDown(int id, Vec2 at) {
  Button* hit = hitTest(at);
  if (!hit) return;
  Tracked* slot = tracked(id);
  for (auto& t : tracked_)
    if (!slot && !t.pressedOn.get()) slot = &t;
  if (!slot) return;  // more fingers than slots: the extra one presses nothing
  slot->id = id;
  slot->pressedOn = Ref<Button>(hit);
}

void UiSystem::pointerHeld(int id, Vec2 at) {
  if (Tracked* t = tracked(id)) t->pressedOn->pressed_ = hitTest(at) == t->pressedOn.get();
}

void UiSystem::pointerUp(int id, Vec2 at) {
  Tracked* t = tracked(id);
  if (!t) return;
  Button* b = t->pressedOn.get();
  b->pressed_ = false;
  if (hitTest(at) == b) clicks_.push_back(t->pressedOn);
  t->pressedOn.reset();
}

void UiSystem::releaseAll() {
  for (auto& t : tracked_) {
    if (Button* b = t.pressedOn.get()) b->pressed_ = false;
    t.pressedOn.reset();
  }
}

void UiSystem::frameStart() {
  // The layout of the last frameEnd still stands unless something it read
  // changed in between.
  layout();
  const Input& in = engine().input();
  if (!in.touches().empty()) {
    // The host reports the first touch as the pointer too; the touches are
    // the truth then, so one tap is one click.
    for (const Touch& t : in.touches()) {
      if (t.phase == Touch::Phase::Began) pointerDown(t.id, t.position);
      if (t.phase == Touch::Phase::Moved || t.phase == Touch::Phase::Stationary) pointerHeld(t.id, t.position);
      if (t.phase == Touch::Phase::Ended) pointerUp(t.id, t.position);
    }
    mouseHeld_ = in.pointerHeld();
    return;
  }
  Vec2 at = in.pointerPosition();
  bool down = in.pointerDown() || (in.pointerHeld() && !mouseHeld_);
  bool up = in.pointerUp() || (!in.pointerHeld() && mouseHeld_);
  if (down) pointerDown(kMouse, at);
  if (in.pointerHeld()) pointerHeld(kMouse, at);
  if (up) pointerUp(kMouse, at);
  mouseHeld_ = in.pointerHeld();
}

void UiSystem::frameEnd() {
  // After destruction and scene loads: the views the host draws from (and
  // hit tests between frames) point at live objects only.
  layout();
}

void UiSystem::afterUpdate() {
  // Clicks queued by a click handler run next frame, never in this loop.
  running_.swap(clicks_);
  for (auto& ref : running_) {
    // The button may have been hidden or locked by an update this frame.
    if (Button* b = ref.get(); b && b->clickable()) b->click();
  }
  running_.clear();
}

bool UiSystem::press(Button& button) {
  if (!button.clickable()) return false;
  clicks_.push_back(Ref<Button>(&button));
  return true;
}

namespace {

Button* findClickableNamed(Object& o, std::string_view name) {
  if (o.name() == name)
    if (auto* b = o.getComponent<Button>(); b && b->clickable()) return b;
  for (auto& child : o.children())
    if (Button* b = findClickableNamed(*child, name)) return b;
  return nullptr;
}

}  // namespace

bool UiSystem::pressByName(std::string_view nameOrPath) {
  Scene* scene = engine().activeScene();
  if (!scene) return false;
  Button* button = nullptr;
  if (nameOrPath.find('/') != std::string_view::npos) {
    if (Object* o = scene->find(nameOrPath)) button = o->getComponent<Button>();
  } else {
    for (auto& root : scene->roots())
      if (!button) button = findClickableNamed(*root, nameOrPath);
  }
  return button && press(*button);
}

void UiSystem::sceneUnloading(Scene&) {
  canvasRoots_.clear();
  canvasRefs_.clear();
  rootsScene_ = nullptr;
  clicks_.clear();
  releaseAll();
  elements_.clear();
  canvases_.clear();
  laidOut_ = false;
}

}  // namespace bl
