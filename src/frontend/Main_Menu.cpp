// Tractor front end: the first tractor is always owned, others are bought
// once with "Points"; the first grid opens "level1" levels; a level choice
// stores "level" and loads "GamePlay" 1 s later behind the loading panel.
#include "frontend/Main_Menu.h"

#include <algorithm>
#include <string_view>

#include "frontend/VehicleProperty.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/ButtonTable.h"
#include "platform/ui/Image.h"
#include "progress/ProgressStore.h"

namespace bl {

namespace {
void show(const Ref<Object>& o, bool on) {
  if (o) o->setActive(on);
}
// Takes a component such as a Button or Text and switches the object that carries it, so the whole
// control appears or disappears. A Ref<Object> still goes to the overload above, because a
// non-template match is preferred.
template <class C>
void show(const Ref<C>& c, bool on) {
  if (c) c->object().setActive(on);
}
void setText(const Ref<Text>& t, std::string s) {
  if (t) t->setText(std::move(s));
}
}  // namespace

// Returns the first problem found as text, or an empty string when the setup is usable. The order
// matters: lengths are compared before elements are looked at, and each element is tested for null
// before its component is asked for.
std::string Main_Menu::validate() const {
  if (Vehicle.empty()) return "Vehicle holds no tractor";
  if (CAR_POINTS.size() != Vehicle.size() || Vehicle_Spec_Object.size() != Vehicle.size())
    return "arrays Vehicle (" + std::to_string(Vehicle.size()) + "), CAR_POINTS (" + std::to_string(CAR_POINTS.size()) +
           ") and Vehicle_Spec_Object (" + std::to_string(Vehicle_Spec_Object.size()) + ") differ in length";
  for (size_t i = 0; i < Vehicle.size(); ++i)
    if (!Vehicle[i] || !Vehicle[i]->getComponent<VehicleProperty>())
      return "Vehicle element " + std::to_string(i) + " carries no VehicleProperty (its price)";
  if (!inView(index)) return "index " + std::to_string(index) + " names no tractor of Vehicle";
  if (levelbuttons.empty()) return "levelbuttons holds no level button";
  return {};
}

// Brings the stored progress into a usable state first, then handles a pending next level, then
// draws the level grid. Later steps read keys that earlier ones have filled in.
void Main_Menu::start() {
  engine().system().setSleepTimeout(System::kNeverSleep);
  // The spec reveal, the scene delay and the camera glide all run on scaled time, so a scale of 0
  // left by an earlier scene would stall them.
  engine().time().setTimeScale(1.f);
  // The listeners hold this reference and test it before each call, instead of relying on a bare
  // pointer to the menu.
  Ref<Main_Menu> self(this);
  if (Sound_On)
    Sound_On->addListener([self] {
      if (self) self->SOUND_ON();
    });
  if (Sound_Off)
    Sound_Off->addListener([self] {
      if (self) self->SOUND_OFF();
    });
  // The toggle shows the audio as it is: muted on an earlier screen, the
  // menu offers "sound on".
  bool paused = engine().system<AudioSystem>().paused();
  show(Sound_On, paused);
  show(Sound_Off, !paused);

  ProgressStore store(engine());
  // A counter of 0 becomes 1, so each of the three level sets has at least its first level open.
  // Other values are left as they are.
  for (std::string_view key :
       {ProgressStore::kTractorLevels1, ProgressStore::kTractorLevels2, ProgressStore::kTractorLevels3})
    if (store.read(key, 0) == 0) store.writeAndFlush(key, 1);
  // Gives each tractor an ownership entry of 0 only where none exists, so earlier purchases
  // survive. An empty key means there is no tractor object to name it.
  for (size_t i = 0; i < Vehicle.size(); ++i) {
    std::string key = unlockKey(static_cast<int>(i));
    if (!key.empty() && !store.has(key)) store.writeAndFlush(key, 0);
  }
  store.writeIfMissing(ProgressStore::kCarno, 0);
  if (!Vehicle.empty()) store.writeAndFlush(unlockKey(0), 1);  // the first tractor is always owned

  AdsService& ads = engine().ads();
  ads.hideAllBanners();
  ads.showBanner(AdPosition::TopLeft);
  ads.showBanner(AdPosition::TopRight);

  // A stored level of 4 gives tempon 5 and starts level 5 at once. The last automatic step is from
  // 13 to 14; a stored 14, or a negative value, opens the first level grid instead and leaves the
  // choice to the player.
  if (store.read(ProgressStore::kNextLevel, 0) == 1) {
    int32_t level = store.read(ProgressStore::kTractorLevel, 0);
    if (level < 0 || level > kLastAutoLevel) {
      show(Main_Menu_Panel, false);
      show(Mode1_Levels_Panel, true);
    } else {
      tempon = level + 1;
      LevelSelect(tempon);  // still sees "Next_Level" = 1: no interstitial
      engine().log(std::to_string(tempon) + "mode1");
    }
    // Cleared only after LevelSelect has read it, and cleared on both paths, so the next visit to
    // the menu does not start a level by itself.
    store.write(ProgressStore::kNextLevel, 0);
  }
  Levels_Lock();
}

// Texts and buttons are rebuilt from the store each frame. That is why BuyFun and
// Vehicle_Selection only change the stored values or the index and never touch the price, the
// owned label or the buttons themselves.
void Main_Menu::update() {
  std::string points = std::to_string(ProgressStore(engine()).read(ProgressStore::kPoints, 0));
  setText(Total_Points_Text, points);
  setText(CarMenu_Points_Text, points);
  setText(LevelMenu_Points_Text, points);
  setText(Cars_Points_Text, std::to_string(priceOf(index)));
  bool isOwned = owned(index);
  show(buy_btn, !isOwned);
  show(select_btn, isOwned);
  show(Cars_Points_Text, !isOwned);
  show(OWNED_Text, isOwned);
  glideCamera();
}

// Eases the camera towards the viewpoint of the tractor in view by covering a share of the
// remaining way each frame, so it starts fast and slows down as it arrives.
void Main_Menu::glideCamera() {
  if (!CAMERA || !inView(index) || static_cast<size_t>(index) >= CAR_POINTS.size() || !CAR_POINTS[index]) return;
  const Object& point = *CAR_POINTS[static_cast<size_t>(index)];
  // With SPEED 3 and a frame of 0.02 s the share is 0.06. A long frame of 0.5 s would give 1.5 and
  // overshoot the viewpoint; the clamp makes it land there exactly.
  float t = std::clamp(SPEED * engine().time().deltaTime(), 0.f, 1.f);
  Vec3 from = CAMERA->position();
  CAMERA->setPosition(from + (point.position() - from) * t);
  Quat a = CAMERA->rotation();
  Quat b = point.rotation();
  // q and -q are the same rotation: blend towards the nearer one so the
  // camera never swings the long way round.
  if (glm::dot(a, b) < 0.f) b = -b;
  // A weighted sum of two unit quaternions is shorter than unit length, so it is normalized before
  // it is used as a rotation.
  CAMERA->setRotation(glm::normalize(a * (1.f - t) + b * t));
}

// The panel buttons: each hides some panels, shows another, and a few do one
// thing more.
void Main_Menu::Main_Menu_Buttons(std::string btn) {
  using M = Main_Menu;
  // One row per button name. Unused places in hide are null member pointers and are skipped; show
  // and then may be null too.
  struct PanelSwitch {
    std::string_view name;
    Ref<Object> M::*hide[3];
    Ref<Object> M::*show;
    void (M::*then)();
  };
  static constexpr PanelSwitch kRows[] = {
      {"Play", {&M::Main_Menu_Panel}, &M::Tractur_Selection_Panel, &M::revealSpec},
      {"Back_M", {&M::Main_Menu_Panel}, &M::Quit_Game_Panel, nullptr},
      {"Select", {&M::Tractur_Selection_Panel}, &M::Mode1_Levels_Panel, nullptr},
      {"Mode1", {&M::Mode_Selection_Panel}, &M::Mode1_Levels_Panel, nullptr},
      {"Mode2", {&M::Mode_Selection_Panel}, &M::Mode2_Levels_Panel, nullptr},
      {"Mode3", {&M::Mode_Selection_Panel}, nullptr, nullptr},
      {"MD1_Back", {&M::Mode1_Levels_Panel}, &M::Mode_Selection_Panel, nullptr},
      {"MD2_Back", {&M::Mode2_Levels_Panel}, &M::Mode_Selection_Panel, nullptr},
      {"MD3_Back", {}, &M::Mode_Selection_Panel, nullptr},
      {"CS_Back", {&M::Tractur_Selection_Panel}, &M::Main_Menu_Panel, &M::hideSpec},
      {"MS_Back",
       {&M::Mode_Selection_Panel, &M::Main_Menu_Panel, &M::Mode1_Levels_Panel},
       &M::Tractur_Selection_Panel,
       nullptr},
      {"No", {&M::Quit_Game_Panel}, &M::Main_Menu_Panel, nullptr},
      {"Yes", {}, nullptr, &M::quitGame},
      {"OK", {&M::Not_Enough_Cashh_Panel}, nullptr, nullptr},
  };
  // A name without a row changes nothing. Otherwise panels are hidden first, the new one is shown,
  // and the extra step runs last.
  const PanelSwitch* row = findButton(kRows, btn);
  if (!row) return;
  for (Ref<Object> M::*panel : row->hide)
    if (panel) show(this->*panel, false);
  if (row->show) show(this->*row->show, true);
  if (row->then) (this->*row->then)();
}

// Steps through the showroom by value and wraps at the ends. The old specs card is hidden before
// the index moves, since afterwards its number is lost.
void Main_Menu::Vehicle_Selection(int value) {
  showSpec(index, false);
  int last = static_cast<int>(Vehicle.size()) - 1;
  // With four tractors, 3 plus 1 gives 4 and wraps to 0, while 0 minus 1 gives -1 and wraps to 3.
  // A larger step past an end also lands on the first or last tractor and carries no remainder
  // over. An index already out of range is only brought back, without the step.
  if (index >= 0 && index <= last) index += value;
  if (index > last) index = 0;
  if (index < 0) index = std::max(last, 0);
  startCarlight(index);
  ProgressStore(engine()).write(ProgressStore::kTractorNo, index);
  engine().log("index : " + std::to_string(index));
}

void Main_Menu::BuyFun() {
  if (!inView(index)) return;
  // The buy button hides on an owned tractor; a repeated press must not
  // charge for it again.
  if (owned(index)) return;
  int32_t price = priceOf(index);
  ProgressStore store(engine());
  int32_t points = store.read(ProgressStore::kPoints, 0);
  // A balance equal to the price is enough: 300 points buy a tractor for 300 and leave 0.
  if (points < price) {
    show(Not_Enough_Cashh_Panel, true);
    return;
  }
  store.writeAndFlush(unlockKey(index), 1);
  // A price below 0 (a scene's typo) must not wrap the balance round.
  std::string note;
  // The price is widened to 64 bits before the minus sign, because the lowest 32-bit value has no
  // positive counterpart in 32 bits.
  store.add(ProgressStore::kPoints, -int64_t{price}, note);
  store.flush();
  if (!note.empty()) engine().log("Main_Menu: " + note);
}

void Main_Menu::SelectFun() {
  if (!inView(index)) return;
  ProgressStore store(engine());
  if (store.read(unlockKey(index), 0) != 1) return;
  // Flushed at once, so the choice is on disk before another scene loads. The value is a position
  // in Vehicle, so reordering that array changes which tractor a stored choice means.
  store.writeAndFlush(ProgressStore::kCarno, index);
  show(Tractur_Selection_Panel, false);
}

// Starts the timer, covers the menu with the loading panel and stores the level within the delay,
// so it is on disk before the gameplay scene loads.
void Main_Menu::LevelSelect(int x) {
  invoke("Next_Scene", kSceneDelaySeconds);
  show(Loading_Panel, true);
  ProgressStore store(engine());
  store.writeAndFlush(ProgressStore::kTractorLevel, x);
  if (store.read(ProgressStore::kNextLevel, 0) == 0) engine().ads().showInterstitial();
  engine().ads().showRectangleBanner(AdPosition::BottomLeft);
  engine().log("level_select function");
}

// Locks the whole grid, then reopens the first part of it. A counter of 3 marks buttons 0 and 1 as
// completed, gives button 2 the default sprite and leaves the rest locked.
void Main_Menu::Levels_Lock() {
  for (const Ref<Button>& b : levelbuttons) {
    if (!b) continue;
    b->setInteractable(false);
    if (Image* image = b->object().getComponent<Image>()) image->sprite = Locked_Level;
  }
  ProgressStore store(engine());
  // At least the first level opens, and never more than the grid holds.
  int32_t open =
      std::clamp<int32_t>(store.read(ProgressStore::kTractorLevels1, 0), 1, static_cast<int32_t>(levelbuttons.size()));
  for (int32_t i = 0; i < open && static_cast<size_t>(i) < levelbuttons.size(); ++i) {
    const Ref<Button>& b = levelbuttons[static_cast<size_t>(i)];
    if (!b) continue;
    b->setInteractable(true);
    if (Image* image = b->object().getComponent<Image>())
      image->sprite = i == open - 1 ? Default_sprite : Completed_Level;
  }
  engine().log(std::to_string(store.read(ProgressStore::kTractorLevel, 0)) + "levlsnocurrent");
  if (store.read(ProgressStore::kNextLevel, 0) == 1) store.writeAndFlush(ProgressStore::kNextLevel, 0);
}

// Changes only the audio system and the two buttons; the store is not written. The button left
// visible is the one for the opposite action.
void Main_Menu::SOUND_ON() {
  engine().system<AudioSystem>().setPaused(false);
  show(Sound_Off, true);
  show(Sound_On, false);
}

void Main_Menu::SOUND_OFF() {
  engine().system<AudioSystem>().setPaused(true);
  show(Sound_On, true);
  show(Sound_Off, false);
}

void Main_Menu::link(std::string lnk) { engine().system().openLink(lnk); }

void Main_Menu::button_click_sound() {
  // Bound by older layouts of the menu; the tractor menu plays no click.
}

void Main_Menu::Next_Scene() {
  engine().loadScene("GamePlay");
  // Drops calls still waiting from repeated level presses, each of which started its own timer.
  cancelInvoke("Next_Scene");
}

// The tractor number is fixed when the wait begins, so a later change of index does not redirect
// this reveal. startCarlight has to stop it instead.
Routine Main_Menu::carlight(int indexx) {
  co_await WaitSeconds{kSpecDelaySeconds};
  showSpec(indexx, true);
}

void Main_Menu::startCarlight(int indexx) {
  // Only the tractor in view reveals its specs: a reveal still pending from
  // a quick earlier step would light up a tractor no longer shown.
  if (carlight_) stopRoutine(carlight_);
  carlight_ = startRoutine(carlight(indexx));
}

// Switches the first child only; the spec object itself stays as it is. Numbers out of range and
// missing children are ignored.
void Main_Menu::showSpec(int tractor, bool on) {
  if (tractor < 0 || static_cast<size_t>(tractor) >= Vehicle_Spec_Object.size()) return;
  const Ref<Object>& spec = Vehicle_Spec_Object[static_cast<size_t>(tractor)];
  if (spec && spec->child(0)) spec->child(0)->setActive(on);
}

// Ownership is filed under the tractor's object name, not its position. Reordering Vehicle keeps
// purchases, but renaming an object makes its tractor look unbought, and two tractors with one
// name share a purchase.
std::string Main_Menu::unlockKey(int tractor) const {
  return inView(tractor) && Vehicle[static_cast<size_t>(tractor)]
             ? ProgressStore::tractorUnlockKey(Vehicle[static_cast<size_t>(tractor)]->name())
             : std::string();
}

bool Main_Menu::owned(int tractor) const {
  std::string key = unlockKey(tractor);
  return !key.empty() && ProgressStore(engine()).read(key, 0) != 0;
}

int32_t Main_Menu::priceOf(int tractor) const {
  if (!inView(tractor) || !Vehicle[static_cast<size_t>(tractor)]) return 0;
  const VehicleProperty* p = Vehicle[static_cast<size_t>(tractor)]->getComponent<VehicleProperty>();
  return p ? p->Price : 0;
}

void Main_Menu::revealSpec() { startCarlight(index); }

void Main_Menu::hideSpec() { showSpec(index, false); }

void Main_Menu::quitGame() {
  // Browsing stores the tractor number without a flush, so pending values are written out here
  // before the game ends.
  ProgressStore(engine()).flush();
  engine().system().quit();
}

BL_REGISTER_CLASS(Main_Menu, [](auto& c) {
  c.field("tempon", &Main_Menu::tempon);
  // The arrays are not marked required; validate() checks them, as their lengths and contents have
  // to agree as well.
  c.field("Vehicle", &Main_Menu::Vehicle);
  c.field("CAR_POINTS", &Main_Menu::CAR_POINTS);
  c.field("Vehicle_Spec_Object", &Main_Menu::Vehicle_Spec_Object);
  c.field("index", &Main_Menu::index);
  c.field("CAMERA", &Main_Menu::CAMERA).required();
  c.field("SPEED", &Main_Menu::SPEED);
  c.field("Main_Menu_Panel", &Main_Menu::Main_Menu_Panel).required();
  c.field("Tractur_Selection_Panel", &Main_Menu::Tractur_Selection_Panel).required();
  c.field("Mode_Selection_Panel", &Main_Menu::Mode_Selection_Panel).required();
  c.field("Mode1_Levels_Panel", &Main_Menu::Mode1_Levels_Panel).required();
  c.field("Quit_Game_Panel", &Main_Menu::Quit_Game_Panel).required();
  c.field("Mode2_Levels_Panel", &Main_Menu::Mode2_Levels_Panel).required();
  c.field("Not_Enough_Cashh_Panel", &Main_Menu::Not_Enough_Cashh_Panel).required();
  c.field("Loading_Panel", &Main_Menu::Loading_Panel).required();
  c.field("Total_Points_Text", &Main_Menu::Total_Points_Text).required();
  c.field("CarMenu_Points_Text", &Main_Menu::CarMenu_Points_Text).required();
  c.field("LevelMenu_Points_Text", &Main_Menu::LevelMenu_Points_Text).required();
  c.field("Cars_Points_Text", &Main_Menu::Cars_Points_Text).required();
  c.field("OWNED_Text", &Main_Menu::OWNED_Text).required();
  c.field("buy_btn", &Main_Menu::buy_btn).required();
  c.field("select_btn", &Main_Menu::select_btn).required();
  c.field("levelbuttons", &Main_Menu::levelbuttons);
  c.field("Button_click", &Main_Menu::Button_click);
  c.field("Completed_Level", &Main_Menu::Completed_Level);
  c.field("Locked_Level", &Main_Menu::Locked_Level);
  c.field("Default_sprite", &Main_Menu::Default_sprite);
  c.field("Sound_On", &Main_Menu::Sound_On).required();
  c.field("Sound_Off", &Main_Menu::Sound_Off).required();
  c.field("Bg_Sound", &Main_Menu::Bg_Sound);
  // Actions such as quitting or revealing specs have no entry of their own and are reached through
  // the rows of Main_Menu_Buttons.
  c.op("Main_Menu_Buttons", &Main_Menu::Main_Menu_Buttons);
  c.op("Vehicle_Selection", &Main_Menu::Vehicle_Selection);
  c.op("BuyFun", &Main_Menu::BuyFun);
  c.op("SelectFun", &Main_Menu::SelectFun);
  c.op("LevelSelect", &Main_Menu::LevelSelect);
  c.op("Levels_Lock", &Main_Menu::Levels_Lock);
  c.op("SOUND_ON", &Main_Menu::SOUND_ON);
  c.op("SOUND_OFF", &Main_Menu::SOUND_OFF);
  c.op("link", &Main_Menu::link);
  c.op("button_click_sound", &Main_Menu::button_click_sound);
  c.op("Next_Scene", &Main_Menu::Next_Scene);
});

}  // namespace bl
