#pragma once
// One game at a time on a data folder: an advisory lock (flock) on the file
// "bayline.lock" in the folder, held for as long as the object lives. The
// kernel drops the lock when the process ends, however it ends, so a game
// that was killed never leaves its folder locked. The file holds the
// holder's process id, for the message a second game shows.
#include <string>

namespace bl {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "bayline.lock";

  enum class State {
    Held,         // this process holds the folder
    HeldByOther,  // another process does: leave the folder's files alone
    // No lock file can be made because the folder cannot be written to (or
    // is missing): nothing can be saved there by anyone, so there is
    // nothing to guard; whoever writes finds that out and says so.
    Unwritable,
    Failed,  // the lock could not be taken for another reason (problem())
  };

  explicit DataFolderLock(const std::string& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  State state() const { return state_; }
  // Why the lock is not held, for a log line ("another game (process 4242)
  // is using it"); "" when held or unwritable.
  const std::string& problem() const { return problem_; }

  // Whether some process holds the lock of `folder` right now. The lock
  // file is only opened, never created: a folder without one is not in use.
  static bool inUse(const std::string& folder);

 private:
  int fd_ = -1;
  State state_ = State::Failed;
  std::string problem_;
};

}  // namespace bl
