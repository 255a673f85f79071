// A widget shown while any of the panels that share it is shown.
#include "platform/ui/ShowWithPanel.h"

#include <algorithm>
#include <vector>

#include "platform/Object.h"
#include "platform/Reflect.h"

namespace bl {

namespace {
// The carriers whose panels are shown now, in every engine. A handful at
// most: one per panel on screen.
std::vector<const ShowWithPanel*>& showing() {
  static auto* list = new std::vector<const ShowWithPanel*>;
  return *list;
}
}  // namespace

void ShowWithPanel::onEnabled() {
  showing().push_back(this);
  if (shown) shown->setActive(true);
}

void ShowWithPanel::onDisabled() {
  std::erase(showing(), this);
  if (!shown) return;
  const bool stillWanted = std::any_of(showing().begin(), showing().end(),
                                       [&](const ShowWithPanel* other) { return other->shown.get() == shown.get(); });
  if (!stillWanted) shown->setActive(false);
}

BL_REGISTER_CLASS(ShowWithPanel, [](auto& c) { c.field("shown", &ShowWithPanel::shown).required(); });

}  // namespace bl
