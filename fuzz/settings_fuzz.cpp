// The settings file reader never crashes, hangs or reads out of bounds,
// whatever the bytes of settings.json; a file it cannot use is moved aside
// untouched; and whatever it accepts it writes back as a file that reads
// the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/SettingsStore.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string& folder() {
  // Never freed: the exit handler still reads it after static strings go.
  static const std::string* const dir = [] {
    auto* d = new std::string(
        (std::filesystem::temp_directory_path() / ("bayline-settings-fuzz-" + std::to_string(::getpid()))).string());
    std::filesystem::create_directories(*d);
    // Gone when the run ends (libFuzzer leaves through exit()).
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder(), ec);
    });
    return d;
  }();
  return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = folder() + "/settings.json";
  const std::string aside = path + ".corrupt-1";
  std::filesystem::remove(aside);
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << input;
  }
  int lines = 0;
  bl::SettingsStore store(path, [&lines](const std::string&) { ++lines; });
  if (std::filesystem::exists(aside)) {
    // Refused: kept byte for byte, nothing taken from it, said once.
    if (readAll(aside) != input || !store.values().empty() || lines != 1) std::abort();
    return 0;
  }
  // Accepted (perhaps without some values): it must round-trip. The marker
  // changes what the file holds, so the store writes it again (a value set
  // to what it already is leaves the file, and any key it skipped, alone).
  const auto values = store.values();
  const auto held = values.find("FuzzMarker");
  const int32_t marker = held != values.end() && held->second == 1 ? 2 : 1;
  store.setInt("FuzzMarker", marker);
  store.flush();
  bl::SettingsStore again(path, [](const std::string&) { std::abort(); });
  auto expected = values;
  expected["FuzzMarker"] = marker;
  if (again.values() != expected) std::abort();
  return 0;
}
