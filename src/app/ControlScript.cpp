/*
 * Turns each script line into a call on the running game and one line of answer. execute calls
 * run, which splits the line into words, looks the first one up in the command table, checks the
 * argument count and calls the handler; oneLine then escapes what the answer quotes. Handlers
 * reach the engine through the runner, and the only state that changes here is the quit flag.
 * Failures come back as text beginning with "error: ", also when a handler throws a
 * std::exception, so the caller can go on to the next line.
 */
#include "app/ControlScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <optional>

#include "app/ButtonFinder.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "platform/Engine.h"
#include "platform/PlainFile.h"
#include "platform/SettingsJson.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#ifdef BAYLINE_HAS_DESKTOP
#include "host/Desktop.h"
#endif

namespace bl {

namespace {

// The longest single `frames`/`seconds` run: about 46 hours at 60 fps, so a
// typo cannot hang a test run for ever.
constexpr int64_t kMaxFrames = 10'000'000;
constexpr int kScreenshotWidth = 1280;
constexpr int kScreenshotHeight = 720;

// True only when the whole text is one finite number. strtod also takes inf and nan without
// setting errno, and a nan would slip through the callers' range checks, since every ordered
// comparison with it is false.
bool parseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return *end == '\0' && errno != ERANGE && std::isfinite(out);
}

// Base 10 with nothing after the digits: 12 passes, 12x and 1.5 do not. Except for empty text, out
// is written even on failure, so callers must test the result before using it.
bool parseInteger(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  out = v;
  return *end == '\0' && errno != ERANGE;
}

std::string error(const std::string& reason) { return "error: " + reason; }

// Text inside state's quotes: quotes and backslashes escaped, line breaks as
// \n (any other control character is left to oneLine()).
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

// An answer as one line whatever it quotes of the script or the scene: a
// control character (a carriage return or a NUL a quoted word carried in)
// is written as \r, \n or \xNN, which no reader takes for the line's end.
std::string oneLine(std::string answer) {
  // The cast keeps UTF-8 text whole: where char is signed, a byte such as 0xC3 is negative and
  // would count as below 0x20. A tab passes unchanged.
  auto control = [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7f'; };
  if (std::none_of(answer.begin(), answer.end(), control)) return answer;
  std::string out;
  for (char c : answer) {
    if (!control(c)) out += c;
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
      out += code;
    }
  }
  return out;
}

template <class T>
T* componentOn(const Object& object) {
  return object.getComponent<T>();
}

// Depth first, the object before its children, and inactive objects count too. The type name must
// equal className exactly.
Object* firstHolding(const Object& object, std::string_view className) {
  for (const auto& c : object.components())
    if (c->typeName() == className) return const_cast<Object*>(&object);
  for (const auto& child : object.children())
    if (Object* found = firstHolding(*child, className)) return found;
  return nullptr;
}

}  // namespace

// Null for an unknown name. The table is built once and lives until exit, so the returned pointer
// stays valid; the two counts are the fewest and most arguments, without the command word.
const ControlScript::Command* ControlScript::command(std::string_view name) {
  static const std::map<std::string_view, Command> commands = {
      {"load", {&ControlScript::load, 1, 1, "load SCENE"}},
      {"frames", {&ControlScript::frames, 1, 1, "frames N"}},
      {"seconds", {&ControlScript::seconds, 1, 1, "seconds S"}},
      {"press", {&ControlScript::press, 1, 2, "press TARGET [ARG]"}},
      {"drive", {&ControlScript::drive, 4, 4, "drive THROTTLE BRAKE STEER HANDBRAKE"}},
      {"key", {&ControlScript::key, 1, 1, "key NAME"}},
      {"setkey", {&ControlScript::setkey, 2, 2, "setkey NAME VALUE"}},
      {"state", {&ControlScript::state, 1, 1, "state PATH"}},
      {"find", {&ControlScript::find, 1, 1, "find CLASS"}},
      {"scene", {&ControlScript::scene, 0, 0, "scene"}},
      {"timescale", {&ControlScript::timescale, 0, 0, "timescale"}},
      {"move", {&ControlScript::move, 4, 5, "move PATH X Y Z [YAW]"}},
      {"screenshot", {&ControlScript::screenshot, 1, 2, "screenshot FILE [WIDTHxHEIGHT]"}},
      {"quit", {&ControlScript::quit, 0, 0, "quit"}},
  };
  auto it = commands.find(name);
  return it == commands.end() ? nullptr : &it->second;
}

// Quotes only turn spaces and # into plain text and do not split words: ab"c d"e is the single
// word abc de. On an open quote, words may already hold the earlier words of the line, so use it
// only when the result is true.
bool ControlScript::tokenize(std::string_view line, std::vector<std::string>& words, std::string& err) {
  words.clear();
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"') quoted = false;
      else word += c;
    } else if (c == '"') {
      quoted = true;
      // Set at the quote itself, so that "" yields an empty word instead of none.
      inWord = true;
    } else if (c == '#') {
      // Ends the line even inside a word: load A#b loads A.
      break;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) {
    err = "a quote is not closed";
    return false;
  }
  if (inWord) words.push_back(std::move(word));
  return true;
}

std::string ControlScript::formatNumber(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  std::string s = buffer;
  // 2.000 becomes "2." and then 2; 100.000 keeps its whole zeros because the search stops at the
  // point. -0.0001 prints as -0.000 and ends as 0.
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

bool ControlScript::readFile(const std::string& path, std::string& text, std::string& error) {
  using Status = PlainFile::Contents::Status;
  PlainFile::Contents file = PlainFile::read(path, kMaxFileBytes);
  switch (file.status) {
    case Status::Read: text = std::move(file.text); return true;
    case Status::Missing:
    case Status::Unreadable: error = "cannot read " + path + ": " + std::strerror(file.error); return false;
    case Status::NotRegular:
      error = path + " is not a regular file (a folder, a pipe or a device); --script - reads standard input";
      return false;
    case Status::TooLarge:
      error = path + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB: not a control script";
      return false;
  }
  return false;
}

std::string ControlScript::execute(std::string_view line) { return oneLine(run(line)); }

std::string ControlScript::run(std::string_view line) {
  std::vector<std::string> words;
  std::string err;
  if (!tokenize(line, words, err)) return error(err);
  if (words.empty()) return {};
  const Command* c = command(words.front());
  if (!c) return error("unknown command '" + words.front() + "'");
  Args args(words.begin() + 1, words.end());
  if (args.size() < c->minArgs || args.size() > c->maxArgs) return error(std::string("usage: ") + c->usage);
  // A throwing handler costs only its own command: the exception becomes an error answer that
  // names the command. What the handler did before the throw is not undone.
  try {
    return (this->*(c->handler))(args);
  } catch (const std::exception& e) {
    return error(words.front() + ": " + e.what());
  }
}

Object* ControlScript::objectAt(const std::string& path, std::string& err) const {
  Scene* scene = runner_.engine().activeScene();
  Object* object = scene ? scene->find(path) : nullptr;
  if (!object) err = scene ? "no object '" + path + "'" : "no scene loaded";
  return object;
}

// Takes a scene name or a build index. The name is tried first, so a listed scene called 2 wins
// over index 2; a word that is neither goes to loadSceneNow as it stands, and the reason it gives
// becomes the answer.
std::string ControlScript::load(const Args& a) {
  Engine& engine = runner_.engine();
  std::string name = a[0];
  int64_t index = 0;
  if (engine.buildIndexOf(name) < 0 && parseInteger(name, index)) {
    if (index < 0 || index >= static_cast<int64_t>(engine.buildOrder().size()))
      return error("no scene at build index " + name);
    name = engine.buildOrder()[static_cast<size_t>(index)];
  }
  std::string why;
  if (!engine.loadSceneNow(name, &why)) {
    // The answer is one line; the whole list of faults goes to the log.
    engine.log(why);
    auto cut = why.find('\n');
    return error(cut == std::string::npos ? why : why.substr(0, cut) + " (more in the log)");
  }
  return "scene " + engine.activeSceneName() + " " + std::to_string(engine.activeSceneBuildIndex());
}

std::string ControlScript::frames(const Args& a) {
  int64_t n = 0;
  if (!parseInteger(a[0], n) || n < 0 || n > kMaxFrames)
    return error("frames takes a whole number from 0 to " + std::to_string(kMaxFrames));
  runner_.runFrames(n);
  return "frames " + std::to_string(n);
}

std::string ControlScript::seconds(const Args& a) {
  double s = 0;
  // The limit is on frames, so the longest time depends on the rate: at 60 fps it is 10000000 /
  // 60, shown as 166666 seconds.
  if (!parseNumber(a[0], s) || s < 0 || s * runner_.fps() > static_cast<double>(kMaxFrames))
    return error("seconds takes a number of seconds, 0 or more, up to " + std::to_string(kMaxFrames / runner_.fps()));
  // Rounded to whole frames: at 60 fps, 0.5 s is 30 frames, 0.01 s is 0.6 and asks for one, 0.008
  // s is 0.48 and asks for none.
  runner_.runFrames(std::llround(s * runner_.fps()));
  return "seconds " + formatNumber(s);
}

std::string ControlScript::press(const Args& a) {
  Scene* scene = runner_.engine().activeScene();
  if (!scene) return error("no scene loaded");
  // An absent ARG differs from an empty one when an operation is matched: press OP accepts
  // whatever argument is bound, press OP "" only a binding with no argument or an empty string.
  std::optional<std::string> arg;
  if (a.size() > 1) arg = a[1];
  Button* button = ButtonFinder::find(*scene, a[0], arg);
  if (!button) return error("no active, interactable button '" + a[0] + "'");
  button->click();
  return "pressed " + a[0];
}

std::string ControlScript::drive(const Args& a) {
  // All four numbers are checked before the input is handed over, so a refused line leaves the
  // previously held input as it was.
  double v[4];
  for (int i = 0; i < 4; ++i)
    if (!parseNumber(a[i], v[i]) || v[i] < -1.0 || v[i] > 1.0)
      return error("drive takes four numbers from -1 to 1: throttle brake steer handbrake");
  DrivingInput input;
  input.throttle = static_cast<float>(v[0]);
  input.brake = static_cast<float>(v[1]);
  input.steer = static_cast<float>(v[2]);
  input.handbrake = static_cast<float>(v[3]);
  runner_.holdDriving(input);
  return "drive " + formatNumber(v[0]) + " " + formatNumber(v[1]) + " " + formatNumber(v[2]) + " " + formatNumber(v[3]);
}

std::string ControlScript::key(const Args& a) {
  SettingsStore& store = runner_.engine().settings();
  // Asked first, because the fallback of 0 passed to getInt would look like a stored 0.
  if (!store.hasKey(a[0])) return "key " + a[0] + " absent";
  return "key " + a[0] + " " + std::to_string(store.getInt(a[0], 0));
}

std::string ControlScript::setkey(const Args& a) {
  int64_t v = 0;
  if (!parseInteger(a[1], v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    return error("a key holds a 32-bit whole number");
  if (!runner_.engine().settings().setInt(a[0], static_cast<int32_t>(v)))
    return error("the store refused the key (not well-formed text, or longer than " +
                 std::to_string(SettingsJson::kMaxKeyBytes) + " bytes)");
  return "setkey " + a[0] + " " + std::to_string(v);
}

// Only components on the object itself are reported, so a button whose label sits on a child shows
// no text= part. A part whose component is absent is left out, so a reader should go by the part
// names, not by their positions.
std::string ControlScript::state(const Args& a) {
  std::string err;
  Object* o = objectAt(a[0], err);
  if (!o) return error(err);
  Vec3 p = o->position();
  std::string line = "state " + a[0] + " active=" + (o->activeInHierarchy() ? "1" : "0") + " pos=" + formatNumber(p.x) +
                     "," + formatNumber(p.y) + "," + formatNumber(p.z) + " yaw=" + formatNumber(o->eulerAngles().y);
  if (auto* text = componentOn<Text>(*o)) line += " text=\"" + escaped(text->text()) + "\"";
  if (auto* image = componentOn<Image>(*o)) line += " fill=" + formatNumber(image->fillAmount());
  if (auto* button = componentOn<Button>(*o))
    line += std::string(" interactable=") + (button->interactable() ? "1" : "0");
  return line;
}

std::string ControlScript::find(const Args& a) {
  // Checked before the search, so that a misspelt class is told from one that no object holds.
  if (!Registry::global().find(a[0])) return error("no class '" + a[0] + "'");
  Scene* scene = runner_.engine().activeScene();
  if (!scene) return error("no scene loaded");
  for (const auto& root : scene->roots())
    if (Object* o = firstHolding(*root, a[0])) return "found " + o->path();
  return error("no object holds a '" + a[0] + "'");
}

std::string ControlScript::scene(const Args&) {
  Engine& engine = runner_.engine();
  if (!engine.activeScene()) return error("no scene loaded");
  return "scene " + engine.activeSceneName() + " " + std::to_string(engine.activeSceneBuildIndex());
}

std::string ControlScript::timescale(const Args&) {
  return "timescale " + formatNumber(runner_.engine().time().timeScale());
}

std::string ControlScript::move(const Args& a) {
  std::string err;
  Object* o = objectAt(a[0], err);
  if (!o) return error(err);
  double v[4] = {0, 0, 0, 0};
  // Positions are floats: a larger number would be infinite in the game and
  // the body lost for ever.
  for (size_t i = 1; i < a.size(); ++i)
    if (!parseNumber(a[i], v[i - 1]) || std::fabs(v[i - 1]) > std::numeric_limits<float>::max())
      return error("move takes a position X Y Z and a yaw in degrees, each within the float range");
  // Reached only after every number has parsed, so a refused move leaves the object where it was.
  o->setPosition(Vec3(v[0], v[1], v[2]));
  // Replaces the whole rotation, not just the yaw: pitch and roll become 0. Without YAW this step
  // is skipped and no rotation is set.
  if (a.size() == 5) o->setRotation(quatFromEulerDegrees(Vec3(0.f, static_cast<float>(v[3]), 0.f)));
  // A moved body starts at rest, as if placed there.
  if (auto* body = componentOn<Rigidbody>(*o)) {
    body->setVelocity(Vec3(0.f));
    body->setAngularVelocity(Vec3(0.f));
  }
  return "moved " + a[0];
}

std::string ControlScript::screenshot(const Args& a) {
#ifdef BAYLINE_HAS_DESKTOP
  // Drawn in a hidden window of its own, so it needs a display (X11 or
  // SDL's offscreen driver) but no open game window.
  int width = kScreenshotWidth, height = kScreenshotHeight;
  // Catches text after the height: 390x844 fills two items and passes, 390x844px fills three and
  // is refused. With FILE alone the scan is skipped and the default size stands.
  char tail = 0;
  if (a.size() == 2 && (std::sscanf(a[1].c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width < 64 ||
                        height < 64 || width > 8192 || height > 8192))
    return error("screenshot takes a size WIDTHxHEIGHT, each 64 to 8192, e.g. 390x844");
  if (!host::displayAvailable()) return error("no display to draw a screenshot on");
  std::string why;
  if (!host::renderScreenshot(runner_.engine(), a[0], width, height, why, runner_.app().contentDir()))
    return error(why);
  return "screenshot " + a[0];
#else
  (void)a;
  // The command stays in the table without the desktop part, so a script gets this reason and not
  // "unknown command".
  return error("this build has no renderer");
#endif
}

std::string ControlScript::quit(const Args&) {
  // Only a flag: nothing stops here, and the caller has to ask quitRequested() after the line.
  quit_ = true;
  return "quit";
}

}  // namespace bl
