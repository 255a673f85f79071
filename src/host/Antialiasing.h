#pragma once
// Smoothing the 3D pass's edges: multisampling (the scene drawn with four
// samples a pixel into a target of its own, resolved onto the screen), FXAA
// (the scene drawn into a texture, then smoothed along its edges by one
// full-screen pass), or neither. "auto" takes multisampling on a graphics
// card, FXAA in the browser and neither on a software rasteriser, where
// either would cost more than the frame can spare. The UI is drawn after,
// straight onto the screen: its shapes smooth their own edges.
#include <memory>
#include <string>
#include <string_view>

#include "host/RenderTarget.h"
#include "host/ShaderProgram.h"

namespace bl::host {

enum class Antialias { Auto, Off, Fxaa, Msaa };
// "auto", "off", "fxaa", "msaa"; false for any other name.
bool antialiasByName(std::string_view name, Antialias& out);
const char* antialiasName(Antialias mode);

class Antialiasing {
 public:
  static constexpr int kSamples = 4;

  Antialiasing() = default;
  ~Antialiasing();
  Antialiasing(const Antialiasing&) = delete;
  Antialiasing& operator=(const Antialiasing&) = delete;

  // Settles "auto" for this context and builds what the mode needs; false
  // with the reason. A context that refuses multisampling falls back to
  // FXAA (said in `note`).
  bool init(Antialias wanted, std::string& error, std::string& note);
  Antialias mode() const { return mode_; }

  // Around the scene: begin() binds the mode's own target (none for Off
  // unless `keep`), end() puts the result into the framebuffer that was
  // bound before. `keep`: the picture is wanted again in later frames, so
  // Off draws it into a target of its own too.
  bool begin(int width, int height, bool keep = false);
  void end();
  // Whether a target of this object still holds the last scene drawn
  // through begin() and end(), at width x height.
  bool holds(int width, int height) const;
  // Puts that held picture into the bound framebuffer again, as end() did.
  void showHeld();

 private:
  // The target the scene is drawn into when it has one: the mode's, else
  // the one kept pictures go to.
  RenderTarget* own() const { return target_ ? target_.get() : kept_.get(); }
  void present(RenderTarget& from);

  Antialias mode_ = Antialias::Off;
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<RenderTarget> kept_;  // Off's own target, made the first time a picture is kept
  bool holding_ = false;
  ShaderProgram fxaa_;
  GLint texel_ = -1;
  GLuint emptyVao_ = 0;
  GLint previous_ = 0;
  bool active_ = false;
};

// Whether the context draws in software (Mesa's llvmpipe, swrast,
// SwiftShader): `auto` turns smoothing off there.
bool softwareRasteriser();

}  // namespace bl::host
