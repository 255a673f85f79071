#include "host/ScenePrograms.h"

#include "host/SceneShaders.h"

namespace bl::host {
namespace {

// The block and the helpers in front of a body, after its #define lines.
std::string withFrame(const std::string& defines, const char* body) {
  return defines + shaders::kFrameBlock + shaders::kCommon + body;
}

bool link(ShaderProgram& program, const std::string& name, const std::string& vertex, const std::string& fragment,
          std::string& error) {
  if (!program.build(name, vertex, fragment, error)) return false;
  GLuint block = glGetUniformBlockIndex(program.id(), "Frame");
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(program.id(), block, ScenePrograms::kFrameBinding);
  program.use();
  glUniform1i(program.uniform("uBase"), ScenePrograms::kBaseUnit);
  glUniform1i(program.uniform("uStaticShadow"), ScenePrograms::kStaticShadowUnit);
  glUniform1i(program.uniform("uDynamicShadow"), ScenePrograms::kDynamicShadowUnit);
  glUniform1i(program.uniform("uLightmap"), ScenePrograms::kLightmapUnit);
  return true;
}

}  // namespace

bool ScenePrograms::init(std::string& error) {
  const char* kinds[] = {"", "#define FLAT\n", "#define UNLIT\n"};
  const char* kindNames[] = {"lit", "flat", "unlit"};
  for (int v = 0; v < kVariants; ++v) {
    std::string defines = kinds[v / 4];
    std::string name = std::string("surface ") + kindNames[v / 4];
    if (v & 2) defines += "#define TEXTURED\n", name += " textured";
    if (v & 1) defines += "#define MASK\n", name += " mask";
    Surface& s = surfaces_[v];
    if (!link(s.program, name, withFrame(defines, shaders::kSurfaceVertex), withFrame(defines, shaders::kSurfaceFragment),
              error))
      return false;
    s.uvTransform = s.program.uniform("uUvTransform");
    s.surface = s.program.uniform("uSurface");
    s.emissive = s.program.uniform("uEmissive");
  }
  if (!link(depth_.program, "shadow depth", shaders::kDepthVertex, shaders::kDepthFragment, error) ||
      !link(bakeStill_.program, "light map still", withFrame("#define STILL\n", shaders::kBakeVertex),
            withFrame("#define STILL\n", shaders::kBakeFragment), error) ||
      !link(bakeMoving_.program, "light map moving", withFrame("", shaders::kBakeVertex),
            withFrame("", shaders::kBakeFragment), error) ||
      !link(sky_, "sky", withFrame("", shaders::kSkyVertex), withFrame("", shaders::kSkyFragment), error) ||
      !link(sun_, "sun", withFrame("", shaders::kSunVertex), withFrame("", shaders::kSunFragment), error) ||
      !link(particles_, "particles", withFrame("", shaders::kParticleVertex), withFrame("", shaders::kParticleFragment),
            error))
    return false;
  depth_.light = depth_.program.uniform("uLight");
  for (Bake* bake : {&bakeStill_, &bakeMoving_}) {
    bake->topDown = bake->program.uniform("uTopDown");
    bake->texel = bake->program.uniform("uTexel");
  }
  return true;
}

}  // namespace bl::host
