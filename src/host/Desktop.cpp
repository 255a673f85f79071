/*
 * Joins an engine to SDL in two ways: an interactive loop that opens, runs and closes a window and
 * yields an exit status, and a capture that draws one scene into a PNG. Failures come back as text
 * from the layer that met them.
 */
#include "host/Desktop.h"

#include <cstdio>
#include <utility>

#include "host/DesktopLoop.h"
#include "host/OffscreenCapture.h"
#include "platform/Engine.h"

namespace bl::host {

bool displayAvailable() {
  std::string error;
  return initVideo(error);
}

int runDesktop(Engine& engine, const DesktopOptions& options, GameFrame game) {
  DesktopLoop loop(engine, options, std::move(game));
  std::string error;
  if (!loop.open(error)) {
    engine.log("desktop: " + error);
    std::fprintf(stderr, "bayline: %s\n", error.c_str());
    return 1;
  }
  int status = loop.run();
  loop.close();
  return status;
}

bool renderScreenshot(Engine& engine, const std::string& path, int width, int height, std::string& error,
                      const std::string& contentDir) {
  // One hidden window serves every screenshot of the run; its log goes to
  // the engine of the latest call.
  static std::unique_ptr<OffscreenCapture> capture;
  static Engine* logTo = nullptr;
  logTo = &engine;
  // capture is set only after open succeeds, so a failed call is retried by the next; after that,
  // contentDir is no longer read.
  if (!capture) {
    auto fresh = std::make_unique<OffscreenCapture>();
    if (!fresh->open(
            contentDir.empty() ? defaultContentRoot() : contentDir,
            [](const std::string& line) {
              if (logTo) logTo->log(line);
            },
            error))
      return false;
    capture = std::move(fresh);
  }
  PixelImage image = capture->draw(engine, width, height, error);
  return !image.empty() && writePng(path, image, error);
}

}  // namespace bl::host
