#pragma once
// The game binary's command line. Exit statuses: 0 success, 1 a bad content
// check (or a scene that cannot start), 2 a usage error.
#include <cstdint>
#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace bl {

class CommandLine {
 public:
  static constexpr int kUsageError = 2;

  bool headless = false;
  bool checkContent = false;
  bool checkLayout = false;
  std::string script;  // "-" for standard input
  std::string scene;
  std::string dataDir;
  std::string contentDir;
  int fps = 60;
  uint32_t seed = 0;
  bool seedGiven = false;
  // Passed to the desktop front end.
  bool fullscreen = false;
  std::string window;  // "WxH"
  int windowWidth = 1280;
  int windowHeight = 720;
  int fpsCap = 0;
  std::string antialias = "auto";  // auto, off, fxaa, msaa
  std::string screenshot;
  int64_t frames = 0;

  // Adds the options above to `app`.
  void addOptions(CLI::App& app);
  // Parses the arguments: -1 to go on, else the exit status to leave with
  // (0 after --help or --version, kUsageError on a bad command line; the
  // message is printed).
  int parse(CLI::App& app, int argc, const char* const* argv);

 private:
  // Checks what CLI11 cannot (window size, an empty --data-dir); "" when fine.
  std::string finish();

  CLI::Option* dataDirOption_ = nullptr;
};

}  // namespace bl
