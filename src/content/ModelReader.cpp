/*
 * Turns the bytes of a binary glTF file into a ModelData, or into one error message.
 * ModelReader::read() lets tinygltf parse the container, then a Reader walks the parsed model:
 * materials with their textures, then meshes, then the node tree. Accessor data goes through
 * view(), which proves that the elements lie inside their buffer before a byte is read. On the
 * way, x is mirrored in positions, normals and node transforms, and colours become sRGB. The first
 * failure sets the error and ends the reading, so a caller never gets half a model.
 */
#include "content/ModelReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>

// The parser only: the game reads the file's bytes itself (no file system
// access from the parser), decodes no image (textures are PNGs the host
// loads) and writes nothing.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

#include "content/ContentFiles.h"

namespace bl {
namespace {

// glTF keeps colours linear; scene files write them as sRGB.
float linearToSrgb(double c) {
  // Clamping first keeps the power's base from being negative and the result within 0..1. The
  // curve is straight near black and a power above it: 0.5 takes the second branch and gives about
  // 0.735.
  c = std::clamp(c, 0.0, 1.0);
  return static_cast<float>(c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055);
}

// "models/cars" + "../../textures/a.png" -> "textures/a.png"; "" when the
// result would leave the content folder or is not a plain relative path.
std::string resolveUri(const std::string& modelPath, const std::string& uri) {
  // A colon marks a scheme or a drive letter, and a leading slash an absolute path; neither can be
  // relative to the model's folder.
  if (uri.empty() || uri.front() == '/' || uri.find(':') != std::string::npos) return {};
  std::vector<std::string> parts;
  // Adds one path's segments to parts, with ".." taking the last one off. The model's path goes
  // first and loses its file name, so the uri is resolved against its folder. For "models/a.glb"
  // and "../../x.png", the first ".." removes "models" and the second finds parts empty, so the
  // uri is refused.
  auto push = [&parts](std::string_view path, bool isFolder) -> bool {
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find('/', start);
      if (end == std::string_view::npos) {
        if (isFolder) break;  // the model's own file name
        end = path.size();
      }
      std::string_view part = path.substr(start, end - start);
      if (part == "..") {
        if (parts.empty()) return false;
        parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.emplace_back(part);
      }
      // After the last segment this is size + 1, which ends the loop; an empty segment, as in
      // "a//b", is skipped above.
      start = end + 1;
    }
    return true;
  };
  if (!push(modelPath, true) || !push(uri, false)) return {};
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  // The joined path still has to meet the rule for content paths, which also settles the case
  // where no segment is left.
  return ContentFiles::isSafeRelativePath(out) ? out : std::string();
}

// The file's right-handed frame into the engine's left-handed one: mirror x.
const Mat4 kMirror = glm::scale(Mat4(1.f), Vec3(-1.f, 1.f, 1.f));

// One pass over one parsed model. It keeps references to the model, the path and the error text,
// so all three must outlive it, and its running totals make it good for a single run().
class Reader {
 public:
  Reader(const tinygltf::Model& g, const std::string& path, std::string& error) : g_(g), path_(path), error_(error) {}

  std::shared_ptr<ModelData> run() {
    auto out = std::make_shared<ModelData>();
    out->path = path_;
    // Meshes must come before nodes, because readNodes() checks mesh numbers against out.meshes.
    // Materials and meshes keep the file's order, so the file's indices can be used unchanged.
    if (!readMaterials(*out) || !readMeshes(*out) || !readNodes(*out)) return nullptr;
    return out;
  }

 private:
  // Returns false so that a check can report and leave in one statement.
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // The bytes of accessor `index`: element `i` starts at base + i * stride.
  struct View {
    // Points into the parsed model's buffer and owns nothing.
    const unsigned char* base = nullptr;
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
  };

  // Resolves accessor, buffer view and buffer in turn, checking each index before using it, and
  // fills `v` only when everything fits. Later reads through the View do no bounds checks of their
  // own, so they rely on this one.
  bool view(int index, const std::string& what, View& v) {
    if (index < 0 || static_cast<size_t>(index) >= g_.accessors.size())
      return fail(what + ": no accessor " + std::to_string(index));
    const tinygltf::Accessor& a = g_.accessors[static_cast<size_t>(index)];
    if (a.sparse.isSparse) return fail(what + ": sparse accessors are not read");
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (componentSize <= 0 || components <= 0) return fail(what + ": unknown accessor type");
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= g_.bufferViews.size())
      return fail(what + ": accessor without data");
    const tinygltf::BufferView& bv = g_.bufferViews[static_cast<size_t>(a.bufferView)];
    if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= g_.buffers.size()) return fail(what + ": no such buffer");
    const auto& data = g_.buffers[static_cast<size_t>(bv.buffer)].data;
    const size_t element = static_cast<size_t>(componentSize) * static_cast<size_t>(components);
    // A stride of zero means the elements are tightly packed.
    const size_t stride = bv.byteStride ? bv.byteStride : element;
    // The comparisons subtract instead of adding, so huge offsets in the file cannot wrap around.
    // Their order matters: byteOffset is known to be within the data before it is subtracted from
    // the size.
    if (stride < element || bv.byteOffset > data.size() || bv.byteLength > data.size() - bv.byteOffset ||
        a.byteOffset > bv.byteLength)
      return fail(what + ": data outside its buffer");
    const size_t room = bv.byteLength - a.byteOffset;
    // The last element needs only its own bytes, not a whole stride. With 60 bytes of room,
    // 12-byte elements and a stride of 24, (60 - 12) / 24 = 2, so three elements pass: they start
    // at 0, 24 and 48, and the last ends at 60.
    if (a.count > 0 && (room < element || (a.count - 1) > (room - element) / stride))
      return fail(what + ": data outside its buffer");
    v = View{data.data() + bv.byteOffset + a.byteOffset, stride, a.count, a.componentType, components, a.normalized};
    return true;
  }

  // Element i's component c as a float (normalized integers to 0..1 or -1..1).
  static float component(const View& v, size_t i, int c) {
    const unsigned char* p = v.base + i * v.stride;
    // The argument's type selects what is read. Copying the bytes avoids an unaligned load, since
    // offsets and strides come from the file.
    auto get = [p, c](auto zero) {
      decltype(zero) x;
      std::memcpy(&x, p + sizeof(x) * static_cast<size_t>(c), sizeof(x));
      return x;
    };
    switch (v.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: return get(0.f);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return v.normalized ? get(uint8_t{}) / 255.f : get(uint8_t{});
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return v.normalized ? get(uint16_t{}) / 65535.f : get(uint16_t{});
      // Signed types have one value more below zero than above: -128 / 127 is slightly under -1,
      // hence the lower limit.
      case TINYGLTF_COMPONENT_TYPE_BYTE: return v.normalized ? std::max(get(int8_t{}) / 127.f, -1.f) : get(int8_t{});
      case TINYGLTF_COMPONENT_TYPE_SHORT:
        return v.normalized ? std::max(get(int16_t{}) / 32767.f, -1.f) : get(int16_t{});
      default: return static_cast<float>(get(uint32_t{}));
    }
  }

  // Element i's first `count` components, as component() gives them; plain
  // floats (what exporters write) copied straight.
  template <int Count>
  static void components(const View& v, size_t i, float* out) {
    // Count must not exceed v.components, or the copy would run into the next element or past the
    // data; floats() has checked this for the callers.
    if (v.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
      std::memcpy(out, v.base + i * v.stride, sizeof(float) * Count);
      return;
    }
    for (int c = 0; c < Count; ++c) out[c] = component(v, i, c);
  }

  // view() for a vertex attribute: it also demands a component count in the given range and
  // exactly one element per vertex, so a loop over the vertices can index each attribute alike.
  bool floats(int index, const std::string& what, int minComponents, int maxComponents, size_t count, View& v) {
    if (!view(index, what, v)) return false;
    if (v.components < minComponents || v.components > maxComponents) return fail(what + ": wrong element type");
    // component() has no case for doubles and would read half of one as an integer.
    if (v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT || v.componentType == TINYGLTF_COMPONENT_TYPE_DOUBLE)
      return fail(what + ": wrong component type");
    if (v.count != count)
      return fail(what + ": " + std::to_string(v.count) + " elements for " + std::to_string(count) + " vertices");
    return true;
  }

  // Checks and converts one primitive into `out`. Sizes are checked against the model's limits
  // before the vectors are resized, so a file cannot force a larger allocation.
  bool readPrimitive(const tinygltf::Primitive& p, const std::string& where, ModelPrimitive& out) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return fail(where + ": only triangles are drawn");
    // -1 stands for no material and is passed on as it is.
    if (p.material < -1 || p.material >= static_cast<int>(g_.materials.size()))
      return fail(where + ": no material " + std::to_string(p.material));
    out.material = p.material;
    auto attribute = [&p](const char* name) {
      auto it = p.attributes.find(name);
      return it == p.attributes.end() ? -1 : it->second;
    };
    const int positionIndex = attribute("POSITION"), normalIndex = attribute("NORMAL");
    if (positionIndex < 0) return fail(where + ": no POSITION");
    if (normalIndex < 0) return fail(where + ": no NORMAL (export with normals)");
    View pos, nor, uv, col;
    // The position accessor sets the vertex count, so it is viewed once to learn n and again
    // through floats(), which checks its types.
    if (!view(positionIndex, where + " POSITION", pos)) return false;
    const size_t n = pos.count;
    // vertices_ never exceeds the limit, because each addition passes this test first; the
    // unsigned subtraction therefore cannot wrap.
    if (n > ModelReader::kMaxVertices - vertices_) return fail(where + ": more vertices than a model may have");
    vertices_ += n;
    if (!floats(positionIndex, where + " POSITION", 3, 3, n, pos) ||
        !floats(normalIndex, where + " NORMAL", 3, 3, n, nor))
      return false;
    const int uvIndex = attribute("TEXCOORD_0"), colourIndex = attribute("COLOR_0");
    if (uvIndex >= 0 && !floats(uvIndex, where + " TEXCOORD_0", 2, 2, n, uv)) return false;
    if (colourIndex >= 0 && !floats(colourIndex, where + " COLOR_0", 3, 4, n, col)) return false;

    out.vertices.resize(n);
    // A face's corners (and most of a part) share one colour: its sRGB is
    // worked out again only when the linear value read differs, bit for bit.
    float linear[3] = {0.f, 0.f, 0.f};
    Vec3 srgb(0.f);
    // Makes the first colour read convert whatever its bits are, even if they equal the zeros in
    // `linear`.
    bool converted = false;
    for (size_t i = 0; i < n; ++i) {
      ModelVertex& v = out.vertices[i];
      float p3[3], n3[3];
      components<3>(pos, i, p3);
      components<3>(nor, i, n3);
      // Negating x here matches the mirroring of the node transforms; changing one without the
      // other would pull the parts of a model apart.
      v.position = Vec3(-p3[0], p3[1], p3[2]);
      Vec3 normal(-n3[0], n3[1], n3[2]);
      if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.position.z))
        return fail(where + ": a position is not a finite number");
      float length = glm::length(normal);
      v.normal = std::isfinite(length) && length > 1e-6f ? normal / length : kUp;
      if (uvIndex >= 0) {
        float t[2];
        components<2>(uv, i, t);
        // glTF counts v from the image's top edge; here it is turned over, so 0.25 becomes 0.75.
        v.uv = Vec2(t[0], 1.f - t[1]);
      }
      if (colourIndex >= 0) {
        float read[3];
        components<3>(col, i, read);
        if (!converted || std::memcmp(read, linear, sizeof read) != 0) {
          srgb = Vec3(linearToSrgb(read[0]), linearToSrgb(read[1]), linearToSrgb(read[2]));
          std::memcpy(linear, read, sizeof read);
          converted = true;
        }
        // Alpha is a plain fraction and gets no sRGB curve. A three-component colour has none and
        // counts as opaque.
        v.color = Vec4(srgb, col.components == 4 ? component(col, i, 3) : 1.f);
      }
    }

    if (p.indices < 0) {
      if (n % 3) return fail(where + ": a vertex count that is not whole triangles");
      out.indices.resize(n);
      // Without an index list, each three vertices in a row form a triangle, so the indices simply
      // count up and later code sees one form only.
      for (size_t i = 0; i < n; ++i) out.indices[i] = static_cast<uint32_t>(i);
    } else {
      View ix;
      // Uses view() rather than floats(): 32-bit integers are allowed here, and the count has
      // nothing to do with the number of vertices.
      if (!view(p.indices, where + " indices", ix)) return false;
      if (ix.components != 1 || (ix.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                 ix.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                 ix.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
        return fail(where + " indices: not unsigned integers");
      if (ix.count % 3) return fail(where + ": an index count that is not whole triangles");
      if (ix.count > ModelReader::kMaxIndices - indices_) return fail(where + ": more indices than a model may have");
      indices_ += ix.count;
      out.indices.resize(ix.count);
      // Every index is widened to 32 bits, whatever its stored size.
      for (size_t i = 0; i < ix.count; ++i) {
        const unsigned char* at = ix.base + i * ix.stride;
        uint32_t value = 0;
        if (ix.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) value = *at;
        else if (ix.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
          uint16_t s;
          std::memcpy(&s, at, 2);
          value = s;
        } else {
          std::memcpy(&value, at, 4);
        }
        // Keeps the rule that a stored index names an existing vertex; with no vertices, even
        // index 0 fails.
        if (value >= n) return fail(where + ": index " + std::to_string(value) + " past the last vertex");
        out.indices[i] = value;
      }
    }
    return true;
  }

  bool readMeshes(ModelData& out) {
    for (size_t m = 0; m < g_.meshes.size(); ++m) {
      const tinygltf::Mesh& mesh = g_.meshes[m];
      // A mesh without primitives still gets its entry, otherwise the mesh numbers in the nodes
      // would shift. The reference holds through the inner loop, as only the inner vector grows
      // there.
      auto& prims = out.meshes.emplace_back();
      for (size_t i = 0; i < mesh.primitives.size(); ++i)
        if (!readPrimitive(mesh.primitives[i], "mesh '" + mesh.name + "' primitive " + std::to_string(i),
                           prims.emplace_back()))
          return false;
    }
    return true;
  }

  // Follows texture to image to file and returns the matching entry of out.textures, or null with
  // the error set. `out` owns the Texture; since it is held by unique_ptr, the returned pointer
  // survives growth of the vector.
  Texture* texture(ModelData& out, int index, const std::string& where) {
    if (index < 0 || static_cast<size_t>(index) >= g_.textures.size()) {
      fail(where + ": no texture " + std::to_string(index));
      return nullptr;
    }
    const int source = g_.textures[static_cast<size_t>(index)].source;
    if (source < 0 || static_cast<size_t>(source) >= g_.images.size()) {
      fail(where + ": texture " + std::to_string(index) + " has no image");
      return nullptr;
    }
    const tinygltf::Image& image = g_.images[static_cast<size_t>(source)];
    if (image.uri.empty()) {
      fail(where + ": image " + std::to_string(source) +
           " is packed in the file; the game reads textures as PNG files under content/ named by uri");
      return nullptr;
    }
    std::string file = resolveUri(path_, image.uri);
    if (file.empty()) {
      fail(where + ": image uri \"" + image.uri + "\" is not a path inside the content folder");
      return nullptr;
    }
    // Compared after resolving, so "a.png" and "./a.png" share one Texture.
    for (auto& t : out.textures)
      if (t->source == file) return t.get();
    auto& t = out.textures.emplace_back(std::make_unique<Texture>());
    t->setName(path_ + "#" + file);
    t->source = file;
    return t.get();
  }

  // Converts the materials in file order, clamping factors to 0..1 and taking the base colour
  // texture as the only one.
  bool readMaterials(ModelData& out) {
    for (size_t i = 0; i < g_.materials.size(); ++i) {
      const tinygltf::Material& gm = g_.materials[i];
      std::string where = "material '" + gm.name + "'";
      auto m = std::make_unique<Material>();
      // An unnamed material is called by its index, as in "models/a.glb#2".
      m->setName(path_ + "#" + (gm.name.empty() ? std::to_string(i) : gm.name));
      // Four numbers: the parser refuses any other length.
      const auto& factor = gm.pbrMetallicRoughness.baseColorFactor;
      m->color = Vec4(linearToSrgb(factor[0]), linearToSrgb(factor[1]), linearToSrgb(factor[2]),
                      static_cast<float>(std::clamp(factor[3], 0.0, 1.0)));
      const auto& base = gm.pbrMetallicRoughness.baseColorTexture;
      if (base.index >= 0) {
        // A vertex keeps just one UV pair, taken from TEXCOORD_0, so another set has nowhere to
        // come from.
        if (base.texCoord != 0) return fail(where + ": a texture on a second UV set");
        m->mainTexture = texture(out, base.index, where);
        if (!m->mainTexture) return false;
      }
      m->unlit = gm.extensions.count("KHR_materials_unlit") > 0;
      m->metallic = static_cast<float>(std::clamp(gm.pbrMetallicRoughness.metallicFactor, 0.0, 1.0));
      m->roughness = static_cast<float>(std::clamp(gm.pbrMetallicRoughness.roughnessFactor, 0.0, 1.0));
      // Three numbers when present: the parser keeps its default otherwise.
      if (gm.emissiveFactor.size() == 3)
        m->emissive = Vec3(linearToSrgb(gm.emissiveFactor[0]), linearToSrgb(gm.emissiveFactor[1]),
                           linearToSrgb(gm.emissiveFactor[2]));
      AlphaMode mode;
      std::string name = gm.alphaMode;
      // The lookup gets the name in lower case, while the message quotes it as written. The
      // unsigned char parameter keeps tolower() from receiving a negative value.
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
      if (!alphaModeByName(name, mode))
        return fail(where + ": alphaMode \"" + gm.alphaMode + "\" is not OPAQUE, MASK or BLEND");
      m->alphaMode = mode;
      m->alphaCutoff = static_cast<float>(std::clamp(gm.alphaCutoff, 0.0, 1.0));
      m->doubleSided = gm.doubleSided;
      out.materials.push_back(std::move(m));
    }
    return true;
  }

  // Builds the node's matrix relative to its parent. A matrix in the file takes precedence;
  // otherwise translation, rotation and scale are combined, and each one left out counts as no
  // change.
  bool nodeTransform(const tinygltf::Node& n, const std::string& where, Mat4& local) {
    auto finite = [](const std::vector<double>& v) {
      return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
    };
    if (!finite(n.matrix) || !finite(n.translation) || !finite(n.rotation) || !finite(n.scale))
      return fail(where + ": a transform that is not finite numbers");
    Mat4 m(1.f);
    if (!n.matrix.empty()) {
      if (n.matrix.size() != 16) return fail(where + ": a matrix needs 16 numbers");
      // The sixteen numbers are stored column by column, as glm indexes them: numbers 12 to 14,
      // the translation, land in m[3][0] to m[3][2].
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
    } else {
      if ((!n.translation.empty() && n.translation.size() != 3) || (!n.rotation.empty() && n.rotation.size() != 4) ||
          (!n.scale.empty() && n.scale.size() != 3))
        return fail(where + ": a translation, rotation or scale of the wrong length");
      Vec3 t = n.translation.empty() ? Vec3(0.f) : Vec3(n.translation[0], n.translation[1], n.translation[2]);
      // glTF writes a quaternion as x, y, z, w, but this constructor takes w first.
      Quat q = n.rotation.empty() ? Quat(1.f, 0.f, 0.f, 0.f)
                                  : Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                         static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
      Vec3 s = n.scale.empty() ? Vec3(1.f) : Vec3(n.scale[0], n.scale[1], n.scale[2]);
      float ql = glm::length(q);
      // mat4_cast expects unit length; a near-zero quaternion would divide by almost nothing and
      // becomes no rotation.
      q = ql > 1e-6f ? q / ql : Quat(1.f, 0.f, 0.f, 0.f);
      // Read from the right: scale, then rotate, then translate.
      m = glm::translate(Mat4(1.f), t) * glm::mat4_cast(q) * glm::scale(Mat4(1.f), s);
    }
    // Mirroring on both sides expresses the same transform in the mirrored frame: a translation of
    // (2, 0, 0) becomes (-2, 0, 0). kMirror undoes itself, so in a product of parent and child the
    // inner pair cancels and the hierarchy still composes.
    local = kMirror * m * kMirror;
    return true;
  }

  bool readNodes(ModelData& out) {
    const size_t count = g_.nodes.size();
    // Sized before the loop, because a child may come later in the list than the parent that
    // writes to it, and so that references to nodes stay valid.
    out.nodes.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const tinygltf::Node& n = g_.nodes[i];
      ModelNode& node = out.nodes[i];
      node.name = n.name;
      std::string where = "node '" + n.name + "'";
      if (!nodeTransform(n, where, node.local)) return false;
      if (n.mesh < -1 || n.mesh >= static_cast<int>(out.meshes.size()))
        return fail(where + ": no mesh " + std::to_string(n.mesh));
      node.mesh = n.mesh;
      for (int child : n.children) {
        if (child < 0 || static_cast<size_t>(child) >= count || child == static_cast<int>(i))
          return fail(where + ": no child node " + std::to_string(child));
        ModelNode& c = out.nodes[static_cast<size_t>(child)];
        // Also catches a child listed twice by the same node.
        if (c.parent >= 0) return fail("node " + std::to_string(child) + " has two parents");
        c.parent = static_cast<int>(i);
        node.children.push_back(child);
      }
    }
    // One parent each leaves only loops to find: walking up from any node
    // must reach a top node within the depth allowed.
    for (size_t i = 0; i < count; ++i) {
      // A top node counts as depth 1. A walk inside a loop never reaches a top node, so it runs
      // into the limit; the limit is also what makes this walk end.
      int depth = 0;
      for (int at = static_cast<int>(i); at >= 0; at = out.nodes[static_cast<size_t>(at)].parent)
        if (++depth > ModelReader::kMaxNodeDepth)
          return fail("node '" + out.nodes[i].name + "': nested deeper than " +
                      std::to_string(ModelReader::kMaxNodeDepth) + " levels, or in a loop");
    }
    // When the file names no default scene, the first one is used.
    int scene = g_.defaultScene >= 0 ? g_.defaultScene : 0;
    if (g_.scenes.empty()) return fail("no scene in the file");
    if (scene >= static_cast<int>(g_.scenes.size())) return fail("no scene " + std::to_string(scene));
    for (int root : g_.scenes[static_cast<size_t>(scene)].nodes) {
      if (root < 0 || static_cast<size_t>(root) >= count)
        return fail("the scene names no node " + std::to_string(root));
      // A root below another node would be reached twice, once by itself and once through its
      // parent.
      if (out.nodes[static_cast<size_t>(root)].parent >= 0)
        return fail("the scene's node '" + out.nodes[static_cast<size_t>(root)].name + "' has a parent");
      out.roots.push_back(root);
    }
    return true;
  }

  const tinygltf::Model& g_;
  const std::string& path_;
  std::string& error_;
  // Totals over the whole model, not per mesh, so many small primitives cannot add up past the
  // limits.
  size_t vertices_ = 0, indices_ = 0;
};

// Packed images are refused when the materials are read; nothing is decoded.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  // Reporting success lets parsing continue, so texture() can give its own message. A packed image
  // that no base colour texture uses does not stop the model.
  return true;
}

// Strips line ends and spaces from the end of the parser's text, so it fits at the end of a
// one-line message.
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

std::shared_ptr<ModelData> ModelReader::read(std::string_view bytes, const std::string& path, std::string& error) {
  // Exceptions from parsing or from building the model, such as a failed allocation, end here and
  // become an ordinary error.
  try {
    tinygltf::TinyGLTF loader;
    // Must be set before loading, as the parser calls it for image data it meets on the way.
    loader.SetImageLoader(skipImage, nullptr);
    tinygltf::Model g;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&g, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned int>(bytes.size()))) {
      // The parser may fail with only a warning to show for it, which is then used as the reason.
      error = "not a glTF binary the game can read: " + trimmed(err.empty() ? warn : err);
      return nullptr;
    }
    // The parsed model goes away on return, so everything in the result has to be a copy, never a
    // pointer into `g`.
    return Reader(g, path, error).run();
  } catch (const std::exception& e) {
    error = std::string("cannot read the model: ") + e.what();
    return nullptr;
  }
}

}  // namespace bl
