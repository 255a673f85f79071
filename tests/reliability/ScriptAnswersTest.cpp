// The control script answers what the game did: a key the store refused or
// a position the game cannot hold is an error, never "done" with nothing
// done (or a car lost at an infinite position for ever).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/GameProcess.h"
#include "kit/TempFolder.h"

namespace bl::test {
namespace {

TEST(ScriptAnswers, RefusedKeysAndPositionsAnswerError) {
  TempFolder root("answers");
  Launch launch;
  launch.args = {"--data-dir", root / "data"};
  GameProcess game(launch, root / "stderr.txt");
  for (const char* line : {"setkey LevelIndex 0", "load GamePlay", "seconds 0.5", "press OkObj"})
    ASSERT_NE(game.ask(line).rfind("error", 0), 0u) << line << readFile(root / "stderr.txt");
  const std::string refusedKey = "error: the store refused the key (not well-formed text, or longer than 256 bytes)";
  const std::string refusedMove =
      "error: move takes a position X Y Z and a yaw in degrees, each within the float range";
  const struct {
    std::string line;
    std::string answer;
  } cases[] = {
      {std::string("setkey \"a\0b\" 5", 14), refusedKey},
      {"setkey Caf\xff 5", refusedKey},
      {"setkey \"Tab\tKey\" 5", refusedKey},
      {"move Cars/Car0 1e300 0 0 1e300", refusedMove},
      {"move Cars/Car0 0 0 -1e39", refusedMove},
      {"move Cars/Car0 0 0 0 4e38", refusedMove},
      {"setkey Coins 5", "setkey Coins 5"},
      {"move Cars/Car0 0 1 0 90", "moved Cars/Car0"},
  };
  for (const auto& c : cases) EXPECT_EQ(game.ask(c.line), c.answer) << c.line;
  EXPECT_EQ(game.ask("frames 30"), "frames 30");
  const std::string car = game.ask("state Cars/Car0");
  EXPECT_EQ(car.rfind("state Cars/Car0 active=1 pos=", 0), 0u) << car;
  EXPECT_EQ(car.find("nan"), std::string::npos) << car;
  EXPECT_EQ(car.find("inf"), std::string::npos) << car;
  EXPECT_EQ(game.ask("quit"), "quit");
  EXPECT_TRUE(exitedCleanly(game.wait()));
  const std::string saved = readFile(root / "data/settings.json");
  EXPECT_NE(saved.find("\"Coins\":5"), std::string::npos) << saved;
  for (const char* key : {"\"a", "Caf", "Tab"}) EXPECT_EQ(saved.find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace bl::test
