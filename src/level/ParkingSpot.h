#pragma once
// Completes the level the first physics step the player's car, lined up with
// the bay within 5 degrees, is within the completion distance of its centre.
// One implementation for both game modes: ParkingSpotTrigger (mode 1) and
// parkingspot2 (mode 2) differ only in their field names; both report the
// completion to the level outcome of their scene.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"

namespace bl {

// Per-mode data of a parking spot: the scene field names.
struct ParkingSpotMode {
  const char* minDist;
  const char* fillImg;
  const char* isTriggered;
  const char* comp;
  const char* turnAroundText;
  const char* fillparent;
};

class ParkingSpot : public Behaviour {
 public:
  // Alignment limit, degrees; the body counts as lined up strictly below it.
  static constexpr float kAlignedBelow = 5.f;
  // A car entering more than this many degrees off the bay's heading gets the prompt.
  static constexpr float kBackwardsAbove = 100.f;
  // The indicator and the completion only work nearer than this (world units).
  static constexpr float kIndicatorRange = 5.f;
  static constexpr float kPromptSeconds = 2.f;  // scaled time

  // Scene fields, under their mode-1 names (mode 2 registers them suffixed).
  float MinDist = 0.f;         // completion distance, world units; only < 5 matters
  Ref<Image> FillImg;          // distance indicator
  bool isTriggered = false;    // the player's car is inside the volume
  bool Comp = false;           // completion latch, never cleared
  Ref<Object> TurnAroundText;  // the turn-around prompt
  Ref<Object> Fillparent;      // frame of the indicator, found at start

  // Angle in degrees (0..180) between two forward directions, as the bay
  // measures it: single-precision products, double-precision arc cosine. A
  // zero-length direction counts as aligned (0).
  static float angleBetween(const Vec3& from, const Vec3& to);

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // Registers the fields of a mode's class under that mode's names.
  template <class C>
  static void describe(ClassBuilder<C>& c, const ParkingSpotMode& mode);

 protected:
  explicit ParkingSpot(const ParkingSpotMode& mode) : mode_(mode) {}

 private:
  Routine turn();  // the prompt: shown for 2 s of scaled time

  const ParkingSpotMode& mode_;
};

template <class C>
void ParkingSpot::describe(ClassBuilder<C>& c, const ParkingSpotMode& mode) {
  c.field(mode.minDist, static_cast<float C::*>(&ParkingSpot::MinDist));
  c.field(mode.fillImg, static_cast<Ref<Image> C::*>(&ParkingSpot::FillImg)).required();
  c.field(mode.isTriggered, static_cast<bool C::*>(&ParkingSpot::isTriggered));
  c.field(mode.comp, static_cast<bool C::*>(&ParkingSpot::Comp));
  c.field(mode.turnAroundText, static_cast<Ref<Object> C::*>(&ParkingSpot::TurnAroundText)).required();
  c.field(mode.fillparent, static_cast<Ref<Object> C::*>(&ParkingSpot::Fillparent));
}

}  // namespace bl
