#include "AppTestKit.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bl::test {

BL_REGISTER_CLASS(ScriptProbe, [](auto& c) {
  c.op("OnButtonClick", &ScriptProbe::OnButtonClick);
  c.op("Choose", &ScriptProbe::Choose);
  c.op("Quit", &ScriptProbe::Quit);
  c.op("GoTo", &ScriptProbe::GoTo);
});

namespace fs = std::filesystem;

AppTestKit::AppTestKit(Files list, int fps) {
  std::map<std::string, std::string> files(list);
  static std::atomic<int> counter{0};
  root = (fs::temp_directory_path() / ("bayline-app-test-" + std::to_string(getpid()) + "-" +
                                       std::to_string(counter++)))
             .string();
  fs::remove_all(root);
  if (!files.count("build.json")) files["build.json"] = R"({"scenes": ["Empty"]})";
  for (const auto& [path, text] : files) {
    fs::path full = fs::path(root) / "content" / path;
    fs::create_directories(full.parent_path());
    std::ofstream(full) << text;
  }
  GameApp::Options options;
  options.dataDir = root + "/data";
  options.contentDir = root + "/content";
  app = std::make_unique<GameApp>(options);
  runner = std::make_unique<HeadlessRunner>(*app, fps);
}

AppTestKit::~AppTestKit() {
  runner.reset();
  app.reset();
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace bl::test
