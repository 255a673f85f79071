// The game's page: reads what the address asks (?autoplay=1&mode=1&level=0
// starts the in-page autopilot, on settings kept in memory only), waits for
// the stored settings to be read from IndexedDB, then runs the game on the
// browser's frame loop.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/web/WebGame.h"
#include "host/web/WebStorage.h"

namespace {

using bl::host::web::WebGame;
using bl::host::web::WebStorage;

struct Page {
  std::unique_ptr<WebGame> game;
  bool failed = false;
  double lastFrame = 0.0;
  std::string autoplayMode;  // "" unless the address asks for the autopilot
  int autoplayLevel = 0;
  std::string reply;  // the last answer handed to the page's script
};
Page page;

void showProblem(const std::string& text) {
  EM_ASM({ document.getElementById("status").textContent = UTF8ToString($0); }, text.c_str());
}

// The address's query parameter `name`, "" when absent (or over 63 bytes).
std::string queryParam(const char* name) {
  char value[64] = {};
  EM_ASM(
      {
        var v = new URLSearchParams(window.location.search).get(UTF8ToString($0));
        if (v !== null) stringToUTF8(v, $1, $2);
      },
      name, value, sizeof value);
  return value;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (page.game) page.game->setHidden(e->hidden);
  return EM_FALSE;
}

void frame() {
  if (page.failed) return;
  if (!page.game) {
    if (!WebStorage::ready()) return;
    page.game = std::make_unique<WebGame>();
    std::string error;
    if (!page.game->open(error)) {
      page.failed = true;
      page.game->engine().log("cannot start: " + error);
      showProblem("Bayline cannot start: " + error);
      emscripten_cancel_main_loop();
      return;
    }
    EM_ASM({ document.body.classList.add("running"); });
    if (!page.autoplayMode.empty()) page.game->autoplay(page.autoplayMode, page.autoplayLevel);
    page.lastFrame = emscripten_get_now();
    return;
  }
  double now = emscripten_get_now();
  float seconds = static_cast<float>((now - page.lastFrame) / 1000.0);
  page.lastFrame = now;
  page.game->frame(seconds);
}

}  // namespace

extern "C" {
// The page's script and its test ask through these.
EMSCRIPTEN_KEEPALIVE const char* bl_web_state() {
  page.reply = page.game ? page.game->stateJson() : std::string("{\"scene\":\"\"}");
  return page.reply.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* bl_web_button(const char* name) {
  page.reply = page.game && name ? page.game->buttonRect(name) : std::string();
  return page.reply.c_str();
}
EMSCRIPTEN_KEEPALIVE int bl_web_autoplay(const char* mode, int level, int onStoredProgress) {
  return page.game && mode && page.game->autoplay(mode, level, onStoredProgress != 0) ? 1 : 0;
}
}

int main() {
  if (queryParam("autoplay") == "1") {
    page.autoplayMode = queryParam("mode");
    if (page.autoplayMode.empty()) page.autoplayMode = "1";
    page.autoplayLevel = std::atoi(queryParam("level").c_str());
  }
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
  WebStorage::mountAndLoad();
  // 0: the browser's own frame rate (requestAnimationFrame).
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
