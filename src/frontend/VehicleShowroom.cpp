// Showroom: vehicle 0 is free, others are bought once with coins and then
// owned in every mode; "SelectGP" stores the vehicle on show and loads the
// gameplay scene 1 s later, behind the loading panel and an interstitial.
#include "frontend/VehicleShowroom.h"

#include <algorithm>
#include <string_view>

#include "frontend/MenuCommon.h"
#include "platform/Engine.h"
#include "platform/ui/ButtonTable.h"
#include "progress/CoinsManager.h"
#include "progress/ProgressStore.h"
#include "progress/SoundManager.h"
#include "progress/StoredCar.h"

namespace bl {

namespace {
void show(const Ref<Object>& o, bool on) {
  if (o) o->setActive(on);
}
void setText(const Ref<Text>& t, std::string s) {
  if (t) t->setText(std::move(s));
}
// A list entry of a vehicle; an empty value where a scene built without the
// loader's check left the list short.
template <class T>
T entry(const std::vector<T>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : T{};
}
}  // namespace

std::string VehicleShowroom::validate() const {
  if (Vehicles.empty()) return "Vehicles holds no vehicle";
  auto n = std::to_string(Vehicles.size());
  if (NameStr.size() != Vehicles.size())
    return "NameStr has " + std::to_string(NameStr.size()) + " entries for " + n + " Vehicles";
  if (Speed.size() != Vehicles.size())
    return "Speed has " + std::to_string(Speed.size()) + " entries for " + n + " Vehicles";
  if (Price.size() != Vehicles.size())
    return "Price has " + std::to_string(Price.size()) + " entries for " + n + " Vehicles";
  return {};
}

void VehicleShowroom::start() {
  SoundManager::playMenuMusic(engine());
  engine().time().setTimeScale(1.f);
  ProgressStore store(engine());
  // validate() refuses a showroom without vehicles.
  CarIndex = std::max(storedCarIndex(engine(), classInfo().name, Vehicles.size()), 0);
  showBalance();
  if (StatusTxt) ownedColour_ = StatusTxt->color;
  for (size_t i = 0; i < Vehicles.size(); ++i)
    store.writeIfMissing(ProgressStore::carPurchasedKey(static_cast<int>(i)), 0);
  UpdateVehicleGui();
  MenuCommon::applySoundSwitch(engine(), 0);
  MenuCommon::showTopBanner(engine());
}

void VehicleShowroom::update() {
  if (rewardebtn) rewardebtn->setInteractable(false);
}

void VehicleShowroom::UpdateVehicleGui() {
  engine().log(std::to_string(CarIndex));
  for (const Ref<Object>& v : Vehicles) show(v, false);
  if (!inRange(CarIndex)) return;
  if (Object* v = Vehicles[static_cast<size_t>(CarIndex)].get()) {
    if (DefPos) v->setPosition(DefPos->position());
    v->setActive(true);
  }
  setText(NameTxt, " Name : " + entry(NameStr, CarIndex));
  setText(SpeedTxt, "Speed : " + std::to_string(entry(Speed, CarIndex)));
  setText(PriceTxt, "Price : " + std::to_string(priceOf(CarIndex)));
  bool isOwned = owned(CarIndex);
  show(LockImage, !isOwned);
  show(SelectBtn, isOwned);
  show(BuyBtn, !isOwned);
  setText(StatusTxt, CarIndex == 0 ? "Status : FREE" : isOwned ? "Status : OWNED" : "Status : Locked");
  if (StatusTxt) StatusTxt->color = CarIndex == 0 || isOwned ? ownedColour_ : kLockedColour;
}

void VehicleShowroom::NavRight() {
  int last = static_cast<int>(Vehicles.size()) - 1;
  CarIndex = CarIndex >= last ? 0 : CarIndex + 1;
  UpdateVehicleGui();
  SoundManager::playClick(engine());
}

void VehicleShowroom::NavLeft() {
  int last = static_cast<int>(Vehicles.size()) - 1;
  CarIndex = CarIndex <= 0 ? last : CarIndex - 1;
  UpdateVehicleGui();
  SoundManager::playClick(engine());
}

void VehicleShowroom::OnButtonClick(std::string BtnType) {
  static constexpr ButtonRow<VehicleShowroom> kRows[] = {
      {"Buy", &VehicleShowroom::Buy},           {"DontBuy", &VehicleShowroom::DontBuy},
      {"InSuffOk", &VehicleShowroom::InSuffOk}, {"ProceedTransaction", &VehicleShowroom::ProceedTransaction},
      {"BackToLS", &VehicleShowroom::BackToLS}, {"SelectGP", &VehicleShowroom::SelectGP},
  };
  dispatchButton(*this, kRows, BtnType);
  SoundManager::playClick(engine());
}

void VehicleShowroom::UnLockAllCars() {
  ProgressStore store(engine());
  for (size_t i = 0; i < Vehicles.size(); ++i) store.write(ProgressStore::carPurchasedKey(static_cast<int>(i)), 1);
  // Shown at once, so the vehicle on show no longer offers a purchase.
  UpdateVehicleGui();
}

void VehicleShowroom::UnlockSingleCar() {
  ProgressStore(engine()).write(ProgressStore::carPurchasedKey(CarIndex), 1);
  UpdateVehicleGui();
}

void VehicleShowroom::FreeCoins() {
  // The reward feature is not offered: the reward button stays
  // non-interactable and this operation grants nothing.
}

bool VehicleShowroom::owned(int index) const {
  return index == 0 || ProgressStore(engine()).read(ProgressStore::carPurchasedKey(index), 0) == 1;
}

int32_t VehicleShowroom::priceOf(int index) const { return entry(Price, index); }

void VehicleShowroom::showBalance() {
  setText(TotalCoinsText, std::to_string(ProgressStore(engine()).read(ProgressStore::kTotalCoins, 0)));
}

void VehicleShowroom::Buy() {
  if (ProgressStore(engine()).read(ProgressStore::kTotalCoins, 0) < priceOf(CarIndex)) {
    show(inSufficientCoinsBg, true);
    return;
  }
  checkedForPurchase_ = CarIndex;
  show(BuyMenu, true);
}

void VehicleShowroom::DontBuy() {
  checkedForPurchase_ = -1;
  show(BuyMenu, false);
}

void VehicleShowroom::InSuffOk() { show(inSufficientCoinsBg, false); }

void VehicleShowroom::ProceedTransaction() {
  int checked = checkedForPurchase_;
  checkedForPurchase_ = -1;
  if (owned(CarIndex)) {
    // Unlocked since "Buy" (UnLockAllCars): nothing left to pay for.
    show(BuyMenu, false);
    UpdateVehicleGui();
    return;
  }
  // Coins never go negative through a purchase: the confirmation charges
  // only the vehicle "Buy" checked, and only while the balance covers it.
  int32_t price = priceOf(CarIndex);
  if (checked != CarIndex || ProgressStore(engine()).read(ProgressStore::kTotalCoins, 0) < price) {
    show(BuyMenu, false);
    show(inSufficientCoinsBg, true);
    return;
  }
  if (!CoinsManager::Instance.registered()) {
    engine().log("VehicleSelection: no coin holder has started in this scene; purchase refused");
    show(BuyMenu, false);
    return;
  }
  CoinsManager::Instance.DeductCoins(price);
  showBalance();
  ProgressStore(engine()).write(ProgressStore::carPurchasedKey(CarIndex), 1);
  show(BuyMenu, false);
  UpdateVehicleGui();
}

void VehicleShowroom::BackToLS() { LoadingLS(); }

void VehicleShowroom::SelectGP() {
  // One loading sequence (and one interstitial) however often it is pressed.
  if (loading_) return;
  if (!owned(CarIndex)) return;  // the select button shows on owned vehicles only
  loading_ = true;
  startRoutine(LoadingGP());
  ProgressStore(engine()).write(ProgressStore::kCarIndex, CarIndex);
}

void VehicleShowroom::LoadingLS() { engine().loadScene(mode_.game->levelSelectionScene); }

Routine VehicleShowroom::LoadingGP() {
  co_await WaitSeconds{kLoadingWaitSeconds};
  show(LoadingBg, true);
  AdsService& ads = engine().ads();
  ads.hideBanner(AdPosition::TopLeft);
  ads.hideBanner(AdPosition::TopRight);
  ads.showBanner(AdPosition::Top);
  ads.showRectangleBanner(AdPosition::BottomLeft);
  ads.showInterstitial();
  co_await WaitSeconds{kLoadingWaitSeconds};
  engine().loadScene(mode_.game->gameplayScene);
}

}  // namespace bl
