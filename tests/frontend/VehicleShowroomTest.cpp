// The showrooms of the three modes: browsing, ownership, purchase, select.
#include <gtest/gtest.h>

#include "frontend/VehicleSelection.h"
#include "frontend/vechicalSelection2.h"
#include "frontend/vechicalSelection3.h"
#include "platform/audio/AudioSystem.h"
#include "progress/CoinsManager.h"
#include "progress/Harness.h"

namespace bl::test {
namespace {

// One row per mode: the scene names, plus a function that adds that mode's own component and hands
// it back as the common base, so each test body can drive three different classes through the same
// calls.
struct Mode {
  const char* scene;
  const char* levels;
  const char* gameplay;
  std::function<VehicleShowroom*(Object&)> add;
};

// `levels` and `gameplay` are compared with the active scene after "BackToLS" and "SelectGP", so
// they must be spelled exactly as the components load them.
const Mode kModes[] = {
    {"VehicleSelection", "LevelSelection", "GamePlay",
     [](Object& o) -> VehicleShowroom* { return o.addComponent<VehicleSelection>(); }},
    {"VechicalSelectoin2", "LevelSelection2", "GamePlay2",
     [](Object& o) -> VehicleShowroom* { return o.addComponent<vechicalSelection2>(); }},
    {"VechicalSelectoin_new", "LevelSelection3", "GamePlay_Torvane",
     [](Object& o) -> VehicleShowroom* { return o.addComponent<vechicalSelection3>(); }},
};

constexpr int kVehicles = 4;
// Prices rise with the index, so a balance that just covers vehicle 1 (300) falls short for
// vehicle 2 (1000). Vehicle 0 costs nothing and is the one expected to read FREE.
const int32_t kPrices[kVehicles] = {0, 300, 1000, 2500};

// Holds one mode's showroom scene and the pointers the checks read. The builder given to add()
// fills those pointers, so they mean nothing until openRoom(). Tests write their store keys
// between construction and openRoom(), because the showroom takes its starting vehicle and
// ownership from the store as it opens.
struct Showroom : Harness {
  // A reference, not a copy: the row passed in must outlive the harness.
  const Mode& mode;
  VehicleShowroom* room = nullptr;
  std::vector<Object*> vehicles;
  Object *spot, *lock, *selectBtn, *buyBtn, *buyMenu, *poor, *loading;
  Text *name, *speed, *price, *status, *coins;
  Button* reward = nullptr;

  // `soundOn`: store "IsSoundOn" = 1 so clicks are heard.
  explicit Showroom(const Mode& m, bool soundOn = true) : mode(m) {
    if (soundOn) store.setInt("IsSoundOn", 1);
    // Empty scenes stand in as destinations, so that going back or selecting a vehicle has
    // something to load.
    for (const char* s : {m.levels, m.gameplay}) addEmpty(s);
    add(m.scene, [this](Scene& s) {
      addSoundManager(s);
      s.addRoot("Coins").addComponent<CoinsManager>();
      // Should the builder run again, pointers from the earlier run must not stay at the front of
      // the list, where expectShowing reads.
      vehicles.clear();
      for (int i = 0; i < kVehicles; ++i) {
        vehicles.push_back(&s.addRoot("Car" + std::to_string(i)));
        // Vehicles start 50 apart and none of them on the display spot, so the position check in
        // expectShowing passes only if the showroom moved the vehicle there.
        vehicles.back()->setPosition(Vec3(50.f * float(i), 0.f, 0.f));
      }
      spot = &s.addRoot("DefPos");
      spot->setPosition(Vec3(0.f, 0.5f, 4.f));
      Object& ui = s.addRoot("Canvas");
      auto label = [&](const char* n) { return ui.addChild(n).addComponent<Text>(); };
      name = label("Name");
      speed = label("Speed");
      price = label("Price");
      status = label("Status");
      coins = label("Coins");
      lock = &ui.addChild("Lock");
      selectBtn = &ui.addChild("Select");
      buyBtn = &ui.addChild("Buy");
      buyMenu = &ui.addChild("BuyMenu");
      poor = &ui.addChild("NotEnough");
      loading = &ui.addChild("Loading");
      // The popups start hidden, so a test that finds one active knows the showroom opened it.
      for (Object* p : {buyMenu, poor, loading}) p->setActive(false);
      reward = ui.addChild("Reward").addComponent<Button>();
      room = mode.add(s.addRoot("Showroom"));
      // The four lists run in parallel, one entry per vehicle. Vehicle 1 gets "Car 1", speed 120 +
      // 20 * 1 = 140 and price 300; expectShowing rebuilds its expected labels from the same
      // formulas.
      for (int i = 0; i < kVehicles; ++i) {
        room->Vehicles.push_back(Ref<Object>(vehicles[i]));
        room->NameStr.push_back("Car " + std::to_string(i));
        room->Speed.push_back(120 + 20 * i);
        room->Price.push_back(kPrices[i]);
      }
      room->DefPos = Ref<Object>(spot);
      room->NameTxt = Ref<Text>(name);
      room->SpeedTxt = Ref<Text>(speed);
      room->PriceTxt = Ref<Text>(price);
      room->StatusTxt = Ref<Text>(status);
      room->TotalCoinsText = Ref<Text>(coins);
      room->LockImage = Ref<Object>(lock);
      room->SelectBtn = Ref<Object>(selectBtn);
      room->BuyBtn = Ref<Object>(buyBtn);
      room->BuyMenu = Ref<Object>(buyMenu);
      room->inSufficientCoinsBg = Ref<Object>(poor);
      room->LoadingBg = Ref<Object>(loading);
      room->rewardebtn = Ref<Button>(reward);
    });
  }
  void openRoom() { open(mode.scene); }
  // Checks the whole screen for one vehicle: only that vehicle active, standing on the spot, with
  // matching labels and buttons. Ownership is derived from the status text, so FREE and OWNED both
  // expect Select without the lock or Buy, and Locked expects the reverse.
  void expectShowing(int index, const char* statusText) {
    for (int i = 0; i < kVehicles; ++i) EXPECT_EQ(vehicles[i]->activeSelf(), i == index) << i;
    EXPECT_EQ(vehicles[index]->position(), spot->position());
    EXPECT_EQ(name->text(), " Name : Car " + std::to_string(index));
    EXPECT_EQ(speed->text(), "Speed : " + std::to_string(120 + 20 * index));
    EXPECT_EQ(price->text(), "Price : " + std::to_string(kPrices[index]));
    EXPECT_EQ(status->text(), statusText);
    // Wrapped in std::string so that the characters are compared and not the two pointers.
    bool owned = std::string(statusText) != "Status : Locked";
    EXPECT_EQ(status->color == VehicleShowroom::kLockedColour, !owned)
        << "Locked in its own colour, FREE and OWNED not";
    EXPECT_EQ(lock->activeSelf(), !owned);
    EXPECT_EQ(buyBtn->activeSelf(), !owned);
    EXPECT_EQ(selectBtn->activeSelf(), owned);
  }
};

TEST(VehicleShowroom, FirstVisitOpensOnTheFreeVehicleAndCreatesOwnershipKeys) {
  for (const Mode& m : kModes) {
    SCOPED_TRACE(m.scene);
    Showroom h(m, false);
    // The key already holds 0 here, and vehicle 0 must still read FREE, with the key left at 0.
    h.store.setInt("IsCar0Purchased", 0);
    h.openRoom();
    h.expectShowing(0, "Status : FREE");
    for (int i = 0; i < kVehicles; ++i) EXPECT_EQ(h.key("IsCar" + std::to_string(i) + "Purchased"), 0);
    EXPECT_EQ(h.coins->text(), "0");
    EXPECT_TRUE(h.engine->system<AudioSystem>().paused());  // no "IsSoundOn": 0 at this read
    EXPECT_EQ(SoundManager::Instance->BgSource->clip, &h.menuMusic);
    EXPECT_EQ(h.ads.calls(), (std::vector<std::string>{"hideAllBanners", "showAdaptiveBanner Top 728"}));
    h.engine->runFrame(0.02f);
    EXPECT_FALSE(h.reward->interactable());
  }
  // Each screen's class-level instance is declared; nothing sets it.
  EXPECT_FALSE(VehicleSelection::instance);
  EXPECT_FALSE(vechicalSelection2::instance);
  EXPECT_FALSE(vechicalSelection3::instance);
}

TEST(VehicleShowroom, StoredVehicleAndOwnership) {
  struct Case {
    int carIndex;
    int purchased1;  // IsCar1Purchased
    int shown;
    const char* status;
  };
  // Only a stored 1 counts as owned: 2 reads as Locked. Valid indices run from 0 to 3, so 4, -3
  // and 1000000 all fall back to vehicle 0.
  const Case cases[] = {{1, 1, 1, "Status : OWNED"},        {1, 0, 1, "Status : Locked"},
                        {1, 2, 1, "Status : Locked"},       {0, 0, 0, "Status : FREE"},
                        {kVehicles, 1, 0, "Status : FREE"}, {-3, 1, 0, "Status : FREE"},
                        {1000000, 1, 0, "Status : FREE"}};
  for (const Mode& m : kModes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.scene) + " CarIndex " + std::to_string(c.carIndex));
      Showroom h(m);
      h.store.setInt("CarIndex", c.carIndex);
      // Even with its key at 1, vehicle 0 is expected to read FREE and not OWNED.
      h.store.setInt("IsCar0Purchased", 1);
      h.store.setInt("IsCar1Purchased", c.purchased1);
      h.openRoom();
      h.expectShowing(c.shown, c.status);
    }
  }
}

TEST(VehicleShowroom, BrowsingWrapsBothWays) {
  for (const Mode& m : kModes) {
    Showroom h(m);
    h.openRoom();
    // Left from vehicle 0 wraps to vehicle 3, and the next right press wraps back to 0.
    h.room->NavLeft();
    h.expectShowing(kVehicles - 1, "Status : Locked");
    EXPECT_EQ(h.clicksQueued(), 1u);
    // Running a frame empties the click queue, so the next count covers one press only.
    h.engine->runFrame(0.02f);
    h.room->NavRight();
    h.expectShowing(0, "Status : FREE");
    EXPECT_EQ(h.clicksQueued(), 1u);  // one click per press
    h.engine->runFrame(0.02f);
    h.room->NavRight();
    h.expectShowing(1, "Status : Locked");
    EXPECT_EQ(h.clicksQueued(), 1u);
  }
}

TEST(VehicleShowroom, BuyChecksTheBalance) {
  struct Case {
    int32_t coins;
    bool confirmation;
  };
  for (const Mode& m : kModes) {
    // 300 is the exact price and must be enough, while 299 is one short. A negative balance takes
    // the refusal path too.
    for (Case c : {Case{300, true}, Case{299, false}, Case{5000, true}, Case{-10, false}}) {
      Showroom h(m);
      h.store.setInt("TotalCoins", c.coins);
      h.openRoom();
      h.room->NavRight();  // vehicle 1, 300 coins
      h.room->OnButtonClick("Buy");
      EXPECT_EQ(h.buyMenu->activeSelf(), c.confirmation) << c.coins;
      EXPECT_EQ(h.poor->activeSelf(), !c.confirmation) << c.coins;
      // Pressing "Buy" only opens a popup; the balance must not move before "ProceedTransaction".
      EXPECT_EQ(h.key("TotalCoins"), c.coins);
      h.room->OnButtonClick(c.confirmation ? "DontBuy" : "InSuffOk");
      EXPECT_FALSE(h.buyMenu->activeSelf());
      EXPECT_FALSE(h.poor->activeSelf());
    }
  }
}

TEST(VehicleShowroom, PurchaseChargesOnceAndOwnsInEveryMode) {
  Showroom h(kModes[0]);
  h.store.setInt("TotalCoins", 1000);
  h.openRoom();
  h.room->NavRight();
  h.room->OnButtonClick("Buy");
  h.room->OnButtonClick("ProceedTransaction");
  // 1000 - 300 = 700.
  EXPECT_EQ(h.key("TotalCoins"), 700);
  EXPECT_EQ(h.coins->text(), "700");
  EXPECT_EQ(h.key("IsCar1Purchased"), 1);
  EXPECT_FALSE(h.buyMenu->activeSelf());
  h.expectShowing(1, "Status : OWNED");
  // A second confirmation without a new "Buy" charges nothing.
  h.room->OnButtonClick("ProceedTransaction");
  EXPECT_EQ(h.key("TotalCoins"), 700);

  // The ownership key is shared, so a purchase in one mode counts in the others. The braces copy
  // both rows into an array that lives as long as the loop, which keeps the reference held by
  // Showroom valid.
  for (const Mode& other : {kModes[1], kModes[2]}) {
    Showroom o(other);
    o.store.setInt("IsCar1Purchased", 1);
    o.store.setInt("CarIndex", 1);
    o.openRoom();
    o.expectShowing(1, "Status : OWNED");
  }
}

TEST(VehicleShowroom, ConfirmationNeverDrivesTheBalanceNegative) {
  struct Case {
    const char* what;
    std::function<void(Showroom&)> betweenBuyAndProceed;
  };
  // Each step makes the open confirmation stale: vehicle 2 costs 1000 against 300 coins, 100 coins
  // no longer cover the 300, or "DontBuy" withdraws the request although the balance would still
  // pay for it.
  const Case cases[] = {
      {"browsed to a dearer vehicle", [](Showroom& h) { h.room->NavRight(); }},
      {"balance spent elsewhere", [](Showroom& h) { h.store.setInt("TotalCoins", 100); }},
      {"no Buy at all", [](Showroom& h) { h.room->OnButtonClick("DontBuy"); }},
  };
  for (const Mode& m : kModes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.scene) + ": " + c.what);
      Showroom h(m);
      h.store.setInt("TotalCoins", 300);
      h.openRoom();
      h.room->NavRight();
      h.room->OnButtonClick("Buy");
      c.betweenBuyAndProceed(h);
      // Read after the step in between, since one case changes the balance itself.
      int32_t before = h.key("TotalCoins");
      h.room->OnButtonClick("ProceedTransaction");
      EXPECT_EQ(h.key("TotalCoins"), before);
      EXPECT_GE(h.key("TotalCoins"), 0);
      EXPECT_TRUE(h.poor->activeSelf());
      EXPECT_FALSE(h.buyMenu->activeSelf());
      for (int i = 1; i < kVehicles; ++i) EXPECT_EQ(h.key("IsCar" + std::to_string(i) + "Purchased"), 0);
    }
  }
}

TEST(VehicleShowroom, UnlocksShowAtOnce) {
  for (const Mode& m : kModes) {
    Showroom h(m);
    h.store.setInt("TotalCoins", 5000);
    h.openRoom();
    h.room->NavRight();
    h.room->OnButtonClick("Buy");
    // Unlocks the vehicle on show while its purchase popup is still open. With 5000 coins the
    // balance would allow the charge, so only ownership can stop it.
    h.room->UnlockSingleCar();
    h.expectShowing(1, "Status : OWNED");
    // The confirmation that was open charges nothing for a vehicle now owned.
    h.room->OnButtonClick("ProceedTransaction");
    EXPECT_EQ(h.key("TotalCoins"), 5000);
    // Moves on to vehicle 2, still locked, so that the effect of unlocking everything can be seen
    // on screen.
    h.room->NavRight();
    h.room->UnLockAllCars();
    h.expectShowing(2, "Status : OWNED");
    for (int i = 0; i < kVehicles; ++i) EXPECT_EQ(h.key("IsCar" + std::to_string(i) + "Purchased"), 1);
  }
}

TEST(VehicleShowroom, SelectStoresTheVehicleAndLoadsGameplayOnce) {
  for (const Mode& m : kModes) {
    SCOPED_TRACE(m.scene);
    Showroom h(m);
    h.store.setInt("IsCar2Purchased", 1);
    h.openRoom();
    h.room->NavRight();
    h.room->NavRight();
    // Drops the banner calls made on opening, leaving only those that follow the selection.
    h.ads.clear();
    h.room->OnButtonClick("SelectGP");
    EXPECT_EQ(h.key("CarIndex"), 2);
    h.run(0.2f);
    h.room->OnButtonClick("SelectGP");  // a repeat while loading is ignored
    // Time since the first press is now 0.48 s, and 0.52 s after the next run, so the loading
    // panel must appear at about half a second. Had the repeat at 0.2 s restarted the wait, the
    // panel would come too late.
    h.run(0.28f);
    EXPECT_FALSE(h.loading->activeSelf());
    h.run(0.04f);
    EXPECT_TRUE(h.loading->activeSelf());
    EXPECT_EQ(h.ads.calls(), (std::vector<std::string>{"hideBanner TopLeft", "hideBanner TopRight", "showBanner Top",
                                                       "showRectangleBanner BottomLeft", "showInterstitial"}));
    // Brackets the scene change in the same way: still the showroom at 0.96 s, gameplay by 1.06 s.
    h.run(0.44f);
    EXPECT_EQ(h.scene(), m.scene);
    h.run(0.1f);
    EXPECT_EQ(h.scene(), m.gameplay);
    // Still five calls: the ignored repeat did not start a second sequence.
    EXPECT_EQ(h.ads.calls().size(), 5u);
  }
}

TEST(VehicleShowroom, LockedVehicleCannotBeTakenIntoPlay) {
  Showroom h(kModes[0]);
  h.openRoom();
  h.room->NavRight();
  h.room->OnButtonClick("SelectGP");
  // About twice the time a successful selection needs, so a delayed load would show up as well.
  h.run(2.f);
  EXPECT_EQ(h.scene(), kModes[0].scene);
  // Asks for the key itself, because a refused selection must leave nothing stored.
  EXPECT_FALSE(h.store.hasKey("CarIndex"));
}

TEST(VehicleShowroom, BackAndUnknownNames) {
  for (const Mode& m : kModes) {
    Showroom h(m);
    h.openRoom();
    h.room->OnButtonClick("nothing");
    EXPECT_EQ(h.clicksQueued(), 1u);  // unknown names only click
    h.engine->runFrame(0.02f);
    h.room->OnButtonClick("");
    EXPECT_EQ(h.clicksQueued(), 1u);
    h.expectShowing(0, "Status : FREE");
    h.room->OnButtonClick("BackToLS");
    // Going back takes effect within one frame, without the delay that selecting has.
    h.engine->runFrame(0.02f);
    EXPECT_EQ(h.scene(), m.levels);
  }
}

TEST(VehicleShowroom, ValidateRefusesListsThatDoNotMatchTheVehicles) {
  VehicleSelection room;
  EXPECT_NE(room.validate(), "");
  // Two default entries are enough to pass, with no scene or real vehicles behind them.
  room.Vehicles.resize(2);
  room.NameStr = {"A", "B"};
  room.Speed = {1, 2};
  room.Price = {0, 10};
  EXPECT_EQ(room.validate(), "");
  // One list too short, then one too long: either way the message must name the list at fault.
  room.Price.pop_back();
  EXPECT_NE(room.validate().find("Price"), std::string::npos);
  // Restores the prices so that Speed is the only mismatch left.
  room.Price = {0, 10};
  room.Speed.push_back(3);
  EXPECT_NE(room.validate().find("Speed"), std::string::npos);
}

}  // namespace
}  // namespace bl::test
