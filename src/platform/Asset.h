#pragma once
// Named shared resources that scenes refer to by name: materials, textures,
// sprites, audio clips, meshes. Each subclass names its kind with a static
// kKind ("material", "texture", "sprite", "clip", "mesh").
#include <string>

namespace bl {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  virtual const char* kind() const = 0;

 private:
  std::string name_;
};

}  // namespace bl
