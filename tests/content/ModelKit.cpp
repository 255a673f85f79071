/*
 * Builds a small glTF model in memory: the constructor appends the vertex arrays and indices to
 * one buffer and writes the JSON whose buffer views give their byte ranges. The two are tied only
 * by those offsets, so a change to the arrays needs a matching change in the JSON. A test may edit
 * either one, and nothing here compares them, so a model that contradicts itself can be packed
 * too. Packing comes last and works on copies, leaving the kit reusable.
 */
#include "ModelKit.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace bl::test {
namespace {

void put32(std::string& out, uint32_t v) {
  char b[4];
  std::memcpy(b, &v, 4);
  out.append(b, 4);
}

// The caller names T because its size sets the layout: floats take 4 bytes each, uint16_t indices
// 2.
template <class T>
void append(std::string& out, std::initializer_list<T> values) {
  for (T v : values) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.append(b, sizeof(T));
  }
}

}  // namespace

ModelKit::ModelKit() {
  // A unit quad in the file's axes, facing +Y; vertex 0 half occluded.
  append<float>(bin, {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1});                       // POSITION @0
  append<float>(bin, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0});                       // NORMAL @48
  append<float>(bin, {0, 0, 1, 0, 1, 1, 0, 1});                                   // TEXCOORD_0 @96
  append<float>(bin, {0.5f, 0.5f, 0.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});  // COLOR_0 @128
  // Six 2-byte indices end the buffer at 192 + 12 = 204, the byteLength stated in the JSON.
  append<uint16_t>(bin, {0, 2, 1, 0, 3, 2});                                      // indices @192
  json = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
 "nodes": [{"name": "Body", "mesh": 0, "translation": [1, 0, 0], "children": [1]},
           {"name": "Wheel", "mesh": 0, "translation": [0, 0, 2]}],
 "meshes": [{"name": "Quad", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2, "COLOR_0": 3},
                                             "indices": 4, "material": 0, "mode": 4}]}],
 "materials": [{"name": "Paint", "pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.214041, 1, 0.5],
                                                           "baseColorTexture": {"index": 0},
                                                           "metallicFactor": 0.25, "roughnessFactor": 0.4},
                "emissiveFactor": [1, 0.214041, 0], "alphaMode": "MASK", "alphaCutoff": 0.3, "doubleSided": true}],
 "textures": [{"source": 0}], "images": [{"uri": "../textures/palette.png"}],
 "buffers": [{"byteLength": 204}],
 "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 48},
                 {"buffer": 0, "byteOffset": 96, "byteLength": 32}, {"buffer": 0, "byteOffset": 128, "byteLength": 64},
                 {"buffer": 0, "byteOffset": 192, "byteLength": 12}],
 "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
               {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC3"},
               {"bufferView": 2, "componentType": 5126, "count": 4, "type": "VEC2"},
               {"bufferView": 3, "componentType": 5126, "count": 4, "type": "VEC4"},
               {"bufferView": 4, "componentType": 5123, "count": 6, "type": "SCALAR"}]})";
}

std::string ModelKit::glb() const {
  // Pad before measuring: glTF chunks end on 4-byte boundaries, and the lengths written below
  // include the padding, spaces for JSON and zeros for BIN.
  std::string j = json, b = bin;
  while (j.size() % 4) j += ' ';
  while (b.size() % 4) b += '\0';
  std::string out = "glTF";
  put32(out, 2);
  // The total counts the 12-byte header itself and an 8-byte length and type before each chunk.
  put32(out, static_cast<uint32_t>(12 + 8 + j.size() + 8 + b.size()));
  put32(out, static_cast<uint32_t>(j.size()));
  put32(out, 0x4E4F534A);  // "JSON"
  out += j;
  put32(out, static_cast<uint32_t>(b.size()));
  put32(out, 0x004E4942);  // "BIN"
  out += b;
  return out;
}

// Throwing on a missing `from` keeps a test from passing on an unspoilt model after the JSON's
// wording changes.
ModelKit& ModelKit::edit(const std::string& from, const std::string& to) {
  size_t at = json.find(from);
  if (at == std::string::npos) throw std::runtime_error("the model's JSON has no " + from);
  json.replace(at, from.size(), to);
  return *this;
}

}  // namespace bl::test
