#include "host/MeshData.h"

#include <cmath>
#include <numbers>

#include <meshoptimizer.h>

namespace bl::host {
namespace {

void addQuad(MeshData& m, Vec3 origin, Vec3 du, Vec3 dv, Vec3 normal) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({origin, normal, {0.f, 0.f}});
  m.vertices.push_back({origin + du, normal, {1.f, 0.f}});
  m.vertices.push_back({origin + du + dv, normal, {1.f, 1.f}});
  m.vertices.push_back({origin + dv, normal, {0.f, 1.f}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

void MeshData::append(const MeshData& other, const Mat4& transform, const Vec4& color, const Vec4& uvTransform,
                      float layer) {
  auto base = static_cast<uint32_t>(vertices.size());
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  vertices.reserve(vertices.size() + other.vertices.size());
  for (const Vertex& v : other.vertices) {
    Vertex w = v;
    w.position = Vec3(transform * Vec4(v.position, 1.f));
    Vec3 n = normalMatrix * v.normal;
    float length = glm::length(n);
    w.normal = length > 1e-8f ? n / length : Vec3(0.f, 1.f, 0.f);
    w.color = v.color * color;
    w.uv = v.uv * Vec2(uvTransform) + Vec2(uvTransform.z, uvTransform.w);
    if (layer >= 0.f) w.layer = layer;
    vertices.push_back(w);
  }
  // Once either side has far indices, the whole has them: a piece without
  // its own brings its full triangles there.
  const bool far = !farIndices.empty() || !other.farIndices.empty();
  if (far && farIndices.empty()) farIndices = indices;
  indices.reserve(indices.size() + other.indices.size());
  for (uint32_t i : other.indices) indices.push_back(base + i);
  if (far) {
    const std::vector<uint32_t>& from = other.farIndices.empty() ? other.indices : other.farIndices;
    farIndices.reserve(farIndices.size() + from.size());
    for (uint32_t i : from) farIndices.push_back(base + i);
  }
}

void simplifyForDistance(MeshData& mesh, float errorMetres) {
  mesh.farIndices.clear();
  // Below a few dozen triangles there is nothing worth a second index list.
  constexpr size_t kFewestIndices = 3 * 64;
  if (mesh.indices.size() < kFewestIndices || mesh.vertices.empty()) return;
  const float* positions = &mesh.vertices[0].position.x;
  const float scale = meshopt_simplifyScale(positions, mesh.vertices.size(), sizeof(Vertex));
  if (!(scale > 0.f)) return;
  std::vector<uint32_t> simpler(mesh.indices.size());
  // No target count: as few triangles as the error allows. Vertices that
  // share a place but not a colour or normal stay apart (a seam), so
  // colour edges and hard corners keep their line.
  const size_t count = meshopt_simplify(simpler.data(), mesh.indices.data(), mesh.indices.size(), positions,
                                        mesh.vertices.size(), sizeof(Vertex), 0, errorMetres / scale);
  // Worth a second list from a tenth fewer: the city, one mesh of window
  // faces the simplifier must keep, still sheds its trees' and lamps' fine
  // triangles (35,500 indices to 30,100).
  if (count * 10 > mesh.indices.size() * 9) return;
  simpler.resize(count);
  mesh.farIndices = std::move(simpler);
}

// Winding: for every triangle cross(b - a, c - a) points into the solid. The
// engine's axes are left-handed (+X right, +Y up, +Z forward) and the view
// matrix flips one axis into OpenGL's right-handed eye space, which turns
// these into OpenGL's default counter-clockwise front faces.
MeshData makeBox() {
  MeshData m;
  const float h = 0.5f;
  addQuad(m, {-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});  // -X
  addQuad(m, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});    // +X
  addQuad(m, {-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});  // -Y
  addQuad(m, {-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});    // +Y
  addQuad(m, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});  // -Z
  addQuad(m, {h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});    // +Z
  return m;
}

MeshData makePlane() {
  MeshData m;
  addQuad(m, {-0.5f, 0.f, -0.5f}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  return m;
}

MeshData makeCylinder(int segments) {
  MeshData m;
  const float r = 0.5f, h = 0.5f;
  const float step = 2.f * std::numbers::pi_v<float> / static_cast<float>(segments);
  for (int i = 0; i <= segments; ++i) {
    float a = step * static_cast<float>(i);
    Vec3 n{std::sin(a), 0.f, std::cos(a)};
    float u = static_cast<float>(i) / static_cast<float>(segments);
    m.vertices.push_back({Vec3(n.x * r, -h, n.z * r), n, {u, 0.f}});
    m.vertices.push_back({Vec3(n.x * r, h, n.z * r), n, {u, 1.f}});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
    uint32_t b = i * 2;
    m.indices.insert(m.indices.end(), {b, b + 3, b + 2, b, b + 1, b + 3});
  }
  for (float side : {-1.f, 1.f}) {
    auto centre = static_cast<uint32_t>(m.vertices.size());
    Vec3 n{0.f, side, 0.f};
    m.vertices.push_back({Vec3(0.f, side * h, 0.f), n, {0.5f, 0.5f}});
    for (int i = 0; i <= segments; ++i) {
      float a = step * static_cast<float>(i);
      m.vertices.push_back({Vec3(std::sin(a) * r, side * h, std::cos(a) * r),
                            n,
                            {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      uint32_t a = centre + 1 + i, b = a + 1;
      if (side > 0.f) m.indices.insert(m.indices.end(), {centre, b, a});
      else m.indices.insert(m.indices.end(), {centre, a, b});
    }
  }
  return m;
}

MeshData makeSphere(int rings, int segments) {
  MeshData m;
  const float pi = std::numbers::pi_v<float>;
  for (int ring = 0; ring <= rings; ++ring) {
    float v = static_cast<float>(ring) / static_cast<float>(rings);
    float polar = v * pi;
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float a = u * 2.f * pi;
      Vec3 n{std::sin(polar) * std::sin(a), -std::cos(polar), std::sin(polar) * std::cos(a)};
      m.vertices.push_back({n * 0.5f, n, {u, v}});
    }
  }
  auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t ring = 0; ring < static_cast<uint32_t>(rings); ++ring)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = ring * row + s, b = a + row;
      m.indices.insert(m.indices.end(), {a, b + 1, a + 1, a, b, b + 1});
    }
  return m;
}

const MeshData* primitiveMesh(std::string_view name) {
  static const MeshData box = makeBox(), plane = makePlane(), cylinder = makeCylinder(), sphere = makeSphere();
  if (name == "box") return &box;
  if (name == "plane") return &plane;
  if (name == "cylinder") return &cylinder;
  if (name == "sphere") return &sphere;
  return nullptr;
}

}  // namespace bl::host
