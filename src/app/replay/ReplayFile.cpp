/*
 * Turns a recording into lines of text and back. write() puts out the header, the events and
 * frames, then the outcome if there is one; Parser reads the same three parts in that order, each
 * stage starting at the line where the one before stopped. Floats travel as the hex digits of
 * their bits, so nothing is lost in rounding, and names are escaped so that a space can only
 * separate fields. save() and parse() apply the same limit on frames for the written size, so a
 * saved file is not refused for its length later.
 */
#include "app/replay/ReplayFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

#include "platform/PlainFile.h"

namespace bl {

namespace {

// More than five years of play at 60 fps: a bound on a damaged count while
// the file is read (the real bound, by the file's size, comes after).
constexpr uint64_t kMaxFrames = 10'000'000'000;

// The web build's library has no std::bit_cast.
uint32_t bitsOf(float v) {
  uint32_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  return u;
}
float floatOf(uint32_t u) {
  float v = 0.f;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

std::string bits(float v) {
  char buffer[16];
  // Eight hex digits with leading zeros kept, because parseFloat() insists on that width: 1.0
  // becomes 3f800000 and 0.0 becomes 00000000.
  std::snprintf(buffer, sizeof buffer, "%08x", static_cast<unsigned>(bitsOf(v)));
  return buffer;
}

// Splits on single spaces; the fields of a record never hold one (names are
// escaped).
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  // The <= lets the loop run once more at the end of the line: "a " gives "a" and an empty field,
  // and an empty line gives one empty field. So callers may read field 0 without testing the size.
  while (start <= line.size()) {
    size_t space = line.find(' ', start);
    if (space == std::string_view::npos) space = line.size();
    out.push_back(line.substr(start, space - start));
    start = space + 1;
  }
  return out;
}

bool parseFloat(std::string_view text, float& out) {
  if (text.size() != 8) return false;
  uint32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = floatOf(v);
  return true;
}

template <class T>
bool parseInt(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole field must be the number: 12x, a leading blank and a plus sign are refused, as is a
  // value that does not fit T.
  return ec == std::errc() && end == text.data() + text.size();
}

// The store's keys, one record each.
void writeKeys(std::ostream& out, const char* record, const std::map<std::string, int32_t>& keys) {
  for (const auto& [name, value] : keys) out << record << ' ' << ReplayFile::escape(name) << ' ' << value << '\n';
}

// Reads one recording front to back in a single pass. It keeps only a view of the text and
// references to the results, so all three must outlive it. After a failure the replay may be
// partly filled and only the error is of use.
class Parser {
 public:
  Parser(std::string_view text, Replay& replay, std::string& error) : text_(text), replay_(replay), error_(error) {}

  bool run() {
    replay_ = Replay{};
    std::string_view line;
    if (!next(line)) return fail("empty file: not a replay");
    auto head = fields(line);
    if (head.size() != 2 || head[0] != ReplayFile::kMagic)
      return fail("not a replay file (no '" + std::string(ReplayFile::kMagic) + " VERSION' line)");
    int version = 0;
    if (!parseInt(head[1], version)) return fail("unreadable version '" + std::string(head[1]) + "'");
    if (version != Replay::kVersion)
      return fail("replay file version " + std::to_string(version) + " is not supported: this build plays version " +
                  std::to_string(Replay::kVersion) + " only; record it again with this build");
    if (!header()) return false;
    if (!frames()) return false;
    return outcome();
  }

 private:
  bool next(std::string_view& line) {
    // Text of two lines that ends in a newline gives two lines, not a third empty one; empty lines
    // in between are handed out as they are.
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++lineNo_;
    return true;
  }
  bool fail(const std::string& why) {
    // No line number is given while none has been read, as for an empty file. The false result
    // lets callers report and leave in one statement.
    error_ = lineNo_ > 0 ? "line " + std::to_string(lineNo_) + ": " + why : why;
    return false;
  }
  bool key(const std::vector<std::string_view>& f, std::map<std::string, int32_t>& into) {
    std::string name;
    int32_t value = 0;
    if (f.size() != 3 || !ReplayFile::unescape(f[1], name) || name.empty() || !parseInt(f[2], value))
      return fail("a key record is '" + std::string(f[0]) + " NAME VALUE' with a 32-bit whole number");
    // emplace does not overwrite, so a second record for a name is caught here instead of
    // replacing the first value.
    if (!into.emplace(name, value).second) return fail("key '" + name + "' given twice");
    return true;
  }

  bool header() {
    bool seed = false, scene = false;
    std::string_view line;
    // Header records may come in any order; each is told by its first field, and 'begin' ends the
    // header.
    while (next(line)) {
      auto f = fields(line);
      if (f[0] == "seed") {
        if (f.size() != 2 || !parseInt(f[1], replay_.seed)) return fail("seed takes a whole number 0..4294967295");
        seed = true;
      } else if (f[0] == "scene") {
        if (f.size() != 2 || !ReplayFile::unescape(f[1], replay_.scene) || replay_.scene.empty())
          return fail("scene takes a scene name");
        scene = true;
      } else if (f[0] == "key") {
        if (!key(f, replay_.store)) return false;
      } else if (f[0] == "kitkey") {
        if (!key(f, replay_.kitStore)) return false;
      } else if (f[0] == "begin" && f.size() == 1) {
        if (!seed || !scene) return fail("the header needs a seed and a scene before 'begin'");
        return true;
      } else {
        return fail("unknown header record '" + std::string(f[0]) + "'");
      }
    }
    return fail("the file ends before 'begin'");
  }

  bool frame(const std::vector<std::string_view>& f, ReplayFrame& out) {
    const char* usage = "a frame is 'f DT WX WY PX PY FLAGS THROTTLE BRAKE STEER HANDBRAKE TILT N' and N touches";
    // 13 is the record letter, eleven values and the touch count; that count is field 12, and each
    // touch adds four fields. Two touches make 21 fields, the second one starting at field 17.
    if (f.size() < 13) return fail(usage);
    float* floats[] = {&out.seconds, &out.window.x, &out.window.y, &out.pointer.x, &out.pointer.y};
    for (int i = 0; i < 5; ++i)
      if (!parseFloat(f[1 + i], *floats[i])) return fail(usage);
    unsigned flags = 0;
    // 7 is kHeld, kDown and kUp together, 1 + 2 + 4.
    if (!parseInt(f[6], flags) || flags > 7) return fail("pointer flags are 0..7");
    out.pointerFlags = static_cast<uint8_t>(flags);
    float* rest[] = {&out.driving.throttle, &out.driving.brake, &out.driving.steer, &out.driving.handbrake, &out.tilt};
    for (int i = 0; i < 5; ++i)
      if (!parseFloat(f[7 + i], *rest[i])) return fail(usage);
    // The game clamps what it reads, but a duration must be a real one: a
    // NaN or a negative frame would stall or rewind the clock.
    if (!(out.seconds >= 0.f && out.seconds <= 10.f)) return fail("a frame lasts 0 to 10 seconds");
    // Written as "not inside the range", so a NaN, which fails these comparisons, is refused as
    // well.
    if (!(out.window.x >= 1.f && out.window.x <= 65536.f && out.window.y >= 1.f && out.window.y <= 65536.f))
      return fail("a window is 1 to 65536 pixels each way");
    if (!std::isfinite(out.pointer.x) || !std::isfinite(out.pointer.y) || !std::isfinite(out.tilt))
      return fail("the pointer and the tilt are finite numbers");
    for (float v : {out.driving.throttle, out.driving.brake, out.driving.steer, out.driving.handbrake})
      if (!(v >= -1.f && v <= 1.f)) return fail("driving input is -1 to 1");
    size_t n = 0;
    // Bounded before it is used: the size test and resize() below then work with at most
    // kMaxTouches, whatever the file says.
    if (!parseInt(f[12], n) || n > ReplayFile::kMaxTouches)
      return fail("a frame holds 0 to " + std::to_string(ReplayFile::kMaxTouches) + " touches");
    if (f.size() != 13 + 4 * n) return fail(usage);
    out.touches.resize(n);
    for (size_t i = 0; i < n; ++i) {
      Touch& t = out.touches[i];
      int phase = 0;
      if (!parseInt(f[13 + 4 * i], t.id) || !parseFloat(f[14 + 4 * i], t.position.x) ||
          !parseFloat(f[15 + 4 * i], t.position.y) || !std::isfinite(t.position.x) || !std::isfinite(t.position.y) ||
          !parseInt(f[16 + 4 * i], phase) || phase < 0 || phase > 3)
        return fail("a touch is 'ID X Y PHASE' with PHASE 0..3");
      t.phase = static_cast<Touch::Phase>(phase);
    }
    return true;
  }

  bool frames() {
    // Events read since the last frame; they wait here until the frame they precede arrives and
    // then move into its step.
    std::vector<ReplayEvent> pending;
    std::string_view line;
    while (next(line)) {
      if (line == "end") {
        // Actions after the last frame: a step that runs no frame.
        if (!pending.empty()) {
          ReplayStep step;
          step.events = std::move(pending);
          step.repeat = 0;
          replay_.steps.push_back(std::move(step));
        }
        return true;
      }
      if (line.size() < 1) return fail("empty line among the frames");
      char kind = line[0];
      if ((kind == 'a' || kind == 'c') && line.size() > 2 && line[1] == ' ') {
        ReplayEvent event;
        event.kind = kind == 'a' ? ReplayEvent::Kind::Action : ReplayEvent::Kind::Click;
        if (!ReplayFile::unescape(line.substr(2), event.text) || event.text.empty())
          return fail("an action or click needs its text");
        pending.push_back(std::move(event));
        continue;
      }
      auto f = fields(line);
      if (f[0] == "f") {
        ReplayStep step;
        if (!frame(f, step.frame)) return false;
        step.events = std::move(pending);
        // A moved-from vector has no promised content, so it is emptied before new events are
        // collected.
        pending.clear();
        replay_.steps.push_back(std::move(step));
        if (++total_ > kMaxFrames) return fail("more than " + std::to_string(kMaxFrames) + " frames");
      } else if (f[0] == "r") {
        uint64_t n = 0;
        if (f.size() != 2 || !parseInt(f[1], n) || n < 1 || n > ReplayFile::kMaxRepeat)
          return fail("r takes a count 1.." + std::to_string(ReplayFile::kMaxRepeat));
        // An event between a frame and its repeat would have no place, as a step holds its events
        // ahead of all its frames.
        if (replay_.steps.empty() || !pending.empty()) return fail("r repeats a frame directly before it");
        // The step already counts its first frame: f followed by r 59 gives repeat 60. Several r
        // lines in a row add up.
        replay_.steps.back().repeat += n;
        total_ += n;
        if (total_ > kMaxFrames) return fail("more than " + std::to_string(kMaxFrames) + " frames");
      } else {
        return fail("unknown frame record '" + std::string(f[0]) + "'");
      }
    }
    return fail("the file ends before 'end': the recording was cut short");
  }

  bool outcome() {
    std::string_view line;
    if (!next(line)) return true;  // a recording without its outcome
    auto f = fields(line);
    ReplayOutcome& o = replay_.outcome;
    if (f[0] != "outcome" || f.size() != 3 || !ReplayFile::unescape(f[1], o.scene) || !parseInt(f[2], o.frames))
      return fail("after 'end' comes 'outcome SCENE FRAMES'");
    bool pose = false;
    while (next(line)) {
      f = fields(line);
      if (f[0] == "okey") {
        if (!key(f, o.store)) return false;
      } else if (f[0] == "pose" && !pose) {
        // The flag sends a second pose record to the unknown-record error and lets 'done' insist
        // on one.
        pose = true;
        if (f.size() == 2 && f[1] == "none") continue;
        float v[7];
        if (f.size() != 8) return fail("pose takes 7 numbers or 'none'");
        for (int i = 0; i < 7; ++i)
          if (!parseFloat(f[1 + i], v[i])) return fail("pose takes 7 numbers or 'none'");
        o.hasVehicle = true;
        o.position = Vec3(v[0], v[1], v[2]);
        // The file holds x, y, z, w, while the constructor takes w first.
        o.rotation = Quat(v[6], v[3], v[4], v[5]);
      } else if (f[0] == "done" && f.size() == 1) {
        if (!pose) return fail("the outcome has no pose");
        // Compares with the frames counted while parsing, so a file that lost or gained frame
        // lines is noticed.
        if (o.frames != total_) return fail("the outcome's frame count differs from the frames recorded");
        // An empty line directly after 'done' is let through; text there is refused.
        if (next(line) && !line.empty()) return fail("text after 'done'");
        replay_.hasOutcome = true;
        return true;
      } else {
        return fail("unknown outcome record '" + std::string(f[0]) + "'");
      }
    }
    return fail("the outcome ends before 'done'");
  }

  std::string_view text_;
  size_t pos_ = 0;
  int lineNo_ = 0;
  uint64_t total_ = 0;  // frames so far
  Replay& replay_;
  std::string& error_;
};

}  // namespace

std::string ReplayFile::escape(std::string_view text) {
  std::string out;
  // Unsigned, so bytes from 0x80 up compare above the space and pass unchanged, which keeps UTF-8
  // names as they are. "Level 1" becomes "Level%201".
  for (unsigned char c : text) {
    if (c <= ' ' || c == '%' || c == 0x7f) {
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, "%%%02X", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool ReplayFile::unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      unsigned v = 0;
      // Two characters must follow the percent sign: for "%2", i + 3 is 3 and the size is 2, so it
      // fails.
      if (i + 3 > text.size()) return false;
      auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, v, 16);
      if (ec != std::errc() || end != text.data() + i + 3) return false;
      out += static_cast<char>(v);
      i += 2;
    } else if (c <= ' ' || c == 0x7f) {
      return false;
    } else {
      out += static_cast<char>(c);
    }
  }
  return true;
}

void ReplayFile::write(std::ostream& out, const Replay& replay) {
  out << kMagic << ' ' << Replay::kVersion << '\n';
  out << "seed " << replay.seed << '\n';
  out << "scene " << escape(replay.scene) << '\n';
  writeKeys(out, "key", replay.store);
  writeKeys(out, "kitkey", replay.kitStore);
  out << "begin\n";
  for (const auto& step : replay.steps) {
    for (const auto& e : step.events)
      out << (e.kind == ReplayEvent::Kind::Action ? "a " : "c ") << escape(e.text) << '\n';
    // Events alone, with no frame line. Such a step keeps its place only at the end of the list,
    // where the parser makes it again; anywhere else its events would be read into the next
    // frame's step.
    if (step.repeat == 0) continue;
    const ReplayFrame& f = step.frame;
    out << "f " << bits(f.seconds) << ' ' << bits(f.window.x) << ' ' << bits(f.window.y) << ' ' << bits(f.pointer.x)
        << ' ' << bits(f.pointer.y) << ' ' << static_cast<unsigned>(f.pointerFlags) << ' ' << bits(f.driving.throttle)
        << ' ' << bits(f.driving.brake) << ' ' << bits(f.driving.steer) << ' ' << bits(f.driving.handbrake) << ' '
        << bits(f.tilt) << ' ' << f.touches.size();
    for (const auto& t : f.touches)
      out << ' ' << t.id << ' ' << bits(t.position.x) << ' ' << bits(t.position.y) << ' ' << static_cast<int>(t.phase);
    out << '\n';
    // Runs longer than a record may hold are split.
    for (uint64_t left = step.repeat - 1; left > 0;) {
      // The f line stands for the first frame, so repeat 60 leaves 59 to write; a remainder of
      // kMaxRepeat + 5 gives one full record and then r 5.
      uint64_t n = left < kMaxRepeat ? left : kMaxRepeat;
      out << "r " << n << '\n';
      left -= n;
    }
  }
  out << "end\n";
  // The file may end here; the parser takes that as a recording without an outcome.
  if (!replay.hasOutcome) return;
  const ReplayOutcome& o = replay.outcome;
  out << "outcome " << escape(o.scene) << ' ' << o.frames << '\n';
  writeKeys(out, "okey", o.store);
  if (o.hasVehicle) {
    out << "pose " << bits(o.position.x) << ' ' << bits(o.position.y) << ' ' << bits(o.position.z) << ' '
        << bits(o.rotation.x) << ' ' << bits(o.rotation.y) << ' ' << bits(o.rotation.z) << ' ' << bits(o.rotation.w)
        << '\n';
  } else {
    out << "pose none\n";
  }
  out << "done\n";
}

std::string ReplayFile::toText(const Replay& replay) {
  std::ostringstream out;
  write(out, replay);
  return out.str();
}

// Grows in a straight line from a fixed base: each further byte allows kFramesPerByte more frames.
uint64_t ReplayFile::frameAllowance(uint64_t bytes) { return kFramesAlwaysAllowed + kFramesPerByte * bytes; }

namespace {

// A run as long as its file allows: a short damaged file must not ask for
// days of frames. Measured on the file as this build writes it, so a file
// and its rewrite get the same answer.
bool withinAllowance(const Replay& replay, uint64_t writtenBytes, std::string& error) {
  const uint64_t frames = replay.frameCount();
  const uint64_t allowed = ReplayFile::frameAllowance(writtenBytes);
  if (frames <= allowed) return true;
  error = "the recording asks for " + std::to_string(frames) + " frames, more than a replay of its size may hold (" +
          std::to_string(allowed) + ")";
  return false;
}

}  // namespace

bool ReplayFile::parse(std::string_view text, Replay& replay, std::string& error) {
  // The second test runs only on text that parsed, since it has to write the whole replay out
  // again to learn its size.
  return Parser(text, replay, error).run() && withinAllowance(replay, toText(replay).size(), error);
}

bool ReplayFile::save(const std::string& path, const Replay& replay, std::string& error) {
  // Built in memory first, because the limit needs the full size before anything is written to the
  // path.
  const std::string text = toText(replay);
  // What the next load would refuse is not written.
  if (!withinAllowance(replay, text.size(), error)) return false;
  return PlainFile::writeAtomically(path, text, error);
}

bool ReplayFile::load(const std::string& path, Replay& replay, std::string& error) {
  using Status = PlainFile::Contents::Status;
  // Read non-blocking: a named pipe or a device in the file's place is
  // refused instead of waited on.
  const PlainFile::Contents file = PlainFile::read(path, kMaxFileBytes);
  switch (file.status) {
    case Status::Read: break;
    case Status::Missing:
    case Status::Unreadable: error = "cannot read " + path + ": " + std::strerror(file.error); return false;
    case Status::NotRegular: error = path + " is not a replay file (a folder, a pipe or a device)"; return false;
    case Status::TooLarge:
      error = path + ": not a replay (larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB)";
      return false;
  }
  if (!parse(file.text, replay, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace bl
