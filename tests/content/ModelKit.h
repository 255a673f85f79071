#pragma once
// Small glTF binaries made in code for the model tests: a two-node model
// ("Body" with a child "Wheel", each showing one quad) whose JSON a test can
// spoil before packing.
#include <functional>
#include <string>

namespace bl::test {

struct ModelKit {
  // The glTF JSON of the two-node model and its binary chunk.
  std::string json;
  std::string bin;

  ModelKit();
  // `json` and `bin` packed as a .glb (header, JSON chunk, BIN chunk).
  std::string glb() const;
  // Replaces the first `from` in `json` by `to`; throws when it is absent.
  ModelKit& edit(const std::string& from, const std::string& to);
};

}  // namespace bl::test
