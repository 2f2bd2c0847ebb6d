/*
 * Builds meshes from shape descriptions and checks the geometry that comes out: bounds, unit
 * normals, winding and the index range of each material slot. Other tests lower the facet counts
 * with Coarser and compare the result with the original, or read descriptions from JSON and check
 * the values, the keys and the reported error paths. Make supplies shapes in code and Parse
 * supplies whole descriptions from text; either way a MeshDesc is what gets built or compared. The
 * tests share no state, so each can run alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/render/Mesh.h"

namespace {

using eng::MeshDesc;
using eng::Primitive;

struct ShapeCase {
  const char* name;
  eng::Shape shape;
  glm::vec3 extent;  // expected bounds size
  bool convex;       // every normal points away from the centre
};

// The defaults suit a shape one unit across. Passing {} for size does not pick the default of 1
// but a value-initialised vector, so cases that do so expect bounds that follow from radius,
// height and tube alone.
eng::Shape Make(Primitive p, glm::vec3 size = glm::vec3(1), float radius = 0.5f, float height = 1,
                float top = 0, float tube = 0.2f) {
  eng::Shape s;
  s.rings = 8;  // a tube of 8 sides reaches its full height
  s.primitive = p;
  s.size = size;
  s.radius = radius;
  s.height = height;
  s.topRadius = top;
  s.tube = tube;
  return s;
}

// GoogleTest finds this overload through the argument's namespace and prints the name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

class PrimitiveTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveTest, TrianglesFaceOutwardWithUnitNormalsAndTheExpectedBounds) {
  const ShapeCase& c = GetParam();
  MeshDesc d;
  d.shape = c.shape;
  eng::MeshData m = eng::BuildMesh(d);
  ASSERT_EQ(m.subMeshes.size(), 1u);
  // These stop the test at once, because the triangle loop below reads three indices at a time and
  // would run past the end on a count such as 37.
  ASSERT_EQ(m.indices.size() % 3, 0u);
  ASSERT_GT(m.indices.size(), 0u);
  glm::vec3 size = m.boundsMax - m.boundsMin;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.extent[i], 1e-3) << c.name << " axis " << i;
  // The corners of a centred box cancel out: for the 2 x 1 x 3 box, (1, 0.5, 1.5) + (-1, -0.5,
  // -1.5) = 0. The normal checks below rely on this, as they take the position itself as the
  // direction from the centre.
  EXPECT_NEAR(glm::length(m.boundsMax + m.boundsMin), 0.0, 1e-3) << c.name << " is not centred";
  for (const eng::Vertex& v : m.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0, 1e-4) << c.name;
    // The torus has to skip this: at its inner rim, 0.75 from the centre, the normal points back
    // towards the centre and the product is negative.
    if (c.convex) {
      EXPECT_GE(glm::dot(v.normal, v.position), -1e-4) << c.name;
    }
  }
  int facing = 0, total = 0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& cc = m.vertices[m.indices[i + 2]];
    glm::vec3 face = glm::cross(b.position - a.position, cc.position - a.position);
    // The cross product's length is twice the triangle's area. Where corners meet in a pole it is
    // nearly zero and its direction means nothing, so such triangles are left out of both counts.
    if (glm::length(face) < 1e-8f) continue;  // a pole's sliver
    ++total;
    if (glm::dot(face, a.normal + b.normal + cc.normal) > 0) ++facing;
    // Seen from outside, along -normal, the corners must run clockwise.
    if (c.convex) {
      EXPECT_GT(glm::dot(face, (a.position + b.position + cc.position) / 3.0f), -1e-5) << c.name;
    }
  }
  // Comparing totals once reports how many triangles are turned the wrong way, instead of one
  // failure for each.
  EXPECT_EQ(facing, total) << c.name;
}

// The extents follow from the arguments. The capsule's height of 2 includes its caps. The torus is
// 2 * (1 + 0.25) = 2.5 wide and 2 * 0.25 = 0.5 high. The plane ignores the y of its size and the
// quad ignores the z, so those extents are 0.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    ::testing::Values(
        ShapeCase{"box", Make(Primitive::Box, {2, 1, 3}), {2, 1, 3}, true},
        ShapeCase{"rounded box", Make(Primitive::RoundedBox, {2, 1, 3}, 0.3f), {2, 1, 3}, true},
        ShapeCase{"sphere", Make(Primitive::Sphere, {}, 0.7f), {1.4f, 1.4f, 1.4f}, true},
        ShapeCase{"capsule", Make(Primitive::Capsule, {}, 0.4f, 2.0f), {0.8f, 2.0f, 0.8f}, true},
        ShapeCase{"cylinder", Make(Primitive::Cylinder, {}, 0.5f, 3.0f), {1, 3, 1}, true},
        ShapeCase{"cone", Make(Primitive::Cone, {}, 0.5f, 1.0f), {1, 1, 1}, true},
        ShapeCase{"frustum", Make(Primitive::Cone, {}, 0.5f, 1.0f, 0.25f), {1, 1, 1}, true},
        ShapeCase{
            "torus", Make(Primitive::Torus, {}, 1.0f, 1, 0, 0.25f), {2.5f, 0.5f, 2.5f}, false},
        ShapeCase{"plane", Make(Primitive::Plane, {4, 1, 6}), {4, 0, 6}, false},
        ShapeCase{"quad", Make(Primitive::Quad, {2, 3, 1}), {2, 3, 0}, false}),
    [](const auto& info) {
      // Test names may not contain spaces, so "rounded box" becomes "rounded_box".
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// The engine's cameras look along +z, so a quad seen by an unturned camera needs normals along -z.
TEST(MeshTest, PlaneFacesUpAndQuadFacesTheCamera) {
  MeshDesc plane;
  plane.shape = Make(Primitive::Plane);
  for (auto& v : eng::BuildMesh(plane).vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
  MeshDesc quad;
  quad.shape = Make(Primitive::Quad);
  for (auto& v : eng::BuildMesh(quad).vertices) EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

// Index ranges are grouped by slot and not by part order: the first and third parts share slot 0,
// and the second part's indices come after both.
TEST(MeshTest, CompoundPartsGoToTheirSlotsWithTheirPoses) {
  MeshDesc d;
  d.shape.primitive = Primitive::Compound;
  eng::MeshPart base;
  base.shape = Make(Primitive::Box, {4, 1, 4});
  eng::MeshPart top;
  top.shape = Make(Primitive::Box, {2, 1, 2});
  top.position = {0, 1, 0};
  top.rotation = {0, 45, 0};
  top.slot = 1;
  eng::MeshPart mirrored = base;
  mirrored.position = {0, -2, 0};
  // A negative scale on one axis turns the triangles inside out unless their index order is
  // swapped too. The 0.5 halves the height, so this part spans y from -2.25 to -1.75.
  mirrored.scale = {-1, 0.5f, 1};
  d.parts = {base, top, mirrored};
  eng::MeshData m = eng::BuildMesh(d);
  ASSERT_EQ(m.subMeshes.size(), 2u);
  // A box has 6 faces of 2 triangles, which makes 36 indices.
  EXPECT_EQ(m.subMeshes[0].indexCount, 72u);  // two boxes
  EXPECT_EQ(m.subMeshes[1].indexCount, 36u);
  EXPECT_EQ(m.subMeshes[1].firstIndex, 72u);
  // The turned top reaches sqrt(2) along x; the squashed copy sits at -2 - 0.25.
  EXPECT_NEAR(m.boundsMin.y, -2.25, 1e-4);
  EXPECT_NEAR(m.boundsMax.y, 1.5, 1e-4);
  // Slot 1's box corners are turned 45 degrees.
  float maxX = 0;
  // Only slot 1 is searched, because the base box reaches x = 2 and would hide the top's corner in
  // the overall bounds.
  for (std::uint32_t i = m.subMeshes[1].firstIndex;
       i < m.subMeshes[1].firstIndex + m.subMeshes[1].indexCount; ++i)
    maxX = std::max(maxX, m.vertices[m.indices[i]].position.x);
  EXPECT_NEAR(maxX, std::sqrt(2.0f), 1e-4);
  // The mirrored part still winds with its normals.
  for (std::size_t i = 0; i < m.subMeshes[0].indexCount; i += 3) {
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    EXPECT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0);
  }
}

// Reads the text as if it stood at /mesh in scene.json, so an AssetError thrown from here carries
// that file name and a path that starts with /mesh.
MeshDesc Parse(const std::string& text) {
  eng::LoadContext ctx("scene.json");
  MeshDesc d;
  eng::Codec<MeshDesc>::Read(eng::json::parse(text), d, ctx, "/mesh");
  return d;
}

// The divisor applies to segments and rings alike; the last two fields are the counts expected
// afterwards.
struct CoarserCase {
  const char* name;
  Primitive primitive;
  int segments, rings, divisor;
  int wantSegments, wantRings;
};

void PrintTo(const CoarserCase& c, std::ostream* os) {
  *os << c.name;
}

class CoarserTest : public ::testing::TestWithParam<CoarserCase> {};

TEST_P(CoarserTest, RoundShapesLoseFacetsDownToAFloorAndNothingElseChanges) {
  const CoarserCase& c = GetParam();
  MeshDesc d;
  // Three different sizes and an unusual radius and height make a dropped or swapped measure show
  // up in the comparison below.
  d.shape = Make(c.primitive, glm::vec3(1, 2, 3), 0.7f, 1.5f);
  d.shape.segments = c.segments;
  d.shape.rings = c.rings;
  MeshDesc fewer = eng::Coarser(d, c.divisor);
  EXPECT_EQ(fewer.shape.segments, c.wantSegments);
  EXPECT_EQ(fewer.shape.rings, c.wantRings);
  // With the counts put back, one equality check covers every other field that the comparison
  // looks at.
  fewer.shape.segments = d.shape.segments;
  fewer.shape.rings = d.shape.rings;
  EXPECT_EQ(fewer, d) << "only the facet counts change";
  EXPECT_LE(eng::BuildMesh(eng::Coarser(d, c.divisor)).indices.size(),
            eng::BuildMesh(d).indices.size());
}

// The floor is 6 segments and 4 rings: a quartered sphere would get 16 / 4 = 4 and 10 / 4 = 2, and
// is raised to 6 and 4. A shape that starts below the floor, such as 5 and 3, is not raised.
// Cylinders and cones lose segments only.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CoarserTest,
    ::testing::Values(
        CoarserCase{"SphereHalved", Primitive::Sphere, 16, 10, 2, 8, 5},
        CoarserCase{"SphereQuarteredStopsAtTheFloor", Primitive::Sphere, 16, 10, 4, 6, 4},
        CoarserCase{"CapsuleHalved", Primitive::Capsule, 24, 12, 2, 12, 6},
        CoarserCase{"TorusHalved", Primitive::Torus, 32, 12, 2, 16, 6},
        CoarserCase{"CylinderKeepsItsRings", Primitive::Cylinder, 20, 10, 2, 10, 10},
        CoarserCase{"ConeQuartered", Primitive::Cone, 32, 10, 4, 8, 10},
        CoarserCase{"AlreadyBelowTheFloorStaysAsItIs", Primitive::Sphere, 5, 3, 4, 5, 3},
        CoarserCase{"BoxHasNoFacetsToSpare", Primitive::Box, 16, 10, 4, 16, 10},
        CoarserCase{"RoundedBoxToo", Primitive::RoundedBox, 16, 10, 4, 16, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, CoarserCompoundsKeepTheirPartsPosesAndSlots) {
  MeshDesc d;
  d.shape.primitive = Primitive::Compound;
  eng::MeshPart ball;
  ball.shape = Make(Primitive::Sphere);
  ball.shape.segments = 20;
  ball.position = {0, 1, 0};
  ball.slot = 1;
  eng::MeshPart box;
  box.shape = Make(Primitive::Box, {2, 1, 2});
  box.rotation = {0, 45, 0};
  d.parts = {ball, box};
  const MeshDesc fewer = eng::Coarser(d, 2);
  ASSERT_EQ(fewer.parts.size(), 2u);
  EXPECT_EQ(fewer.parts[0].shape.segments, 10);
  // Make sets 8 rings, and half of that is just the floor of 4.
  EXPECT_EQ(fewer.parts[0].shape.rings, 4);
  EXPECT_EQ(fewer.parts[0].position, ball.position);
  EXPECT_EQ(fewer.parts[0].slot, 1);
  EXPECT_EQ(fewer.parts[1], box);
  const eng::MeshData a = eng::BuildMesh(d), b = eng::BuildMesh(fewer);
  ASSERT_EQ(b.subMeshes.size(), a.subMeshes.size()) << "the same material slots";
  // Submeshes follow the slots here, so index 1 is the ball although it is the first part.
  EXPECT_LT(b.subMeshes[1].indexCount, a.subMeshes[1].indexCount);
  EXPECT_EQ(b.subMeshes[0].indexCount, a.subMeshes[0].indexCount);
  // Differing keys let the coarse and the full mesh be told apart by key alone.
  EXPECT_NE(fewer.Key(), d.Key());
}

TEST(MeshTest, DescriptionsReadFromFiles) {
  EXPECT_EQ(Parse(R"("Sphere")").shape.primitive, Primitive::Sphere);
  MeshDesc box = Parse(R"({"primitive": "Box", "size": [2, 0.5, 4]})");
  EXPECT_EQ(box.shape.size, glm::vec3(2, 0.5f, 4));
  // Two numbers give a plane's x and z, with y left at 1; a single number, as in the next check,
  // fills all three axes.
  EXPECT_EQ(Parse(R"({"primitive": "Plane", "size": [3, 5]})").shape.size, glm::vec3(3, 1, 5));
  EXPECT_EQ(Parse(R"({"primitive": "Box", "size": 2})").shape.size, glm::vec3(2));
  MeshDesc c = Parse(R"({"primitive": "Compound", "parts": [
      {"primitive": "Box"}, {"primitive": "Sphere", "radius": 0.2, "position": [0, 1, 0], "slot": 1}]})");
  ASSERT_EQ(c.parts.size(), 2u);
  EXPECT_EQ(c.parts[1].slot, 1);
  EXPECT_EQ(c.parts[1].position, glm::vec3(0, 1, 0));
  EXPECT_FLOAT_EQ(c.parts[1].shape.radius, 0.2f);
  // Equal descriptions share a key; any change of measure makes a new one.
  EXPECT_EQ(box.Key(), Parse(R"({"primitive": "Box", "size": [2, 0.5, 4]})").Key());
  EXPECT_NE(box.Key(), Parse(R"({"primitive": "Box", "size": [2, 0.5, 4.01]})").Key());
  // Only the slot differs from the compound above, so the key has to cover slots as well as
  // measures.
  EXPECT_NE(c.Key(), Parse(R"({"primitive": "Compound", "parts": [
      {"primitive": "Box"}, {"primitive": "Sphere", "radius": 0.2, "position": [0, 1, 0], "slot": 0}]})")
                         .Key());
}

TEST(MeshTest, BadDescriptionsNameThePlaceOfTheMistake) {
  // A wrong field is blamed by its own path, with parts counted from 0. A mistake of the whole
  // description, such as a compound without parts or a box with them, is blamed on /mesh.
  struct Case {
    const char* text;
    const char* where;
  } cases[] = {
      {R"("Pyramid")", "/mesh"},
      {R"({"primitive": "Box", "colour": 1})", "/mesh/colour"},
      {R"({"primitive": "Box", "size": [1, -1, 1]})", "/mesh/size"},
      {R"({"primitive": "Sphere", "segments": 2})", "/mesh/segments"},
      {R"({"primitive": "Compound"})", "/mesh"},
      {R"({"primitive": "Box", "parts": [{"primitive": "Box"}]})", "/mesh"},
      {R"({"primitive": "Compound", "parts": [{"primitive": "Box", "slot": 16}]})",
       "/mesh/parts/0/slot"},
      {R"({"primitive": "Compound", "parts": [{"primitive": "Box", "pos": [0, 0, 0]}]})",
       "/mesh/parts/0/pos"},
      {R"(12)", "/mesh"},
  };
  for (const Case& c : cases) {
    try {
      Parse(c.text);
      // This failure is not fatal, so the remaining cases still run.
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const eng::AssetError& e) {
      EXPECT_EQ(e.path(), c.where) << c.text << ": " << e.what();
      EXPECT_EQ(e.file(), "scene.json");
    }
  }
}

}  // namespace
