// A screen's button table: the named row's handler runs once on that
// screen, the first of two rows of one name wins, and a name no row has
// runs nothing and says so.
#include "platform/ui/ButtonTable.h"

#include <gtest/gtest.h>

#include <string>

namespace bl {
namespace {

struct Screen {
  std::string calls;
  void play() { calls += "play "; }
  void back() { calls += "back "; }
  void again() { calls += "again "; }
};

constexpr ButtonRow<Screen> kRows[] = {
    {"Play", &Screen::play},
    {"Back", &Screen::back},
    {"Back", &Screen::again},
};

TEST(ButtonTable, RunsTheHandlerOfTheFirstRowOfThatName) {
  struct Case {
    const char* pressed;
    bool found;
    const char* calls;
  };
  for (const Case& c : {Case{"Play", true, "play "}, Case{"Back", true, "back "}, Case{"back", false, ""},
                        Case{"", false, ""}, Case{"Play ", false, ""}}) {
    Screen screen;
    EXPECT_EQ(dispatchButton(screen, kRows, c.pressed), c.found) << '"' << c.pressed << '"';
    EXPECT_EQ(screen.calls, c.calls) << '"' << c.pressed << '"';
  }
}

TEST(ButtonTable, FindsRowsByExactName) {
  EXPECT_EQ(findButton(kRows, "Back"), &kRows[1]);
  EXPECT_EQ(findButton(kRows, "Quit"), nullptr);
}

}  // namespace
}  // namespace bl
