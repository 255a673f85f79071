#pragma once
// Opens the game's web links in a new browser tab, without handing the game's
// page to the new one (noopener). Only http and https addresses are opened.
#include <string>

#include "platform/System.h"

namespace bl::host::web {

class WebLinkOpener : public LinkOpener {
 public:
  void open(const std::string& url) override;
};

}  // namespace bl::host::web
