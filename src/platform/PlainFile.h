#pragma once
// Files the game keeps (settings, recordings) and files it is handed (a
// replay, a control script): read whole only when they are regular files of
// a sane size, and written atomically, so a crash or a power cut leaves the
// old file or the new one, never a torn or empty one.
#include <cstdint>
#include <string>
#include <string_view>

namespace bl {

class PlainFile {
 public:
  struct Contents {
    enum class Status {
      Read,        // `text` holds the whole file
      Missing,     // no file (or no folder) by that name
      NotRegular,  // a folder, a named pipe, a device...
      TooLarge,    // more than the caller's limit (`size` bytes, or it grew while read)
      Unreadable,  // opening or reading failed (`error`, an errno value)
    };
    Status status = Status::Missing;
    std::string text;
    uint64_t size = 0;
    int error = 0;
  };

  // Opened non-blocking, so a named pipe in the file's place cannot hang
  // the caller, and never read past `maxBytes`.
  static Contents read(const std::string& path, uint64_t maxBytes);

  // Writes `data` to a temp file of a unique name beside `path`, flushes it
  // to the disk, renames it over `path` and flushes the folder. False with
  // `error` ("cannot write PATH: reason") when any step fails; the temp file
  // is then removed and `path` is as it was.
  static bool writeAtomically(const std::string& path, std::string_view data, std::string& error);
  // A writer killed between making its temp file and the rename leaves the
  // temp file behind: removes those of `path`. Only for the folder's owner
  // (another game's write in progress looks the same).
  static void removeStaleTemps(const std::string& path);

  // "dir/name" -> "dir"; "name" -> "."; "/name" -> "/".
  static std::string folderOf(const std::string& path);
};

}  // namespace bl
