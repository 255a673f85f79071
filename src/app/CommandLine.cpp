/*
 * Declares the options on a CLI11 app, parses the arguments into the public fields and then makes
 * the checks left over. addOptions must run before parse, on the same app: the options write
 * straight into this object's members, so the object has to stay in place until parsing is done.
 * finish runs only after CLI11 has accepted the line, and it can still set fields, namely the
 * window size and headless.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

namespace bl {

void CommandLine::addOptions(CLI::App& app) {
  app.add_flag("--headless", headless, "Run without a window, on the null audio output");
  app.add_option("--script", script, "Control script for the headless runner (- for standard input)");
  app.add_option("--scene", scene, "Start in this scene instead of build index 0");
  dataDirOption_ = app.add_option("--data-dir", dataDir, "Folder of settings.json and bayline.log");
  app.add_option("--content-dir", contentDir, "Folder of the scenes, prefabs and build.json");
  app.add_option("--fps", fps, "Frames per second of game time in the headless runner")->check(CLI::Range(1, 1000));
  // A callback instead of a plain variable, so that an explicit --seed 0 can be told from no seed,
  // which leaves the same 0.
  app.add_option_function<uint32_t>(
      "--seed",
      [this](uint32_t s) {
        seed = s;
        seedGiven = true;
      },
      "Seed of the C library's random numbers");
  app.add_flag("--check-content", checkContent, "Check every scene, prefab and asset file, then exit");
  app.add_flag("--check-layout", checkLayout,
               "Lay every scene and panel out at phone, tablet and desktop sizes; print what does not fit, then exit");
  app.add_flag("--fullscreen", fullscreen, "Desktop: fill the screen");
  app.add_option("--window", window, "Desktop: window size WxH");
  app.add_option("--fps-cap", fpsCap, "Desktop: frames per second at most (0: vsync only)")->check(CLI::Range(0, 1000));
  app.add_option("--antialias", antialias,
                 "Desktop: smooth the 3D edges by multisampling (msaa), by an FXAA pass (fxaa) or not at all (off); "
                 "auto takes msaa on a graphics card and off on a software rasteriser")
      ->check(CLI::IsMember({"auto", "off", "fxaa", "msaa"}))
      ->capture_default_str();
  app.add_option("--screenshot", screenshot, "Desktop: write a PNG after --frames frames and exit");
  app.add_option("--frames", frames, "Run this many frames, then exit (0: until the game quits)")
      ->check(CLI::Range(int64_t{0}, int64_t{1} << 40));
}

int CommandLine::parse(CLI::App& app, int argc, const char* const* argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int status = app.exit(e);  // prints the help, the version or the complaint
    // Help and version also arrive as a ParseError, with status 0; CLI11's various error codes all
    // become the one usage status.
    return status == 0 ? 0 : kUsageError;
  }
  if (std::string problem = finish(); !problem.empty()) {
    std::cerr << problem << '\n';
    return kUsageError;
  }
  return -1;
}

std::string CommandLine::finish() {
  // An empty name would quietly mean the player's own folder.
  if (dataDirOption_ && dataDirOption_->count() > 0 && dataDir.empty())
    return "--data-dir: an empty folder name (leave the option out for the default data folder)";
  if (!window.empty()) {
    int w = 0, h = 0;
    char tail = 0;
    // The %c catches trailing text: 1280x720 fills two items and passes, 1280x720p fills three and
    // 1280 only one, so both are refused.
    if (std::sscanf(window.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384)
      return "--window: expected WIDTHxHEIGHT, each 64 to 16384, e.g. 1280x720";
    windowWidth = w;
    windowHeight = h;
  }
  // A script implies headless; with --check-content the flag stays as it was given.
  if (!script.empty() && !headless && !checkContent) headless = true;
  return {};
}

}  // namespace bl
