#pragma once
// A throw-away data folder for a run that must not touch the player's
// progress (a replay, the benchmark, the autopilot): "bayline-TAG-XXXXXX"
// under the temp folder, removed with the object, and removed too when the
// run is stopped by SIGINT, SIGTERM, SIGHUP or SIGPIPE. A run killed
// outright (SIGKILL, a power cut) cannot clean up; the next run of the same
// kind sweeps such leftovers when it makes its own folder.
#include <ctime>
#include <string>

namespace bl {

class ScratchFolder {
 public:
  // A leftover is swept only when it is this old: a folder just made by a
  // run that is still starting is never taken for one.
  static constexpr int kStaleSeconds = 600;

  explicit ScratchFolder(const std::string& tag);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // "" when no folder could be made (why() says why).
  const std::string& path() const { return path_; }
  const std::string& why() const { return why_; }

  // Removes the leftovers of `tag` in `parent`: folders named exactly as
  // this class names them, owned by this user, real folders (not links),
  // not changed for kStaleSeconds before `now`, and whose game lock nobody
  // holds. Returns how many were removed.
  static int sweep(const std::string& parent, const std::string& tag, std::time_t now);
  // The temp folder the scratch folders go in ($TMPDIR, else /tmp).
  static std::string parentFolder();

 private:
  std::string path_;
  std::string why_;
  int slot_ = -1;  // in the table the signal handler empties
};

}  // namespace bl
