#include "host/web/WebLinkOpener.h"

#include <emscripten.h>

namespace bl::host::web {

void WebLinkOpener::open(const std::string& url) {
  // System::openUrl checks too; a javascript: or data: address must never
  // reach window.open, whoever calls this.
  if (!System::isSafeWebAddress(url)) return;
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
}

}  // namespace bl::host::web
