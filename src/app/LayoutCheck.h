#pragma once
// `bayline --check-layout`: whether every screen fits every screen. Each
// scene of the build order is started headless and shown at phone sizes
// (upright and sideways, with their notch and home bar), tablet and desktop
// sizes: first as it starts, then with each of its panels open alone (every
// full-screen object a behaviour of the scene holds in a field: the pause,
// completion and failure panels, dialogs, loading screens, the tractor
// menu's screens), with all panels closed, and with each object the
// behaviours switch on and off shown in place of what it stands in for (a
// sound button for its twin, the buy button for select). Faults:
//   - a button partly outside the safe area (or off the screen);
//   - two buttons overlapping, or less than 8 px apart;
//   - a button smaller than 44 px (CSS pixels) either way;
//   - a label's text wider (or, wrapped, taller) than its box, or outside
//     the safe area;
//   - a label's text over another's with less than 90% cover between them
//     (a panel that lets the screen beneath show through);
//   - an advert banner over a button, a driving control or a label, and the
//     advert's close button over a button or a driving control;
//   - an on-screen driving control (every scheme) outside the safe area,
//     overlapping a button, or under 9 mm across on a phone.
// Buttons and labels under a panel that takes the touches are not checked:
// the panel hides them.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/ads/HouseAds.h"
#include "platform/ui/UiRect.h"

namespace bl {

class Engine;
class Object;

namespace host {
class FontAtlas;
}

class LayoutCheck {
 public:
  struct ScreenSize {
    Vec2 css;       // CSS pixels, one window pixel each
    Insets insets;  // the safe-area insets such a screen reports
    bool phone;     // a phone: driving controls at least 9 mm across
  };
  // 390x844, 844x390, 360x800, 768x1024, 1024x768, 1280x720, 1600x720,
  // 2560x1080 and 720x1280.
  static const std::vector<ScreenSize>& sizes();

  LayoutCheck(Engine& engine, const host::FontAtlas& font) : engine_(engine), font_(font) {}

  // Checks the loaded scene in every state at every size, leaving it as it
  // was; one line per fault ("SCENE [STATE] WxH: PATH: FAULT"), in order.
  std::vector<std::string> checkScene();
  // The states checked in the last checkScene(): "start", the panels' names...
  const std::vector<std::string>& statesChecked() const { return statesChecked_; }

  // Every scene of the build order of the content in `contentDir` ("": the
  // game's own), on a scratch data folder: the faults on `out`, one a line,
  // then what was checked; trouble with the check itself on `err`. Returns
  // the number of faults (1 when the check could not run).
  static int run(const std::string& contentDir, std::ostream& out, std::ostream& err);

 private:
  struct State {
    std::string name;
    std::vector<std::pair<Object*, bool>> actives;  // set in this order
  };
  void collectReferences();
  void checkState(const State& state, std::vector<std::string>& faults);
  void checkLayout(const std::string& where, std::vector<std::string>& faults) const;

  Engine& engine_;
  const host::FontAtlas& font_;
  std::vector<Object*> panels_;            // full-screen objects the behaviours hold
  std::vector<Object*> toggles_;           // the other UI objects they hold
  std::vector<HouseAds::Banner> banners_;  // what the scene showed as it started
  Vec2 size_{0.f};
  const ScreenSize* screen_ = nullptr;
  std::vector<std::string> statesChecked_;
};

}  // namespace bl
