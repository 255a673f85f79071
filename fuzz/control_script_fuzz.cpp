// The headless runner's control script never crashes the game, whatever its
// lines: each input is a script run on the shipped game (from the main
// menu, with a data folder of its own), and every command answers with
// exactly one line.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ControlScript.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"

namespace {

// Game time one input may ask for: the parser's checks of frames and
// seconds are reached by any number, but running a million frames per input
// would only make the fuzzer slow.
constexpr double kMaxFramesPerLine = 30;
constexpr size_t kMaxLines = 32;

struct Harness {
  Harness() {
    // Scripts write keys, and the store persists them each frame: in memory
    // (/dev/shm) that costs no disk flushes.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    dir = (base / "bayline-script-fuzz-XXXXXX").string();
    if (!::mkdtemp(dir.data())) std::abort();
    bl::GameApp::Options options;
    options.dataDir = dir;
    options.contentDir = std::string(BAYLINE_SOURCE_DIR) + "/content";
    options.recordingAds = true;
    app = std::make_unique<bl::GameApp>(options);
    runner = std::make_unique<bl::HeadlessRunner>(*app, 60);
  }
  ~Harness() {
    runner.reset();
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
  std::unique_ptr<bl::GameApp> app;
  std::unique_ptr<bl::HeadlessRunner> runner;
};

bool tooLong(const std::vector<std::string>& words, int fps) {
  if (words.size() != 2 || (words[0] != "frames" && words[0] != "seconds")) return false;
  char* end = nullptr;
  double n = std::strtod(words[1].c_str(), &end);
  if (words[0] == "seconds") n *= fps;
  return n > kMaxFramesPerLine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<Harness> harness;
  // A pressed "Quit" ends the game for good: the next input gets a new one.
  if (!harness || harness->runner->quitRequested()) harness = std::make_unique<Harness>();
  bl::Engine& engine = harness->app->engine();
  if (!engine.loadSceneNow("MainMenu")) std::abort();
  engine.system().clearLines();

  bl::ControlScript script(*harness->runner);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (size_t n = 0; n < kMaxLines && !rest.empty() && !script.quitRequested(); ++n) {
    const size_t cut = rest.find('\n');
    const std::string_view line = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    std::vector<std::string> words;
    std::string error;
    if (bl::ControlScript::tokenize(line, words, error) && tooLong(words, harness->runner->fps())) continue;
    const std::string answer = script.execute(line);
    // One line per command: a line break inside an answer would put the
    // reader of the answers out of step.
    if (answer.find('\n') != std::string::npos || answer.find('\r') != std::string::npos) std::abort();
    if (answer.empty() && !words.empty()) std::abort();
  }
  return 0;
}
