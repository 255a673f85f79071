#pragma once
// What the game asks of the machine: log lines, opening a web page, quitting,
// the screen sleep time-out.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

// Opens a checked web address. The desktop host spawns xdg-open with an
// argument vector (never a shell); tests record the calls.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void open(const std::string& url) = 0;
};

class RecordingLinkOpener : public LinkOpener {
 public:
  void open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

class System {
 public:
  System() = default;
  ~System();
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  // Log: plain lines, kept in memory for tests (lines()), written to stderr
  // when echo is on, and appended to the log file when one is set. What a
  // line holds may come from outside (a key in a settings file, a scene
  // name from a script): control characters (line breaks excepted) and
  // bytes that are not well-formed UTF-8 are written as \xNN, and a line is
  // cut after kMaxLineBytes.
  void log(std::string_view line);
  const std::vector<std::string>& lines() const { return lines_; }
  void clearLines() { lines_.clear(); }
  void setLogEcho(bool echo) { echo_ = echo; }
  // The log file grows to kMaxLogFileBytes; then it becomes PATH.1 (the one
  // before it is dropped) and a new one starts.
  void setLogFile(std::string path);
  static constexpr size_t kMaxLineBytes = 64 * 1024;
  static constexpr uint64_t kMaxLogFileBytes = 1 << 20;

  // Only http:// and https:// addresses made of letters, digits and the
  // marks an address needs (no spaces, controls, quotes or shell characters,
  // well-formed %XX escapes) are handed to the opener; anything else is
  // refused with a log line. Returns whether the address was opened.
  bool openUrl(std::string_view url);
  static bool isSafeWebAddress(std::string_view url);
  void setLinkOpener(LinkOpener* opener) { opener_ = opener; }

  // Web addresses are settings: named entries ("RateUs", "MoreApps",
  // "Policy", "Stunt", "Stunt_Bike", ...) loaded from content/links.json or
  // the settings folder; openLink opens the one under `name`.
  void setLink(std::string name, std::string url);
  std::string link(std::string_view name) const;  // "" when unknown
  bool openLink(std::string_view name);

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Seconds before the screen may sleep; kNeverSleep keeps it awake.
  static constexpr int kNeverSleep = -1;
  void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }
  int sleepTimeout() const { return sleepTimeout_; }

 private:
  bool openLogFile(bool truncate);
  void writeToLogFile(const std::string& line);

  std::vector<std::string> lines_;
  bool echo_ = false;
  std::string logFile_;
  int logFd_ = -1;
  uint64_t logBytes_ = 0;  // in the file now
  LinkOpener* opener_ = nullptr;
  std::vector<std::pair<std::string, std::string>> links_;
  bool quitRequested_ = false;
  int sleepTimeout_ = 0;
};

}  // namespace bl
