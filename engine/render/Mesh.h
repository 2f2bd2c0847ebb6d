#pragma once
// Procedural meshes: the shapes everything in the game is built from.
//
// A MeshDesc names a primitive and its measures, or lists parts (primitives
// with a local pose) that together make a compound shape. Each part draws with
// one material slot of its renderer (`slot`), so a platform made of a base and
// a top plate can colour the plate through slot 1 alone.
//
// Every primitive is centred on its local origin; y is up. Triangles wind so
// that (b - a) x (c - a) points out of the surface; seen from outside they run
// clockwise on the screen, the front-face rule the renderer uses.
//
// In files:
//   "mesh": "Sphere"
//   "mesh": {"primitive": "Box", "size": [2, 0.5, 4]}
//   "mesh": {"primitive": "Compound", "parts": [
//       {"primitive": "Box", "size": [4, 0.5, 4]},
//       {"primitive": "Box", "size": [3.6, 0.1, 3.6], "position": [0, 0.3, 0], "slot": 1}]}
// Keys: primitive, size, radius, height, topRadius, tube, segments, rings,
// parts; in a part also position, rotation (Euler degrees), scale and slot.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Registry.h"

namespace eng {

enum class Primitive {
  Box,         ///< size (x, y, z)
  RoundedBox,  ///< size, edges rounded by radius
  Sphere,      ///< radius; segments around, rings from pole to pole
  Capsule,     ///< radius, height (total, along y)
  Cylinder,    ///< radius, height
  Cone,        ///< radius (base), topRadius (0 = pointed), height
  Torus,       ///< radius (ring, lying in the xz plane), tube
  Plane,       ///< size x by z, facing +y
  Quad,        ///< size x by y, facing -z (towards a camera looking along +z)
  Compound,    ///< parts
};

struct Shape {
  Primitive primitive = Primitive::Box;
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  float height = 1.0f;
  float topRadius = 0.0f;
  float tube = 0.2f;
  int segments = 16;  ///< around the axis (sphere, capsule, cylinder, cone, torus)
  int rings = 10;     ///< pole to pole (sphere, capsule), around the tube (torus)
  bool operator==(const Shape&) const = default;
};

struct MeshPart {
  Shape shape;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  ///< Euler degrees, applied z, x, y like Transform
  glm::vec3 scale{1.0f};
  int slot = 0;
  bool operator==(const MeshPart&) const = default;
};

struct MeshDesc {
  Shape shape;
  std::vector<MeshPart> parts;  ///< used when shape.primitive is Compound
  bool operator==(const MeshDesc&) const = default;
  /// A text that is equal for equal descriptions (the mesh cache's key).
  std::string Key() const;
};

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

/// Geometry on the CPU: triangles grouped by material slot.
struct MeshData {
  struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<SubMesh> subMeshes;  ///< index = material slot
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

/// Builds the triangles of a description.
MeshData BuildMesh(const MeshDesc& desc);

/// The same shape with fewer facets, for drawing it small on the screen: the
/// segments and rings of every round primitive divided by `divisor`, but never
/// below 6 segments and 4 rings (nor above what the shape had). Everything else
/// (sizes, parts, their poses and slots) stays as it is.
MeshDesc Coarser(const MeshDesc& desc, int divisor);

template <>
struct EnumNames<Primitive> {
  static constexpr std::pair<const char*, Primitive> table[] = {
      {"Box", Primitive::Box},           {"RoundedBox", Primitive::RoundedBox},
      {"Sphere", Primitive::Sphere},     {"Capsule", Primitive::Capsule},
      {"Cylinder", Primitive::Cylinder}, {"Cone", Primitive::Cone},
      {"Torus", Primitive::Torus},       {"Plane", Primitive::Plane},
      {"Quad", Primitive::Quad},         {"Compound", Primitive::Compound}};
};

template <>
struct Codec<MeshDesc> {
  static void Read(const json& v, MeshDesc& out, LoadContext& ctx, const std::string& path);
};

}  // namespace eng
