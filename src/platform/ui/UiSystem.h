#pragma once
// The UI of the loaded scene: lays every canvas out for the window the host
// reports, hit-tests pointer and touches, and queues button clicks.
//
// A touch goes to the topmost widget under it that takes touches: an
// active, enabled, interactable button, or an Image marked raycastTarget.
// A raycast image that is part of a button (on it or below it) presses that
// button; any other one blocks what lies under it (a panel over the menu).
// Buttons that cannot be pressed let touches through unless their image is
// a raycast target. Draw order is scene order (later siblings and children
// on top), canvases by sortOrder.
//
// A click is a press and a release over the same button (a touch dragged
// off the button presses nothing). Clicks are found in frameStart and run in
// afterUpdate, after the behaviours' update.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRect.h"

namespace bl {

class Button;
class Canvas;
class Image;
class RectTransform;

class UiSystem : public EngineSystem {
 public:
  // One laid-out UI object, in draw order.
  struct Element {
    Object* object = nullptr;
    UiRect rect;               // canvas units
    UiRect windowRect;         // window pixels, origin top-left
    Button* button = nullptr;  // a button on this object
    Button* owner = nullptr;   // this object's button, else the nearest one above it in the canvas
    Image* image = nullptr;
    int canvas = 0;  // index into canvases()
  };
  struct CanvasView {
    Canvas* canvas = nullptr;
    float scale = 1.f;          // window pixels per canvas unit
    Vec2 size{0.f};             // canvas units
    UiRect safe;                // the safe area, canvas units
    bool portrait = false;      // laid out with the portrait placements
    size_t first = 0, end = 0;  // its elements
  };

  // The window (or browser canvas) size in pixels, as the host reports it.
  void setWindowSize(Vec2 pixels);
  Vec2 windowSize() const { return window_; }
  // The screen's safe-area insets in window pixels, as the host reports
  // them (the browser's notch and rounded corners, the desktop's margin);
  // none unless set.
  void setSafeInsets(const Insets& pixels) { insets_ = pixels; }
  const Insets& safeInsets() const { return insets_; }
  // The safe part of the window: pixels, origin top-left.
  UiRect safeArea() const { return insets_.safeArea(window_); }

  // Lays out every active canvas of the loaded scene. Runs at frameEnd,
  // after destruction, so between frames the views below hold live objects
  // for the host to draw, and at frameStart. Code that moves widgets
  // between frames calls it before hit-testing. The last layout stands
  // (nothing is redone) while the tree, the window and every widget's
  // rectangle, scale and canvas settings are as they were.
  void layout();
  // How many times the layout was actually redone.
  uint64_t layoutCount() const { return layouts_; }
  const std::vector<Element>& elements() const { return elements_; }
  const std::vector<CanvasView>& canvases() const { return canvases_; }

  // The button a touch at `windowPoint` (pixels, origin top-left) presses,
  // or null (nothing there, or blocked).
  Button* hitTest(Vec2 windowPoint) const;
  // Whether a clickable button or a touch-catching image lies under the
  // point: a touch there belongs to the UI, not to what is drawn below it
  // (the on-screen driving controls).
  bool coversPoint(Vec2 windowPoint) const;

  // Scripts and keys: queues a click of `button` for this frame's
  // afterUpdate. False (nothing queued) unless it is clickable now.
  bool press(Button& button);
  // By object path ("Canvas/PausePanel/Resume") or, without a '/', by the
  // object name of a clickable button. False when none is found.
  bool pressByName(std::string_view nameOrPath);
  size_t pendingClicks() const { return clicks_.size(); }
  // The clicks queued so far for this frame (press(), or the hit test once
  // frameStart ran); between frames, only those pressed by scripts and keys.
  const std::vector<Ref<Button>>& queuedClicks() const { return clicks_; }

  void frameStart() override;
  void afterUpdate() override;
  void frameEnd() override;
  void sceneUnloading(Scene& scene) override;

 private:
  struct Tracked {
    int id = 0;
    Ref<Button> pressedOn;
  };
  // Pointer ids: touches use theirs; the mouse uses kMouse.
  static constexpr int kMouse = -1;
  static constexpr size_t kMaxTracked = 11;  // ten fingers and the mouse

  void layoutObject(Object& object, const UiRect& parent, Button* owner, int canvas);
  UiRect toCanvas(const CanvasView& view, const UiRect& windowRect) const;
  // What the last layout read, to tell whether it still holds.
  struct WidgetInputs {
    const RectTransform* rect = nullptr;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
    RectTransform::Placement portrait;
    bool ignoreSafeArea = false;
    // Still what `r` holds, field by field, read in place (asked twice a
    // frame for every widget).
    bool holdFor(const RectTransform& r) const;
  };
  struct CanvasInputs {
    Vec2 referenceResolution;
    float matchWidthOrHeight = 0.f;
    int32_t sortOrder = 0;
    bool operator==(const CanvasInputs&) const = default;
  };
  static WidgetInputs inputsOf(const RectTransform& rect);
  static CanvasInputs inputsOf(const Canvas& canvas);
  bool layoutHolds() const;
  void rememberInputs();
  void pointerDown(int id, Vec2 at);
  void pointerHeld(int id, Vec2 at);
  void pointerUp(int id, Vec2 at);
  Tracked* tracked(int id);
  void releaseAll();
  Vec2 toCanvas(const CanvasView& view, Vec2 windowPoint) const;
  UiRect toWindow(const CanvasView& view, const UiRect& rect) const;

  Vec2 window_{1280.f, 720.f};
  Insets insets_;
  std::vector<Element> elements_;
  std::vector<CanvasView> canvases_;
  std::vector<CanvasView> canvasRoots_;  // scene order, as of rootsVersion_
  std::vector<Ref<Canvas>> canvasRefs_;  // the same canvases
  const Scene* rootsScene_ = nullptr;
  uint64_t rootsVersion_ = 0;
  Vec2 laidOutFor_{0.f};  // the window size of the last layout
  Insets laidOutInsets_;  // and its safe-area insets
  const Scene* laidOutScene_ = nullptr;
  uint64_t laidOutTree_ = 0;
  bool laidOut_ = false;
  std::vector<WidgetInputs> widgetInputs_;
  std::vector<CanvasInputs> canvasInputs_;
  uint64_t layouts_ = 0;
  std::vector<Ref<Button>> clicks_;
  std::vector<Ref<Button>> running_;
  Tracked tracked_[kMaxTracked];
  bool mouseHeld_ = false;
};

}  // namespace bl
