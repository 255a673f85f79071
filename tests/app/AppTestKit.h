#pragma once
// A game wired as the binary wires it (GameApp), over a content folder and a
// data folder in a temp folder of its own, removed with the kit.
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "kit/TempFolder.h"
#include "platform/Behaviour.h"

namespace bl::test {

// Records the operations buttons call on it.
class ScriptProbe : public Behaviour {
 public:
  std::vector<std::string> calls;
  void OnButtonClick(std::string name) { calls.push_back("OnButtonClick " + name); }
  void Choose(int level) { calls.push_back("Choose " + std::to_string(level)); }
  void Quit() { engine().system().quit(); }
  void GoTo(std::string scene) { engine().loadScene(scene); }
};

class AppTestKit {
 public:
  // `files`: content-relative path -> text; build.json is added when absent.
  using Files = std::initializer_list<std::pair<const std::string, std::string>>;
  explicit AppTestKit(Files files, int fps = 60);
  ~AppTestKit();

  TempFolder root{"app-test"};  // holds content/ and data/
  std::unique_ptr<GameApp> app;
  std::unique_ptr<HeadlessRunner> runner;
};

}  // namespace bl::test
