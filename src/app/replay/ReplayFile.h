#pragma once
// The replay file: UTF-8 text, one record a line, so a recording can be
// read and diffed. Numbers that must come back to the bit (durations,
// positions, pedals) are written as the 8 hex digits of their float's bits.
//
//   bayline-replay 1          the format version: any other is refused
//   seed N                    the random seed of the run
//   scene NAME                the scene it started in
//   key NAME VALUE            the settings store at the start (one a key)
//   kitkey NAME VALUE         the vehicle kit's store at the start
//   begin
//   a LINE                    a control-script action before the next frame
//   c PATH                    a click queued by the host before the next frame
//   f DT WX WY PX PY FLAGS THROTTLE BRAKE STEER HANDBRAKE TILT N [ID X Y PHASE]*N
//   r N                       the last frame N more times
//   end
//   outcome SCENE FRAMES      how the recorded run ended (optional, with:)
//   okey NAME VALUE           its settings store
//   pose X Y Z QX QY QZ QW    its player vehicle, or "pose none"
//   done
//
// Names and free text are percent-escaped (space, '%', control bytes).
#include <iosfwd>
#include <string>
#include <string_view>

#include "app/replay/Replay.h"

namespace bl {

class ReplayFile {
 public:
  static constexpr const char* kMagic = "bayline-replay";
  // Bounds on what a file may ask for, so a damaged one cannot exhaust
  // memory: frames in one run, touches in one frame, bytes in a file.
  static constexpr uint64_t kMaxRepeat = 100'000'000;
  static constexpr size_t kMaxTouches = 10;
  static constexpr uint64_t kMaxFileBytes = 256ull << 20;
  // Frames a file of `bytes` (as this build writes it) may ask for: ten
  // hours at 60 fps, and a thousand more per byte.
  static constexpr uint64_t kFramesAlwaysAllowed = 10ull * 3600 * 60;
  static constexpr uint64_t kFramesPerByte = 1000;
  static uint64_t frameAllowance(uint64_t bytes);

  static void write(std::ostream& out, const Replay& replay);
  static std::string toText(const Replay& replay);
  // False with a message naming the line and the fault; a file of another
  // version is refused before anything else is read.
  static bool parse(std::string_view text, Replay& replay, std::string& error);

  // Written atomically (PlainFile::writeAtomically): a crash or a power cut
  // leaves the previous recording or the new one, whole.
  static bool save(const std::string& path, const Replay& replay, std::string& error);
  // Refuses anything but a regular file, without waiting on it.
  static bool load(const std::string& path, Replay& replay, std::string& error);

  static std::string escape(std::string_view text);
  static bool unescape(std::string_view text, std::string& out);
};

}  // namespace bl
