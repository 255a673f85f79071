#pragma once
// Rearranges the adverts around a panel: while it is shown an interstitial
// and the top-left and bottom-left rectangle banners; once it is hidden
// (also when its scene unloads) only the top banner.
#include "platform/Behaviour.h"

namespace bl {

class ADS_PANEL : public Behaviour {
 protected:
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace bl
