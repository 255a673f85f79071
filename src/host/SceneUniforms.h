#pragma once
// The frame's values every scene program reads (camera, sun, ambient, fog,
// sky, shadow matrices), in one uniform buffer written once a frame.
#include "host/GlCommon.h"
#include "platform/Math.h"

namespace bl::host {

class SceneUniforms {
 public:
  // std140 layout of the Frame block in SceneShaders: only mat4 and vec4.
  struct Block {
    Mat4 viewProjection{1.f};
    Mat4 inverseViewProjection{1.f};
    Mat4 staticLight{1.f};
    Mat4 dynamicLight{1.f};
    Vec4 camera{0.f};
    Vec4 toSun{0.f, 1.f, 0.f, 0.f};
    Vec4 sunColor{0.f};
    Vec4 skyAmbient{0.f};
    Vec4 groundAmbient{0.f};
    Vec4 fogColor{0.f};
    Vec4 fog{0.f};
    Vec4 lightmapRect{0.f, 0.f, 1.f, 1.f};
    Vec4 shadowBias{0.f};
    Vec4 zenith{0.f};
    Vec4 horizon{0.f};
    Vec4 ground{0.f};
    Vec4 sun{1.f, 1.f, 0.f, 0.f};
    Vec4 cameraRight{1.f, 0.f, 0.f, 0.f};
    Vec4 cameraUp{0.f, 1.f, 0.f, 0.f};
  };
  static_assert(sizeof(Block) == 4 * 64 + 15 * 16, "the Frame block is mat4 and vec4 only");

  SceneUniforms() = default;
  ~SceneUniforms();
  SceneUniforms(const SceneUniforms&) = delete;
  SceneUniforms& operator=(const SceneUniforms&) = delete;

  // Uploads `block` and binds the buffer at `binding` for every program.
  void upload(const Block& block, GLuint binding);

 private:
  GLuint buffer_ = 0;
};

}  // namespace bl::host
