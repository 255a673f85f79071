#pragma once
// Triangle meshes on the CPU side: the primitive shapes the scene files name
// ("box", "plane", "cylinder", "sphere"), generated at start, and the merged
// static geometry of a level. All primitives are one unit across, centred on
// the object's origin (the plane lies in XZ facing +Y), so an object's scale
// is its size in metres, the same as its collider's.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace bl::host {

struct Vertex {
  Vec3 position{0.f};
  Vec3 normal{0.f, 1.f, 0.f};
  Vec2 uv{0.f};
  Vec4 color{1.f};
  float layer = 0.f;  // of the material textures (merged geometry only)
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  // The same surface in fewer triangles over the same vertices, for when
  // it is drawn far away (simplifyForDistance); empty: `indices` serve
  // there too.
  std::vector<uint32_t> farIndices;

  // Appends `other` moved by `transform` (normals by its inverse transpose)
  // and tinted by `color`, its uvs scaled and moved by `uvTransform` (xy
  // scale, zw offset) and showing texture `layer` (negative: as they were).
  void append(const MeshData& other, const Mat4& transform, const Vec4& color,
              const Vec4& uvTransform = Vec4(1.f, 1.f, 0.f, 0.f), float layer = -1.f);
};

// Fills `mesh.farIndices` with a simpler surface whose corners stray no
// more than `errorMetres` from the mesh's (a flat face over a curve sinks
// in about twice that; colour edges and hard corners keep their line),
// when that takes away at least a tenth of the triangles; otherwise
// leaves it empty. Small meshes are left as they are.
void simplifyForDistance(MeshData& mesh, float errorMetres);

MeshData makeBox();
MeshData makePlane();
MeshData makeCylinder(int segments = 12);
MeshData makeSphere(int rings = 6, int segments = 12);
// The primitive of that name; null for any other name.
const MeshData* primitiveMesh(std::string_view name);

}  // namespace bl::host
