#pragma once
// The vehicle showroom of a game mode: one vehicle on the display spot at a
// time with its name, speed, price and ownership, browsing with wrap-around,
// buying with coins through the coin holder, and taking an owned vehicle
// into the mode's gameplay scene after a short loading sequence with adverts.
//
// One implementation for the three modes: VehicleSelection (mode 1),
// vechicalSelection2 and vechicalSelection3 share every field name and step
// and differ only in their game mode (and the idle reward operation).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/GameModes.h"

namespace bl {

struct VehicleShowroomMode {
  GameMode* game;     // "BackToLS" loads its level selection, "SelectGP" its gameplay scene
  bool hasFreeCoins;  // modes 2 and 3 offer the (idle) reward operation
};

class VehicleShowroom : public Behaviour {
 public:
  static constexpr float kLoadingWaitSeconds = 0.5f;  // scaled, before and after the loading panel

  std::vector<Ref<Object>> Vehicles;  // element i is vehicle number i
  Ref<Object> DefPos;                 // display spot
  std::vector<std::string> NameStr;   // one per vehicle
  std::vector<int32_t> Speed;         // displayed speed, one per vehicle
  std::vector<int32_t> Price;         // coins, one per vehicle
  Ref<Text> NameTxt;
  Ref<Text> SpeedTxt;
  Ref<Text> PriceTxt;
  Ref<Text> StatusTxt;
  Ref<Text> TotalCoinsText;
  Ref<Object> LockImage;
  Ref<Object> SelectBtn;            // passes "SelectGP"
  Ref<Object> BuyBtn;               // passes "Buy"
  Ref<Object> BuyMenu;              // "ProceedTransaction" / "DontBuy"
  Ref<Object> inSufficientCoinsBg;  // "InSuffOk"
  Ref<Object> LoadingBg;
  Ref<Object> AdverPanel;  // laid out by the scene; no step uses it
  Ref<Button> rewardebtn;  // kept non-interactable: no reward on these screens

  // Every vehicle needs a name, speed and price entry.
  std::string validate() const override;

  void start() override;
  void update() override;

  void UpdateVehicleGui();
  void NavRight();
  void NavLeft();
  void OnButtonClick(std::string BtnType);
  void UnLockAllCars();
  void UnlockSingleCar();
  void FreeCoins();

  int shownVehicle() const { return CarIndex; }
  bool loading() const { return loading_; }

  template <class C>
  static void describe(ClassBuilder<C>& c, const VehicleShowroomMode& mode);

 protected:
  explicit VehicleShowroom(const VehicleShowroomMode& mode) : mode_(mode) {}

 private:
  bool owned(int index) const;
  bool inRange(int index) const { return index >= 0 && index < static_cast<int>(Vehicles.size()); }
  int32_t priceOf(int index) const;
  void showBalance();
  void Buy();
  void DontBuy();
  void InSuffOk();
  void ProceedTransaction();
  void BackToLS();
  void SelectGP();
  void LoadingLS();
  Routine LoadingGP();

  const VehicleShowroomMode& mode_;
  int CarIndex = 0;  // the vehicle on display
  // The vehicle that "Buy" found affordable; -1 while no purchase is open.
  int checkedForPurchase_ = -1;
  bool loading_ = false;  // the loading sequence into the gameplay scene runs
};

template <class C>
void VehicleShowroom::describe(ClassBuilder<C>& c, const VehicleShowroomMode& mode) {
  using S = VehicleShowroom;
  using Objects = std::vector<Ref<Object>>;
  c.field("Vehicles", static_cast<Objects C::*>(&S::Vehicles));
  c.field("DefPos", static_cast<Ref<Object> C::*>(&S::DefPos)).required();
  c.field("NameStr", static_cast<std::vector<std::string> C::*>(&S::NameStr));
  c.field("Speed", static_cast<std::vector<int32_t> C::*>(&S::Speed));
  c.field("Price", static_cast<std::vector<int32_t> C::*>(&S::Price));
  c.field("NameTxt", static_cast<Ref<Text> C::*>(&S::NameTxt)).required();
  c.field("SpeedTxt", static_cast<Ref<Text> C::*>(&S::SpeedTxt)).required();
  c.field("PriceTxt", static_cast<Ref<Text> C::*>(&S::PriceTxt)).required();
  c.field("StatusTxt", static_cast<Ref<Text> C::*>(&S::StatusTxt));
  c.field("TotalCoinsText", static_cast<Ref<Text> C::*>(&S::TotalCoinsText)).required();
  c.field("LockImage", static_cast<Ref<Object> C::*>(&S::LockImage)).required();
  c.field("SelectBtn", static_cast<Ref<Object> C::*>(&S::SelectBtn)).required();
  c.field("BuyBtn", static_cast<Ref<Object> C::*>(&S::BuyBtn)).required();
  c.field("BuyMenu", static_cast<Ref<Object> C::*>(&S::BuyMenu)).required();
  c.field("inSufficientCoinsBg", static_cast<Ref<Object> C::*>(&S::inSufficientCoinsBg)).required();
  c.field("LoadingBg", static_cast<Ref<Object> C::*>(&S::LoadingBg)).required();
  c.field("AdverPanel", static_cast<Ref<Object> C::*>(&S::AdverPanel));
  c.field("rewardebtn", static_cast<Ref<Button> C::*>(&S::rewardebtn));
  c.op("UpdateVehicleGui", &S::UpdateVehicleGui);
  c.op("NavRight", &S::NavRight);
  c.op("NavLeft", &S::NavLeft);
  c.op("OnButtonClick", &S::OnButtonClick);
  c.op("UnLockAllCars", &S::UnLockAllCars);
  c.op("UnlockSingleCar", &S::UnlockSingleCar);
  if (mode.hasFreeCoins) c.op("FreeCoins", &S::FreeCoins);
}

}  // namespace bl
