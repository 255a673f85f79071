/*
 * Compiles the 3D pass's shaders and fixes their bindings once, so that drawing only has to pick a
 * program. The surface shader is one source, turned into variants by the #define lines that the
 * variant number stands for. init() builds a common set early, and surface() builds the others
 * when first asked and remembers the attempt, good or bad.
 */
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
  // A linker may drop a block the program does not read; it then has no index, which is no error.
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(program.id(), block, ScenePrograms::kFrameBinding);
  // glUniform1i writes to the program in use, so use() comes first. GL ignores a location of -1,
  // so a program without one of these samplers needs no special case.
  program.use();
  glUniform1i(program.uniform("uBase"), ScenePrograms::kBaseUnit);
  glUniform1i(program.uniform("uStaticShadow"), ScenePrograms::kStaticShadowUnit);
  glUniform1i(program.uniform("uDynamicShadow"), ScenePrograms::kDynamicShadowUnit);
  glUniform1i(program.uniform("uLightmap"), ScenePrograms::kLightmapUnit);
  return true;
}

}  // namespace

const ScenePrograms::Surface* ScenePrograms::surface(int v) {
  Surface& s = surfaces_[v];
  if (!tried_[v]) {
    // Marked before the attempt, so a refused variant is not compiled again each frame; it goes on
    // returning null.
    tried_[v] = true;
    const char* kinds[] = {"", "#define FLAT\n", "#define UNLIT\n", "#define DISTANT\n"};
    const char* kindNames[] = {"lit", "flat", "unlit", "distant"};
    // Undoes variant(): 13 / 8 = 1 is flat, and 13 has bits 4 and 1 set, so it is a flat, textured
    // batch without a mask.
    std::string defines = kinds[v / 8];
    std::string name = std::string("surface ") + kindNames[v / 8];
    if (v & 4) defines += "#define TEXTURED\n", name += " textured";
    if (v & 2) defines += "#define MASK\n", name += " mask";
    if (v & 1) defines += "#define BATCH\n", name += " batch";
    if (link(s.program, name, withFrame(defines, shaders::kSurfaceVertex),
             withFrame(defines, shaders::kSurfaceFragment), error_)) {
      s.surface = s.program.uniform("uSurface");
      s.emissive = s.program.uniform("uEmissive");
    }
  }
  return s.program.id() ? &s : nullptr;
}

bool ScenePrograms::init(std::string& error) {
  // Every kind, textured, batched and not, now: a driver that refuses the
  // shaders says so at once. Masks compile when a mask is first drawn.
  for (int kind = 0; kind < 4; ++kind)
    for (int v :
         {variant(static_cast<Kind>(kind), true, false, false), variant(static_cast<Kind>(kind), true, false, true)})
      if (!surface(v)) {
        error = error_;
        return false;
      }
  // The depth program alone takes its sources without withFrame(), and the two bakes share one
  // source, told apart by STILL. The first failure ends the chain with its message in error.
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
