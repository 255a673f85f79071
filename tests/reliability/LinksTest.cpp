// Only plain http and https addresses from the game's settings are ever
// opened, and on the desktop through an argument vector that no shell sees:
// hostile addresses open nothing and are reported on one printable line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ControlScript.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "kit/GameProcess.h"
#include "platform/Engine.h"
#include "platform/System.h"
#ifdef BAYLINE_HAS_DESKTOP
#include "host/XdgLinkOpener.h"
#endif

namespace bl::test {
namespace {

struct Hostile {
  const char* what;
  std::string url;
};

const std::vector<Hostile>& hostileAddresses() {
  static const std::vector<Hostile> table = {
      {"command substitution", "https://bayline.example/$(touch /tmp/bayline-owned)"},
      {"backquotes", "https://bayline.example/`id`"},
      {"command list", "https://bayline.example/a;rm -rf ~"},
      {"command list without a space", "https://bayline.example/a;reboot"},
      {"pipe", "https://bayline.example/a|sh"},
      {"redirection", "https://bayline.example/a>/tmp/out"},
      {"subshell", "https://bayline.example/(id)"},
      {"quotes", "https://bayline.example/'\"'"},
      {"second line", "https://bayline.example/\nhttps://evil.example"},
      {"terminal escape", "https://bayline.example/\x1b[31mred"},
      {"nul byte", std::string("https://bayline.example/\0evil", 29)},
      {"file", "file:///etc/passwd"},
      {"file in capitals", "FILE:///etc/shadow"},
      {"javascript", "javascript:alert(document.cookie)"},
      {"javascript behind http words", "javascript://https://bayline.example/%0aalert(1)"},
      {"data", "data:text/html,<script>alert(1)</script>"},
      {"another scheme", "intent://scan/#Intent;scheme=zxing;end"},
      {"option", "-x"},
      {"long option", "--help"},
      {"option and address", "--new-window https://bayline.example"},
      {"leading space", " https://bayline.example"},
      {"no host", "https://"},
      {"broken escape", "https://bayline.example/%zz"},
      {"cut escape", "https://bayline.example/%4"},
      {"very long", "https://bayline.example/" + std::string(5000, 'a')},
      {"megabyte long", "https://bayline.example/" + std::string(1 << 20, 'b')},
      {"empty", ""},
  };
  return table;
}

bool printableLine(const std::string& line) {
  for (unsigned char ch : line)
    if (ch < 0x20 || ch >= 0x7f) return false;
  return line.size() < 1000;
}

TEST(Links, HostileAddressesOpenNothingAndAreReportedOnOnePrintableLine) {
  for (const auto& h : hostileAddresses()) {
    SCOPED_TRACE(h.what);
    System system;
    RecordingLinkOpener opener;
    system.setLinkOpener(&opener);
    system.setLink("RateUs", h.url);
    EXPECT_FALSE(system.openUrl(h.url));
    EXPECT_FALSE(system.openLink("RateUs"));
    EXPECT_TRUE(opener.opened.empty());
    ASSERT_EQ(system.lines().size(), 2u);
    for (const auto& line : system.lines()) EXPECT_TRUE(printableLine(line)) << line.substr(0, 300);
  }
  // Plain addresses with the marks a store page needs still open.
  System system;
  RecordingLinkOpener opener;
  system.setLinkOpener(&opener);
  const std::string plain = "https://bayline.example/store/apps?id=bay.line&hl=en-GB#top~1%2F";
  EXPECT_TRUE(system.openUrl(plain));
  EXPECT_EQ(opener.opened, std::vector<std::string>{plain});
}

// The shipped game with hostile addresses in its content's links file: the
// main menu's link buttons open nothing, the rest of the menu works.
TEST(Links, MainMenuLinkButtonsOpenNothingHostile) {
  TempFolder root("links");
  std::filesystem::copy(shippedContent(), root / "content", std::filesystem::copy_options::recursive);
  std::string links = "{\n";
  const auto& table = hostileAddresses();
  const char* names[] = {"RateUs", "MoreApps", "Policy", "Stunt", "Stunt_Bike"};
  for (size_t i = 0; i < std::size(names); ++i) {
    std::string url = table[i * 5].url;
    // Written as JSON text: escape what JSON needs escaped.
    std::string quoted;
    for (unsigned char ch : url) {
      if (ch == '"' || ch == '\\') quoted += '\\';
      if (ch < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", ch);
        quoted += buf;
      } else {
        quoted += static_cast<char>(ch);
      }
    }
    links += std::string(i ? ",\n" : "") + "  \"" + names[i] + "\": \"" + quoted + "\"";
  }
  links += "\n}\n";
  writeFile(root / "content/links.json", links);

  RecordingLinkOpener opener;
  GameApp::Options options;
  options.dataDir = root / "data";
  options.contentDir = root / "content";
  options.recordingAds = true;
  options.links = &opener;
  GameApp app(options);
  std::string error;
  ASSERT_TRUE(app.start("MainMenu", error)) << error;
  HeadlessRunner runner(app, 60);
  ControlScript script(runner);
  EXPECT_EQ(script.execute("seconds 1"), "seconds 1");
  for (const char* name : {"RateUs", "MoreApps", "Policy", "Stunt", "Stunt_Bike"}) {
    EXPECT_EQ(script.execute(std::string("press ") + name), std::string("pressed ") + name);
    EXPECT_EQ(script.execute("frames 2"), "frames 2");
  }
  EXPECT_TRUE(opener.opened.empty());
  int refused = 0;
  for (const auto& line : app.engine().system().lines()) {
    EXPECT_TRUE(printableLine(line)) << line.substr(0, 300);
    refused += line.find("is not an http or https address") != std::string::npos;
  }
  EXPECT_EQ(refused, 5);
  // The menu still goes on into the game.
  EXPECT_EQ(script.execute("press Play"), "pressed Play");
  EXPECT_EQ(script.execute("seconds 1"), "seconds 1");
  EXPECT_NE(app.engine().activeSceneName(), "MainMenu");
}

#ifdef BAYLINE_HAS_DESKTOP
// The desktop opener with a stand-in xdg-open first on PATH that writes its
// argument count and arguments to a file.
TEST(Links, DesktopOpenerPassesOnlySafeAddressesAsOneArgument) {
  TempFolder root("xdg");
  const std::string record = root / "argv.txt";
  writeFile(
      root / "xdg-open",
      "#!/bin/sh\n{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } >> " + record + "\n");
  ::chmod((root / "xdg-open").c_str(), 0755);
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  ::setenv("PATH", (root.path() + ":" + saved).c_str(), 1);

  host::XdgLinkOpener opener;  // looked up on PATH
  System system;
  system.setLinkOpener(&opener);
  for (const auto& h : hostileAddresses()) EXPECT_FALSE(system.openUrl(h.url)) << h.what;
  EXPECT_EQ(opener.lastChild(), 0) << "nothing was started";
  EXPECT_FALSE(fileExists(record));
  EXPECT_FALSE(fileExists("/tmp/bayline-owned"));

  const std::string plain = "https://bayline.example/store/apps?id=bay.line&hl=en-GB";
  EXPECT_TRUE(system.openUrl(plain));
  ASSERT_EQ(opener.lastError(), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(opener.lastChild(), &status, 0), opener.lastChild());
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(readFile(record), "1\n[" + plain + "]\n");
}
#endif

}  // namespace
}  // namespace bl::test
