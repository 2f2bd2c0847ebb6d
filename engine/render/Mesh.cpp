/*
 * Generates triangle meshes from shape descriptions and reads those descriptions from JSON.
 * BuildMesh runs each shape through a Builder, which appends vertices to the shared MeshData and
 * collects triangle indices separately, so that they can be grouped by material slot before being
 * joined into one index list. Shape functions need not care about winding, because Finish turns
 * the triangles to match their normals. The codec checks ranges while reading, Coarser derives a
 * cheaper description, and Key turns a description into text by which equal ones can be matched.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/Transform.h"

namespace eng {

namespace {

constexpr float kPi = glm::pi<float>();

// Collects one shape. Vertices go straight into the mesh, while triangles stay in out_ until
// Finish hands them over, after which the builder has none left.
class Builder {
 public:
  explicit Builder(MeshData& m) : m_(m) {}
  std::uint32_t V(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m_.vertices.push_back({p, glm::normalize(n), uv});
    // The index counts from the start of the whole mesh, not of this shape, so the parts of a
    // compound need no offset when their lists are joined.
    return static_cast<std::uint32_t>(m_.vertices.size() - 1);
  }
  void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    out_.insert(out_.end(), {a, b, c});
  }
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  /// Puts every triangle the way its vertex normals face (see Mesh.h).
  std::vector<std::uint32_t> Finish() {
    // The cross product gives the side a triangle faces; if it points against the summed normals,
    // swapping two corners flips it. Triangles of zero area, as at a sphere's poles, give 0 and
    // stay as they are.
    for (std::size_t i = 0; i + 2 < out_.size(); i += 3) {
      const Vertex& a = m_.vertices[out_[i]];
      const Vertex& b = m_.vertices[out_[i + 1]];
      const Vertex& c = m_.vertices[out_[i + 2]];
      glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(out_[i + 1], out_[i + 2]);
    }
    return std::move(out_);
  }

  /// A grid of rows (index r) by columns around (index s, seam duplicated).
  void Grid(int rows, int cols, std::uint32_t first) {
    // Expects (rows + 1) * (cols + 1) vertices stored row by row from first. With cols = 3 a row
    // holds 4 vertices, so at(1, 2) is first + 6.
    for (int r = 0; r < rows; ++r)
      for (int s = 0; s < cols; ++s) {
        auto at = [&](int rr, int ss) {
          return first + static_cast<std::uint32_t>(rr * (cols + 1) + ss);
        };
        Quad(at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1));
      }
  }

 private:
  MeshData& m_;
  std::vector<std::uint32_t> out_;
};

void Box(Builder& b, glm::vec3 size) {
  glm::vec3 h = size * 0.5f;
  // Each of the six faces gets four vertices of its own, 24 in all, because corners shared between
  // faces could not carry a flat normal for each.
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      glm::vec3 n(0.0f);
      n[axis] = static_cast<float>(sign);
      glm::vec3 u(0.0f), v(0.0f);
      // The two other axes follow cyclically: for axis 1 (y), u runs along z and v along x.
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      glm::vec3 c = n * h;
      glm::vec3 du = u * h, dv = v * h;
      std::uint32_t i0 = b.V(c - du - dv, n, {0, 0});
      std::uint32_t i1 = b.V(c + du - dv, n, {1, 0});
      std::uint32_t i2 = b.V(c + du + dv, n, {1, 1});
      std::uint32_t i3 = b.V(c - du + dv, n, {0, 1});
      b.Quad(i0, i1, i2, i3);
    }
}

void RoundedBox(Builder& b, glm::vec3 size, float radius) {
  glm::vec3 h = size * 0.5f;
  // The rounding cannot exceed half the shortest side: a unit cube with radius 0.8 uses 0.5 and
  // its inner core shrinks to a point.
  float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  glm::vec3 inner = h - r;
  // Along each face axis: the flat middle and one step across each rounded
  // edge; the smooth normals make the chamfer read as round (software
  // rasterisers pay for every triangle, so the count stays small).
  auto stops = [&](float half) { return std::vector<float>{-half, -half + r, half - r, half}; };
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      // With half size 0.5 and r = 0.1 the stops are -0.5, -0.4, 0.4 and 0.5, so a face has 4 by 4
      // vertices and 3 by 3 quads.
      std::vector<float> us = stops(h[ua]), vs = stops(h[va]);
      int cols = static_cast<int>(us.size()) - 1, rows = static_cast<int>(vs.size()) - 1;
      std::uint32_t first = 0;
      for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
          glm::vec3 p(0.0f);
          p[axis] = h[axis] * static_cast<float>(sign);
          p[ua] = us[static_cast<std::size_t>(i)];
          p[va] = vs[static_cast<std::size_t>(j)];
          // The nearest point of the inner core is the centre of the rounding, and d leads from it
          // to the sharp box's surface. For the corner (0.5, 0.5, 0.5) with r = 0.1, c is 0.4 on
          // each axis, n about 0.577, and the vertex lands at about 0.458. Neighbouring faces
          // start from the same edge points, so they meet without gaps.
          glm::vec3 c = glm::clamp(p, -inner, inner);
          glm::vec3 d = p - c;
          glm::vec3 n(0.0f);
          n[axis] = static_cast<float>(sign);
          // With no rounding d is zero and cannot be normalised, so the face normal set above
          // stays.
          if (glm::length(d) > 1e-6f) n = glm::normalize(d);
          glm::vec3 pos = r > 0 ? c + n * r : p;
          // Texture coordinates come from the sharp box, mapping -h..h to 0..1, so the rounding
          // does not shift them.
          glm::vec2 uv((us[static_cast<std::size_t>(i)] / h[ua]) * 0.5f + 0.5f,
                       (vs[static_cast<std::size_t>(j)] / h[va]) * 0.5f + 0.5f);
          std::uint32_t id = b.V(pos, n, uv);
          if (i == 0 && j == 0) first = id;
        }
      b.Grid(rows, cols, first);
    }
}

/// A surface of revolution around y: rows of (y, radius, normal in the (r, y) plane).
struct Row {
  float y, r;
  glm::vec2 n;  // (outward, up)
};

// Spins the profile around y, one ring of segments + 1 vertices per row. The last vertex of a ring
// repeats the first position but has u = 1 instead of 0, so a texture closes at the seam. Needs at
// least two rows, since v divides by the row count less one.
void Revolve(Builder& b, const std::vector<Row>& rows, int segments) {
  std::uint32_t first = 0;
  for (std::size_t j = 0; j < rows.size(); ++j)
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
      const Row& row = rows[j];
      std::uint32_t id =
          b.V(dir * row.r + glm::vec3(0, row.y, 0), dir * row.n.x + glm::vec3(0, row.n.y, 0),
              {static_cast<float>(s) / static_cast<float>(segments),
               static_cast<float>(j) / static_cast<float>(rows.size() - 1)});
      if (j == 0 && s == 0) first = id;
    }
  b.Grid(static_cast<int>(rows.size()) - 1, segments, first);
}

// Closes an end with a fan around a centre vertex. The rim gets its own vertices with a straight
// up or down normal, so the edge to the side wall stays sharp. The same fan order serves both ends
// because Finish corrects the winding.
void Cap(Builder& b, float y, float r, float up, int segments) {
  std::uint32_t centre = b.V({0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
  std::uint32_t first = 0;
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    std::uint32_t id = b.V({std::cos(a) * r, y, std::sin(a) * r}, {0, up, 0},
                           {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    if (s == 0) first = id;
  }
  for (int s = 0; s < segments; ++s)
    b.Tri(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s + 1));
}

void Sphere(Builder& b, float radius, int segments, int rings) {
  std::vector<Row> rows;
  for (int j = 0; j <= rings; ++j) {
    // t runs from 0 at the top pole to pi at the bottom; with rings = 2 the rows are the top pole,
    // the equator and the bottom pole.
    float t = kPi * static_cast<float>(j) / static_cast<float>(rings);
    rows.push_back({radius * std::cos(t), radius * std::sin(t), {std::sin(t), std::cos(t)}});
  }
  Revolve(b, rows, segments);
}

void Capsule(Builder& b, float radius, float height, int segments, int rings) {
  // height covers the whole capsule, caps included. Radius 0.5 and height 2 put the cap centres at
  // +0.5 and -0.5; with height 0.6 the radius drops to 0.3, c becomes 0 and a sphere is left.
  float r = std::min(radius, height * 0.5f);
  float c = height * 0.5f - r;
  // Each cap gets half the rings, rounded down but at least one: 5 rings give 2 per cap.
  int half = std::max(1, rings / 2);
  std::vector<Row> rows;
  for (int j = 0; j <= half; ++j) {
    float t = 0.5f * kPi * static_cast<float>(j) / static_cast<float>(half);
    rows.push_back({c + r * std::cos(t), r * std::sin(t), {std::sin(t), std::cos(t)}});
  }
  // The lower cap starts with an equator row of its own, c below the origin; the quads between the
  // two equator rows form the straight wall.
  for (int j = 0; j <= half; ++j) {
    float t = 0.5f * kPi + 0.5f * kPi * static_cast<float>(j) / static_cast<float>(half);
    rows.push_back({-c + r * std::cos(t), r * std::sin(t), {std::sin(t), std::cos(t)}});
  }
  Revolve(b, rows, segments);
}

void Frustum(Builder& b, float bottom, float top, float height, int segments) {
  float h = height * 0.5f;
  // The side normal is at right angles to the slope: equal radii give (1, 0), straight outward,
  // while bottom 1, top 0 and height 1 give about (0.707, 0.707), tilted up.
  glm::vec2 n = glm::normalize(glm::vec2(height, bottom - top));
  Revolve(b, {{-h, bottom, n}, {h, top, n}}, segments);
  // An end of radius zero is a point and needs no cap, so a pointed cone gets only its base.
  if (bottom > 0) Cap(b, -h, bottom, -1, segments);
  if (top > 0) Cap(b, h, top, 1, segments);
}

// ring reaches from the centre to the middle of the tube, so the outer radius is ring + tube. u
// goes around the ring and v around the tube, and both seams are duplicated.
void Torus(Builder& b, float ring, float tube, int segments, int sides) {
  std::uint32_t first = 0;
  for (int j = 0; j <= sides; ++j)
    for (int s = 0; s <= segments; ++s) {
      float u = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float v = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
      glm::vec3 dir(std::cos(u), 0.0f, std::sin(u));
      glm::vec3 n = dir * std::cos(v) + glm::vec3(0, std::sin(v), 0);
      std::uint32_t id = b.V(dir * ring + n * tube, n,
                             {static_cast<float>(s) / static_cast<float>(segments),
                              static_cast<float>(j) / static_cast<float>(sides)});
      if (j == 0 && s == 0) first = id;
    }
  b.Grid(sides, segments, first);
}

// One rectangle centred on the origin, with right and up as half extents. It has no back side, so
// n decides from where it is seen when back faces are culled.
void Flat(Builder& b, glm::vec3 right, glm::vec3 up, glm::vec3 n) {
  std::uint32_t i0 = b.V(-right - up, n, {0, 0});
  std::uint32_t i1 = b.V(right - up, n, {1, 0});
  std::uint32_t i2 = b.V(right + up, n, {1, 1});
  std::uint32_t i3 = b.V(-right + up, n, {0, 1});
  b.Quad(i0, i1, i2, i3);
}

std::vector<std::uint32_t> BuildShape(MeshData& m, const Shape& s) {
  Builder b(m);
  // The reader enforces limits on files, but descriptions made in code arrive here unchecked, so
  // the counts are raised to the fewest that still enclose a shape.
  int seg = std::max(3, s.segments);
  int rings = std::max(2, s.rings);
  switch (s.primitive) {
    case Primitive::Box:
      Box(b, s.size);
      break;
    case Primitive::RoundedBox:
      RoundedBox(b, s.size, s.radius);
      break;
    case Primitive::Sphere:
      Sphere(b, s.radius, seg, rings);
      break;
    case Primitive::Capsule:
      Capsule(b, s.radius, s.height, seg, rings);
      break;
    case Primitive::Cylinder:
      Frustum(b, s.radius, s.radius, s.height, seg);
      break;
    case Primitive::Cone:
      Frustum(b, s.radius, s.topRadius, s.height, seg);
      break;
    case Primitive::Torus:
      // A tube needs three sides where a sphere manages with two rings, hence the separate minimum
      // on the raw count.
      Torus(b, s.radius, s.tube, seg, std::max(3, s.rings));
      break;
    case Primitive::Plane:
      Flat(b, {s.size.x * 0.5f, 0, 0}, {0, 0, s.size.z * 0.5f}, {0, 1, 0});
      break;
    case Primitive::Quad:
      Flat(b, {s.size.x * 0.5f, 0, 0}, {0, s.size.y * 0.5f, 0}, {0, 0, -1});
      break;
    case Primitive::Compound:
      break;
  }
  return b.Finish();
}

}  // namespace

// A single shape becomes one submesh. The parts of a compound are built in turn into the same
// vertex list, placed, and sorted by slot; a compound without usable parts gives an empty mesh.
MeshData BuildMesh(const MeshDesc& desc) {
  MeshData m;
  std::vector<std::vector<std::uint32_t>> bySlot;
  if (desc.shape.primitive != Primitive::Compound) {
    bySlot.push_back(BuildShape(m, desc.shape));
  } else {
    for (const MeshPart& part : desc.parts) {
      // Compounds do not nest; such a part is skipped here, while the file reader reports it.
      if (part.shape.primitive == Primitive::Compound) continue;
      std::size_t from = m.vertices.size();
      std::vector<std::uint32_t> tris = BuildShape(m, part.shape);
      glm::quat q = Transform::FromEuler(part.rotation);
      // Normals scale by the inverse so they stay at right angles to a stretched surface: with
      // scale (2, 1, 1) the normal (0.707, 0.707, 0) becomes about (0.447, 0.894, 0).
      glm::vec3 inv = 1.0f / part.scale;
      for (std::size_t i = from; i < m.vertices.size(); ++i) {
        Vertex& v = m.vertices[i];
        // The order is scale, then rotate, then move, so the scale acts along the part's own axes.
        v.position = part.position + q * (v.position * part.scale);
        v.normal = glm::normalize(q * (v.normal * inv));
      }
      // An odd number of negative scale factors mirrors the part and reverses its winding. Finish
      // ran before the scaling, so the triangles are turned again here.
      if (part.scale.x * part.scale.y * part.scale.z < 0)
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) std::swap(tris[i + 1], tris[i + 2]);
      std::size_t slot = static_cast<std::size_t>(std::max(0, part.slot));
      // Unused slots below the highest one keep empty lists and become submeshes with no indices,
      // so a submesh's position always equals its slot number.
      if (bySlot.size() <= slot) bySlot.resize(slot + 1);
      bySlot[slot].insert(bySlot[slot].end(), tris.begin(), tris.end());
    }
  }
  for (auto& list : bySlot) {
    // Each entry is a start and a count: lists of 36 and 6 indices give {0, 36} and {36, 6}.
    m.subMeshes.push_back(
        {static_cast<std::uint32_t>(m.indices.size()), static_cast<std::uint32_t>(list.size())});
    m.indices.insert(m.indices.end(), list.begin(), list.end());
  }
  // The first vertex seeds the bounds, so a mesh away from the origin does not get a box stretched
  // to include it.
  if (!m.vertices.empty()) {
    m.boundsMin = m.boundsMax = m.vertices[0].position;
    for (const Vertex& v : m.vertices) {
      m.boundsMin = glm::min(m.boundsMin, v.position);
      m.boundsMax = glm::max(m.boundsMax, v.position);
    }
  }
  return m;
}

namespace {

// Feeds Key. Values the primitive does not use are written too, so two boxes that differ only in
// radius get different keys.
json ShapeJson(const Shape& s) {
  return {{"p", static_cast<int>(s.primitive)},
          {"s", {s.size.x, s.size.y, s.size.z}},
          {"r", s.radius},
          {"h", s.height},
          {"t", s.topRadius},
          {"u", s.tube},
          {"g", s.segments},
          {"n", s.rings}};
}

const char* const kShapeKeys[] = {"primitive", "size", "radius",   "height",
                                  "topRadius", "tube", "segments", "rings"};
// Accepted only inside "parts", next to the shape keys.
const char* const kPartKeys[] = {"position", "rotation", "scale", "slot"};

// Reads the shape keys that are present and leaves the rest of s alone. The range checks come last
// and look at the final values. The primitive must be read before the size, whose two-number form
// depends on it.
void ReadShape(const json& v, Shape& s, LoadContext& ctx, const std::string& path) {
  if (v.contains("primitive"))
    Codec<Primitive>::Read(v["primitive"], s.primitive, ctx, path + "/primitive");
  if (v.contains("size")) {
    const json& size = v["size"];
    // A single number sets all three sides: 2 means (2, 2, 2).
    if (size.is_number()) {
      float k = 1;
      Codec<float>::Read(size, k, ctx, path + "/size");
      s.size = glm::vec3(k);
    } else if (size.is_array() && size.size() == 2) {  // a plane's x and z, or a quad's x and y
      glm::vec2 xy;
      Codec<glm::vec2>::Read(size, xy, ctx, path + "/size");
      // [4, 6] becomes (4, 1, 6) for a plane, which lies flat, and (4, 6, 1) for other primitives.
      s.size = s.primitive == Primitive::Plane ? glm::vec3(xy.x, 1, xy.y) : glm::vec3(xy, 1);
    } else {
      Codec<glm::vec3>::Read(size, s.size, ctx, path + "/size");
    }
  }
  if (v.contains("radius")) Codec<float>::Read(v["radius"], s.radius, ctx, path + "/radius");
  if (v.contains("height")) Codec<float>::Read(v["height"], s.height, ctx, path + "/height");
  if (v.contains("topRadius"))
    Codec<float>::Read(v["topRadius"], s.topRadius, ctx, path + "/topRadius");
  if (v.contains("tube")) Codec<float>::Read(v["tube"], s.tube, ctx, path + "/tube");
  if (v.contains("segments")) Codec<int>::Read(v["segments"], s.segments, ctx, path + "/segments");
  if (v.contains("rings")) Codec<int>::Read(v["rings"], s.rings, ctx, path + "/rings");
  if (s.size.x < 0 || s.size.y < 0 || s.size.z < 0)
    ctx.Fail(path + "/size", "sizes must not be negative");
  if (s.radius < 0 || s.height < 0 || s.topRadius < 0 || s.tube < 0)
    ctx.Fail(path, "radius, height, topRadius and tube must not be negative");
  if (s.segments < 3 || s.segments > 256)
    ctx.Fail(path + "/segments", "expected 3 to 256 segments");
  if (s.rings < 2 || s.rings > 256) ctx.Fail(path + "/rings", "expected 2 to 256 rings");
}

// The array's length is deduced from the argument, so a key list can grow without a count to keep
// in step.
template <std::size_t N>
bool Among(const std::string& k, const char* const (&list)[N]) {
  return std::find_if(std::begin(list), std::end(list), [&](const char* s) { return k == s; }) !=
         std::end(list);
}

}  // namespace

namespace {

// Divides the detail counts but leaves sizes alone. divisor must not be 0, and 1 changes nothing.
Shape CoarserShape(Shape s, int divisor) {
  switch (s.primitive) {
    case Primitive::Sphere:
    case Primitive::Capsule:
    case Primitive::Torus:
      // The inner min keeps the floor of 4 from raising a count that was already lower: 16 / 8
      // gives 2 and is lifted to 4, while 3 rings stay 3.
      s.rings = std::max(std::min(s.rings, 4), s.rings / divisor);
      // Shapes with rings are round the other way as well, so they go on to lose segments.
      [[fallthrough]];
    case Primitive::Cylinder:
    case Primitive::Cone:
      // Same rule with a floor of 6: 32 / 4 gives 8, 12 / 4 is lifted from 3 to 6, and 5 stays 5.
      s.segments = std::max(std::min(s.segments, 6), s.segments / divisor);
      break;
    default:
      break;
  }
  return s;
}

}  // namespace

MeshDesc Coarser(const MeshDesc& desc, int divisor) {
  MeshDesc out = desc;
  out.shape = CoarserShape(desc.shape, divisor);
  // Only the shape of a part changes; its placement and slot stay, so the coarser mesh has the
  // same submesh layout.
  for (MeshPart& part : out.parts) part.shape = CoarserShape(part.shape, divisor);
  return out;
}

std::string MeshDesc::Key() const {
  json j = ShapeJson(shape);
  // Parts count only for a compound, matching BuildMesh, which ignores them otherwise.
  if (shape.primitive == Primitive::Compound) {
    json parts = json::array();
    for (const MeshPart& p : this->parts)
      parts.push_back({{"shape", ShapeJson(p.shape)},
                       {"pos", {p.position.x, p.position.y, p.position.z}},
                       {"rot", {p.rotation.x, p.rotation.y, p.rotation.z}},
                       {"scl", {p.scale.x, p.scale.y, p.scale.z}},
                       {"slot", p.slot}});
    j["parts"] = parts;
  }
  return j.dump();
}

void Codec<MeshDesc>::Read(const json& v, MeshDesc& out, LoadContext& ctx,
                           const std::string& path) {
  // Starts from the defaults, so nothing from an earlier value of out shows through where keys are
  // absent.
  out = MeshDesc{};
  // A bare name such as "Sphere" takes the default measurements.
  if (v.is_string()) {
    Codec<Primitive>::Read(v, out.shape.primitive, ctx, path);
    if (out.shape.primitive == Primitive::Compound)
      ctx.Fail(path, "a compound mesh needs its parts");
    return;
  }
  if (!v.is_object())
    ctx.Fail(path, "expected a mesh (a primitive name or an object), found " + detail::JsonKind(v));
  for (auto& [k, _] : v.items())
    if (!Among(k, kShapeKeys) && k != "parts")
      ctx.Fail(path + "/" + k, "unknown key \"" + k + "\"");
  ReadShape(v, out.shape, ctx, path);
  bool compound = out.shape.primitive == Primitive::Compound;
  // The two must agree: a compound without parts and parts on any other primitive are both errors.
  if (compound != v.contains("parts"))
    ctx.Fail(path, compound ? "a compound mesh needs its parts" : "only a Compound mesh has parts");
  if (!compound) return;
  const json& parts = v["parts"];
  if (!parts.is_array() || parts.empty()) ctx.Fail(path + "/parts", "expected a list of parts");
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Errors point at the exact entry: a bad slot in the third part is reported under path +
    // "/parts/2/slot".
    std::string at = path + "/parts/" + std::to_string(i);
    const json& p = parts[i];
    if (!p.is_object()) ctx.Fail(at, "expected a part object, found " + detail::JsonKind(p));
    for (auto& [k, _] : p.items())
      if (!Among(k, kShapeKeys) && !Among(k, kPartKeys))
        ctx.Fail(at + "/" + k, "unknown key \"" + k + "\"");
    MeshPart part;
    ReadShape(p, part.shape, ctx, at);
    if (part.shape.primitive == Primitive::Compound)
      ctx.Fail(at + "/primitive", "a part cannot be a compound");
    if (p.contains("position"))
      Codec<glm::vec3>::Read(p["position"], part.position, ctx, at + "/position");
    if (p.contains("rotation"))
      Codec<glm::vec3>::Read(p["rotation"], part.rotation, ctx, at + "/rotation");
    if (p.contains("scale")) Codec<glm::vec3>::Read(p["scale"], part.scale, ctx, at + "/scale");
    if (p.contains("slot")) Codec<int>::Read(p["slot"], part.slot, ctx, at + "/slot");
    // BuildMesh makes a submesh for each slot up to the highest, so this bound keeps a mesh from a
    // file to at most 16.
    if (part.slot < 0 || part.slot > 15)
      ctx.Fail(at + "/slot", "expected a material slot from 0 to 15");
    out.parts.push_back(part);
  }
}

}  // namespace eng
