#pragma once
// The headless runner's control script: one command a line, '#' starts a
// comment, double quotes keep spaces in one word ("press \"Play now\"").
// Every command answers with exactly one line (a control character it
// quotes back, such as a carriage return inside quotes, reads \r, \n or
// \xNN); a bad command or a missing target answers "error: <reason>" and
// the script goes on.
//
//   load SCENE            -> scene SCENE INDEX      (once the load took effect)
//   frames N / seconds S  -> frames N / seconds S   (game frames at the runner's rate)
//   press TARGET [ARG]    -> pressed TARGET         (see ButtonFinder)
//   drive T B S H         -> drive T B S H          (each -1..1, held until the next drive)
//   key NAME              -> key NAME VALUE | key NAME absent
//   setkey NAME VALUE     -> setkey NAME VALUE
//   state PATH            -> state PATH active=0|1 pos=X,Y,Z yaw=DEG text="..." fill=F interactable=0|1
//   find CLASS            -> found PATH
//   scene                 -> scene NAME INDEX
//   timescale             -> timescale F
//   move PATH X Y Z [YAW] -> moved PATH
//   screenshot FILE [WxH] -> screenshot FILE        (where a renderer exists; 1280x720 unless given)
//   quit                  -> quit
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

class HeadlessRunner;
class Object;

class ControlScript {
 public:
  explicit ControlScript(HeadlessRunner& runner) : runner_(runner) {}

  // The answer to one line, always a single line (control characters it
  // quotes are escaped); "" for a blank or comment line.
  std::string execute(std::string_view line);
  // `quit` was given.
  bool quitRequested() const { return quit_; }

  // Words of a line, quotes removed; false with `error` on an open quote.
  static bool tokenize(std::string_view line, std::vector<std::string>& words, std::string& error);
  // Up to three decimals, trailing zeros dropped: 1.5, 2, -0.125.
  static std::string formatNumber(double value);

  // A script file, read whole. Only a regular file: a folder or a named
  // pipe is refused at once (standard input, "--script -", reads a pipe).
  // False with `error` ("PATH is not a regular file ...").
  static constexpr uint64_t kMaxFileBytes = 64ull << 20;
  static bool readFile(const std::string& path, std::string& text, std::string& error);

 private:
  using Args = std::vector<std::string>;
  using Handler = std::string (ControlScript::*)(const Args&);
  struct Command {
    Handler handler;
    size_t minArgs;
    size_t maxArgs;
    const char* usage;
  };
  static const Command* command(std::string_view name);
  std::string run(std::string_view line);  // execute()'s answer before escaping

  std::string load(const Args& a);
  std::string frames(const Args& a);
  std::string seconds(const Args& a);
  std::string press(const Args& a);
  std::string drive(const Args& a);
  std::string key(const Args& a);
  std::string setkey(const Args& a);
  std::string state(const Args& a);
  std::string find(const Args& a);
  std::string scene(const Args& a);
  std::string timescale(const Args& a);
  std::string move(const Args& a);
  std::string screenshot(const Args& a);
  std::string quit(const Args& a);

  Object* objectAt(const std::string& path, std::string& error) const;

  HeadlessRunner& runner_;
  bool quit_ = false;
};

}  // namespace bl
