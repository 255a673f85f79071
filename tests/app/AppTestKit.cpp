/*
 * Lays out a temp content folder, builds the game over it and a frame runner over the game, and
 * registers the probe's methods under the operation names that button bindings use.
 */
#include "AppTestKit.h"

namespace bl::test {

BL_REGISTER_CLASS(ScriptProbe, [](auto& c) {
  c.op("OnButtonClick", &ScriptProbe::OnButtonClick);
  c.op("Choose", &ScriptProbe::Choose);
  c.op("Quit", &ScriptProbe::Quit);
  c.op("GoTo", &ScriptProbe::GoTo);
});

AppTestKit::AppTestKit(Files list, int fps) {
  std::map<std::string, std::string> files(list);
  if (!files.count("build.json")) files["build.json"] = R"({"scenes": ["Empty"]})";
  for (const auto& [path, text] : files) writeFile(root / ("content/" + path), text);
  GameApp::Options options;
  options.dataDir = root / "data";
  options.contentDir = root / "content";
  app = std::make_unique<GameApp>(options);
  runner = std::make_unique<HeadlessRunner>(*app, fps);
}

AppTestKit::~AppTestKit() {
  // The runner was built on *app, so it goes first.
  runner.reset();
  app.reset();
}

}  // namespace bl::test
