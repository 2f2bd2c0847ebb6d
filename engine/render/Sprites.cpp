/*
 * Paints an atlas of icons, interface shapes and glows from formulas instead of loading pictures.
 * Small distance functions are combined into icons, and Definitions pairs each with a name and its
 * settings. Draw gives every definition the next cell, has FillBlock turn distances into
 * antialiased pixels, and records a Sprite with the matching texture coordinates for Find to
 * return. The two public builders differ only in whether a block far from any edge may be filled
 * from a single distance.
 */
#include "engine/render/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include <glm/gtc/constants.hpp>

namespace eng {

namespace {

using glm::vec2;
using Sdf = std::function<float(vec2)>;  // signed distance in cell units ([-1, 1] across the cell)

// Eight cells fit in a row of the atlas, so it has room for 64 definitions.
constexpr int kCell = 128;
// Each cell keeps this margin unpainted on all sides, so 8 pixels separate neighbours and
// filtering at a sprite's edge does not pick up the next one. It leaves 120 pixels for the
// drawing.
constexpr int kPad = 4;
constexpr int kAtlas = 1024;
constexpr float kPi = glm::pi<float>();

float Circle(vec2 p, vec2 c, float r) {
  return glm::length(p - c) - r;
}
// Here w is half the thickness of the band: r = 0.84 with w = 0.14 covers radii 0.70 to 0.98.
float Ring(vec2 p, vec2 c, float r, float w) {
  return std::abs(glm::length(p - c) - r) - w;
}
// The rounding lies inside `half`, so r does not make the box larger. The length term measures
// outside the corners and the min term inside the box. With r equal to both halves the result is a
// circle.
float RoundBox(vec2 p, vec2 c, vec2 half, float r) {
  vec2 q = glm::abs(p - c) - half + r;
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// The clamp keeps the nearest point between the ends, which gives them round caps of radius r. The
// ends a and b must differ, or the division is by zero.
float Segment(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}
// The corners come as a list on the caller's stack: this runs for every pixel
// of the atlas, and a vector would be made and freed for each.
float Polygon(vec2 p, std::initializer_list<vec2> corners) {
  const vec2* v = corners.begin();
  const std::size_t n = corners.size();
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  // Here j trails i and starts at the last corner, so the closing edge is included. Distances stay
  // squared until the end, which saves a root per edge.
  for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    vec2 e = v[j] - v[i], w = p - v[i];
    vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Flips the sign for each edge that a ray from p towards +x crosses, so an odd count means
    // inside, whichever way the corners run. The comparisons of y are half open, so a corner
    // shared by two edges is not counted twice.
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
/// A teardrop: radius r1 at the origin narrowing to r2 at height h (along +y).
float Drop(vec2 p, float r1, float r2, float h) {
  p.x = std::abs(p.x);
  // The straight side touches both circles, and b is the sine of its slant. This needs h greater
  // than the difference of the radii, or the root has no real value. For 0.48, 0.02 and 1.28, b is
  // about 0.36 and a about 0.93.
  float b = (r1 - r2) / h, a = std::sqrt(1.0f - b * b);
  // The position along the slanted side: below 0 the base circle is nearest, above a * h the tip
  // circle, and in between the side itself.
  float k = glm::dot(p, vec2(-b, a));
  if (k < 0.0f) return glm::length(p) - r1;
  if (k > a * h) return glm::length(p - vec2(0.0f, h)) - r2;
  return glm::dot(p, vec2(a, b)) - r1;
}
// Turns the point clockwise, so a shape measured at the result appears turned counter-clockwise: a
// positive angle makes an upright Drop lean left, as in Flame.
vec2 Rotate(vec2 p, float degrees) {
  float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  return {c * p.x + s * p.y, -s * p.x + c * p.y};
}
float Star(vec2 p, float r, float rf) {
  const vec2 k1(0.809016994375f, -0.587785252292f);
  const vec2 k2(-k1.x, k1.y);
  p.x = std::abs(p.x);
  p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
  p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
  p.x = std::abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
  float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
  return glm::length(p - ba * h) * ((p.y * ba.x - p.x * ba.y) < 0 ? -1.0f : 1.0f);
}
// The lower tip is at the origin and the lobes reach up to about y = 1.10, so callers must shift
// and scale the point to centre the shape in a cell.
float Heart(vec2 p) {
  p.x = std::abs(p.x);
  auto dot2 = [](vec2 v) { return glm::dot(v, v); };
  if (p.y + p.x > 1.0f) return std::sqrt(dot2(p - vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
  return std::sqrt(
             std::min(dot2(p - vec2(0.0f, 1.0f)), dot2(p - 0.5f * std::max(p.x + p.y, 0.0f)))) *
         (p.x - p.y < 0 ? -1.0f : 1.0f);
}
// Joins two shapes: a point is inside when either distance is negative.
float U(float a, float b) {
  return std::min(a, b);
}
// Removes b from a: inside b the value -b is positive, and it wins the max.
float Cut(float a, float b) {
  return std::max(a, -b);
}
// Joins two shapes with a rounded seam. Where the distances differ by k or more this is the plain
// minimum; where they are equal it goes k / 4 lower, so k = 0.06 adds 0.015 to the shape there.
float SmoothU(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return glm::mix(b, a, h) - k * h * (1.0f - h);
}

float Flame(vec2 p) {
  // A tall tongue with two shorter ones leaning out, hollowed by a small inner flame.
  float main = Drop(p - vec2(0, -0.38f), 0.48f, 0.02f, 1.28f);
  float left = Drop(Rotate(p - vec2(-0.3f, -0.42f), 38), 0.3f, 0.02f, 0.95f);
  float right = Drop(Rotate(p - vec2(0.3f, -0.42f), -34), 0.28f, 0.02f, 0.8f);
  float outer = SmoothU(SmoothU(main, left, 0.06f), right, 0.06f);
  float inner = Drop(p - vec2(0.0f, -0.52f), 0.2f, 0.02f, 0.5f);
  return Cut(outer, inner);
}
float WaterDrop(vec2 p) {
  vec2 c(0, -0.3f);
  float drop = Drop(p - c, 0.58f, 0.03f, 1.15f);
  // Taking the max keeps only what lies in all the parts: here the piece of the ring to the lower
  // left of the drop's centre.
  float shine = std::max(Ring(p, c, 0.38f, 0.06f), std::max(p.x - c.x + 0.05f, p.y - c.y));
  return Cut(drop, shine);
}
float Rock(vec2 p) {
  float body = Polygon(p, {{-0.85f, -0.6f},
                           {-0.7f, 0.15f},
                           {-0.3f, 0.7f},
                           {0.25f, 0.78f},
                           {0.7f, 0.35f},
                           {0.88f, -0.25f},
                           {0.55f, -0.7f},
                           {-0.2f, -0.78f}});
  float crack = U(U(Segment(p, {-0.25f, 0.72f}, {-0.05f, 0.2f}, 0.05f),
                    Segment(p, {-0.05f, 0.2f}, {0.3f, 0.0f}, 0.05f)),
                  Segment(p, {-0.05f, 0.2f}, {-0.3f, -0.2f}, 0.05f));
  // Subtracting from a distance grows the shape by that much and rounds its outer corners. The
  // crack is cut afterwards, so it keeps its own width.
  return Cut(body - 0.04f, crack);
}
float Wind(vec2 p) {
  // Lines ending in a curl: the right half of a ring rising from the line's end.
  auto curl = [&](vec2 a, float len, float r, float w) {
    vec2 c = a + vec2(len, r);
    return U(Segment(p, a, a + vec2(len, 0), w), std::max(Ring(p, c, r, w), c.x - p.x));
  };
  return U(U(curl({-0.85f, 0.3f}, 0.9f, 0.22f, 0.08f), curl({-0.7f, -0.1f}, 1.1f, 0.2f, 0.08f)),
           Segment(p, {-0.85f, -0.5f}, {0.35f, -0.5f}, 0.08f));
}
float CloudShape(vec2 p) {
  float d = U(U(Circle(p, {-0.42f, -0.1f}, 0.32f), Circle(p, {0.02f, 0.15f}, 0.45f)),
              Circle(p, {0.45f, -0.05f}, 0.33f));
  // The box reaches y = -0.44, lower than any of the circles, so it gives the cloud a flat base.
  return SmoothU(d, RoundBox(p, {0, -0.22f}, {0.75f, 0.22f}, 0.22f), 0.05f);
}
float Lightning(vec2 p) {
  return Polygon(p, {{0.22f, 0.92f},
                     {-0.45f, -0.02f},
                     {-0.02f, -0.02f},
                     {-0.25f, -0.92f},
                     {0.5f, 0.18f},
                     {0.06f, 0.18f},
                     {0.45f, 0.92f}}) -
         0.02f;
}
float Note(vec2 p) {
  // Stretching y by 1.35 turns the circle into an ellipse 0.22 by about 0.16 in half size. The
  // stretched field grows up to 1.35 times as fast as a distance, and dividing by 1.2 evens that
  // out.
  auto head = [&](vec2 c) { return (glm::length((p - c) * vec2(1.0f, 1.35f)) - 0.22f) / 1.2f; };
  float heads = U(head({-0.42f, -0.55f}), head({0.45f, -0.4f}));
  float stems = U(RoundBox(p, {-0.23f, 0.05f}, {0.05f, 0.6f}, 0.02f),
                  RoundBox(p, {0.64f, 0.2f}, {0.05f, 0.6f}, 0.02f));
  float beam = Polygon(p, {{-0.28f, 0.45f}, {-0.28f, 0.7f}, {0.69f, 0.85f}, {0.69f, 0.6f}});
  return U(U(heads, stems), beam);
}
float Bug(vec2 p) {
  float body = Circle(p, {0, -0.12f}, 0.56f);
  float head = Circle(p, {0, 0.5f}, 0.26f);
  // A huge start value has no effect on the union, as the first real distance replaces it.
  float legs = 1e9f;
  for (int side = -1; side <= 1; side += 2) {
    float s = static_cast<float>(side);
    legs = U(legs, Segment(p, {0.3f * s, 0.1f}, {0.82f * s, 0.3f}, 0.045f));
    legs = U(legs, Segment(p, {0.4f * s, -0.15f}, {0.88f * s, -0.2f}, 0.045f));
    legs = U(legs, Segment(p, {0.3f * s, -0.4f}, {0.75f * s, -0.78f}, 0.045f));
    legs = U(legs, Segment(p, {0.1f * s, 0.65f}, {0.32f * s, 0.92f}, 0.04f));
  }
  float shell = U(body, head);
  float detail = U(Segment(p, {0, 0.3f}, {0, -0.7f}, 0.035f),
                   U(U(Circle(p, {-0.28f, -0.05f}, 0.1f), Circle(p, {0.3f, -0.25f}, 0.09f)),
                     U(Circle(p, {-0.2f, -0.42f}, 0.08f), Circle(p, {0.25f, 0.12f}, 0.07f))));
  // The legs are joined after the cut, so the markings do not bite into them.
  return U(Cut(shell, detail), legs);
}
float Snake(vec2 p) {
  float d = 1e9f;
  const int n = 24;
  vec2 prev;
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    vec2 q(0.42f * std::sin(t * 2.0f * kPi * 0.85f + 0.3f), -0.85f + 1.45f * t);
    float r = glm::mix(0.07f, 0.17f, t);
    // The first point has no predecessor and only sets prev. After the loop prev holds the last
    // point of the body, about y = 0.6, where the head and eyes are placed.
    if (i > 0) d = U(d, Segment(p, prev, q, r));
    prev = q;
  }
  float head = (glm::length((p - prev - vec2(0.02f, 0.08f)) * vec2(0.85f, 1.1f)) - 0.2f);
  float eyes = U(Circle(p, prev + vec2(-0.08f, 0.14f), 0.045f),
                 Circle(p, prev + vec2(0.12f, 0.14f), 0.045f));
  return Cut(SmoothU(d, head, 0.05f), eyes);
}
float Gear(vec2 p) {
  float r = glm::length(p), a = std::atan2(p.y, p.x);
  // The cosine rises eight times in a full turn, one tooth each time. Multiplying by 3 and
  // clamping flattens the tops and the gaps, so the radius runs between 0.66 and 0.86 with sloped
  // sides.
  float teeth = std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f) * 0.5f + 0.5f;
  float outer = r - (0.66f + 0.2f * teeth);
  // Along the sides of the teeth the field changes faster than a true distance, and the factor 0.8
  // damps that. It does not move the outline, where the value is zero.
  return Cut(outer * 0.8f, Circle(p, {0, 0}, 0.28f));
}
float Hand(vec2 p) {
  float palm = RoundBox(p, {0.05f, -0.42f}, {0.36f, 0.32f}, 0.16f);
  // This finger reaches y = 0.85 with its cap while the other three end at 0.22 or lower, so the
  // hand points upwards.
  float index = Segment(p, {-0.17f, -0.2f}, {-0.17f, 0.72f}, 0.13f);
  float f2 = Segment(p, {0.07f, -0.15f}, {0.07f, 0.1f}, 0.12f);
  float f3 = Segment(p, {0.27f, -0.2f}, {0.27f, 0.02f}, 0.11f);
  float f4 = Segment(p, {0.44f, -0.28f}, {0.44f, -0.1f}, 0.1f);
  float thumb = Segment(p, {-0.25f, -0.45f}, {-0.55f, -0.1f}, 0.12f);
  float wrist = RoundBox(p, {0.05f, -0.82f}, {0.3f, 0.12f}, 0.05f);
  return U(U(U(palm, index), U(f2, f3)), U(U(f4, thumb), wrist));
}
float Arrow(vec2 p) {
  return Polygon(p, {{-0.8f, -0.2f},
                     {0.1f, -0.2f},
                     {0.1f, -0.6f},
                     {0.85f, 0.0f},
                     {0.1f, 0.6f},
                     {0.1f, 0.2f},
                     {-0.8f, 0.2f}}) -
         0.04f;
}
float Check(vec2 p) {
  return U(Segment(p, {-0.65f, 0.0f}, {-0.2f, -0.5f}, 0.14f),
           Segment(p, {-0.2f, -0.5f}, {0.7f, 0.55f}, 0.14f));
}
float Cross(vec2 p) {
  return U(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.14f),
           Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.14f));
}
float Lock(vec2 p) {
  float body = RoundBox(p, {0, -0.3f}, {0.6f, 0.48f}, 0.12f);
  // Only the part of the ring above y = 0.2 is kept. The two segments carry it down into the body,
  // whose top is at 0.18, so no gap shows.
  float shackle = std::max(Ring(p, {0, 0.25f}, 0.36f, 0.1f), -(p.y - 0.2f));
  shackle = U(shackle, U(Segment(p, {-0.36f, 0.25f}, {-0.36f, 0.0f}, 0.1f),
                         Segment(p, {0.36f, 0.25f}, {0.36f, 0.0f}, 0.1f)));
  float hole = U(Circle(p, {0, -0.22f}, 0.12f), Segment(p, {0, -0.25f}, {0, -0.5f}, 0.05f));
  return U(Cut(body, hole), shackle);
}
float Play(vec2 p) {
  return Polygon(p, {{-0.45f, -0.7f}, {-0.45f, 0.7f}, {0.75f, 0.0f}}) - 0.1f;
}
float Coin(vec2 p) {
  // The ring is cut out as a transparent groove between radii 0.63 and 0.73.
  return Cut(Circle(p, {0, 0}, 0.92f), Ring(p, {0, 0}, 0.68f, 0.05f));
}
float Shirt(vec2 p) {
  float body = Polygon(p, {{-0.45f, -0.8f},
                           {0.45f, -0.8f},
                           {0.45f, 0.25f},
                           {0.62f, 0.05f},
                           {0.9f, 0.35f},
                           {0.45f, 0.75f},
                           {0.18f, 0.75f},
                           {0.0f, 0.55f},
                           {-0.18f, 0.75f},
                           {-0.45f, 0.75f},
                           {-0.9f, 0.35f},
                           {-0.62f, 0.05f},
                           {-0.45f, 0.25f}});
  return body - 0.04f;
}

// Shared by both sound icons, so the loudspeaker looks the same in either state. It stays left of
// about x = 0.05, which leaves the right side for waves or a cross.
float Speaker(vec2 p) {
  float body = RoundBox(p, {-0.52f, 0.0f}, {0.2f, 0.24f}, 0.05f);
  float cone =
      Polygon(p, {{-0.4f, 0.24f}, {0.02f, 0.62f}, {0.02f, -0.62f}, {-0.4f, -0.24f}}) - 0.03f;
  return U(body, cone);
}
float SoundOn(vec2 p) {
  // Subtracting the limit from p.x and negating keeps the arc to the right of it, so the rings do
  // not run through the loudspeaker.
  float inner = std::max(Ring(p, {0.0f, 0.0f}, 0.36f, 0.07f), -(p.x - 0.14f));
  float outer = std::max(Ring(p, {0.0f, 0.0f}, 0.64f, 0.07f), -(p.x - 0.2f));
  return U(Speaker(p), U(inner, outer));
}
float SoundOff(vec2 p) {
  float cross = U(Segment(p, {0.28f, -0.28f}, {0.76f, 0.28f}, 0.08f),
                  Segment(p, {0.28f, 0.28f}, {0.76f, -0.28f}, 0.08f));
  return U(Speaker(p), cross);
}
float Phone(vec2 p) {
  float shell =
      Cut(RoundBox(p, {0, 0}, {0.3f, 0.56f}, 0.12f), RoundBox(p, {0, 0.02f}, {0.2f, 0.42f}, 0.04f));
  return U(shell, Circle(p, {0, -0.49f}, 0.04f));
}
float VibrationOn(vec2 p) {
  float near = U(Segment(p, {-0.5f, -0.28f}, {-0.5f, 0.28f}, 0.055f),
                 Segment(p, {0.5f, -0.28f}, {0.5f, 0.28f}, 0.055f));
  float far = U(Segment(p, {-0.7f, -0.16f}, {-0.7f, 0.16f}, 0.055f),
                Segment(p, {0.7f, -0.16f}, {0.7f, 0.16f}, 0.055f));
  return U(Phone(p), U(near, far));
}
float VibrationOff(vec2 p) {
  float slash = Segment(p, {-0.62f, -0.72f}, {0.62f, 0.72f}, 0.07f);
  // The same line as the slash but wider. Cutting it from the phone first leaves 0.09 clear on
  // each side of the slash, which keeps it legible in one colour.
  float gap = Segment(p, {-0.62f, -0.72f}, {0.62f, 0.72f}, 0.16f);
  return U(Cut(Phone(p), gap), slash);
}

// Recipe for one cell. A Shape needs an sdf; the other kinds leave it null, since Pixel works them
// out without a distance. The outline applies to shapes only.
struct Def {
  const char* name;
  Sdf sdf;
  float outline = 0;       // width of a dark outline, cell units
  glm::vec4 border{0.0f};  // nine-slice border, pixels
  enum Kind { Shape, Solid, Glow, SparkGlow } kind = Shape;
};

// The position in this list decides the cell, so inserting an entry moves all later ones in the
// atlas. Find returns the first match, so names should be unique.
std::vector<Def> Definitions() {
  std::vector<Def> d;
  d.push_back({"white", nullptr, 0, {}, Def::Solid});
  d.push_back({"circle", [](vec2 p) { return Circle(p, {0, 0}, 1.0f); }});
  d.push_back({"ring", [](vec2 p) { return Ring(p, {0, 0}, 0.84f, 0.14f); }});
  d.push_back({"soft", nullptr, 0, {}, Def::Glow});
  d.push_back({"spark", nullptr, 0, {}, Def::SparkGlow});
  // One cell unit is 60 pixels, so the corner radius of 0.42 is about 25 pixels and fits within
  // the 30-pixel border, which keeps the curve out of the stretched middle.
  d.push_back({"rounded",
               [](vec2 p) {
                 return RoundBox(p, {0, 0}, {1, 1}, 0.42f);
               },
               0, glm::vec4(30.0f)});
  // A radius of 1 makes a full circle. The borders of 60 pixels take up the whole 120, so the two
  // halves serve as round ends.
  d.push_back({"bar",
               [](vec2 p) {
                 return RoundBox(p, {0, 0}, {1, 1}, 1.0f);
               },
               0, glm::vec4(60.0f)});
  // The box stops at 0.96 so that its outline of 0.04 ends exactly at the edge of the drawing
  // area.
  d.push_back({"panel",
               [](vec2 p) {
                 return RoundBox(p, {0, 0}, {0.96f, 0.96f}, 0.36f);
               },
               0.04f, glm::vec4(34.0f)});
  d.push_back({"star", [](vec2 p) { return Star(p - vec2(0, -0.08f), 0.95f, 0.45f); }});
  d.push_back({"gear", Gear});
  d.push_back({"hand", Hand, 0.07f});
  // The point is divided by 1.6 to enlarge the heart, and the result multiplied by 1.6 to bring
  // the distance back to cell units. The heart then spans y from -0.85 to about 0.92.
  d.push_back({"heart", [](vec2 p) { return Heart((p + vec2(0, 0.85f)) / 1.6f) * 1.6f; }});
  d.push_back({"coin", Coin});
  d.push_back({"arrow", Arrow});
  d.push_back({"check", Check});
  d.push_back({"cross", Cross});
  d.push_back({"lock", Lock});
  d.push_back({"play", Play});
  d.push_back({"shirt", Shirt});
  d.push_back({"sound", SoundOn});
  d.push_back({"sound-off", SoundOff});
  d.push_back({"vibration", VibrationOn});
  d.push_back({"vibration-off", VibrationOff});
  d.push_back({"fire", Flame});
  d.push_back({"water", WaterDrop});
  d.push_back({"rock", Rock});
  d.push_back({"wind", Wind});
  d.push_back({"cloud", CloudShape});
  d.push_back({"lightning", Lightning});
  d.push_back({"note", Note});
  d.push_back({"bug", Bug});
  d.push_back({"snake", Snake});
  return d;
}

// lround(v * 255) of v clamped to 0..1, without the library call: for x >= 0
// it is floor(x + 0.5), which a double holds exactly. NaN gives 0, as lround's
// result cast to a byte did.
std::uint8_t Byte(float v) {
  // Written as a negated comparison because NaN fails every comparison and so also ends up here;
  // `v <= 0` would let it through.
  if (!(v > 0.0f)) return 0;
  const float x = std::min(v, 1.0f) * 255.0f;
  return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(x) + 0.5));
}

// A shape's pixel from its signed distance `d` (cell units, `px` a pixel).
glm::u8vec4 ShapePixel(const Def& def, float d, float px) {
  float rgb = 1, alpha;
  // Coverage ramps over one pixel centred on the edge: 0.5 at d = 0, full from half a pixel
  // inside, none from half a pixel outside.
  float fill = std::clamp(0.5f - d / px, 0.0f, 1.0f);
  if (def.outline > 0) {
    // With an outline the opaque area ends further out, and the fill only selects the brightness,
    // from dark grey on the outline to white inside.
    alpha = std::clamp(0.5f - (d - def.outline) / px, 0.0f, 1.0f);
    rgb = glm::mix(0.16f, 1.0f, fill);
  } else {
    alpha = fill;
  }
  return {Byte(rgb), Byte(rgb), Byte(rgb), Byte(alpha)};
}

// Whether every distance in lo..hi gives the same shape pixel: all inside,
// all outside, or all on the outline, a pixel clear of each edge.
bool SamePixel(const Def& def, float lo, float hi, float px) {
  if (hi < -px) return true;  // inside
  const float outer = def.outline > 0 ? def.outline : 0.0f;
  if (lo > outer + px) return true;                            // outside
  return def.outline > 0 && lo > px && hi < def.outline - px;  // on the outline
}

// Samples at the middle of a pixel and flips y, as image rows run downwards. With 120 pixels, x =
// 0 gives about -0.992 and x = 119 about 0.992.
vec2 CellPoint(int x, int y, float px) {
  // Cell coordinates: x right, y up, the cell spanning -1..1.
  return {(static_cast<float>(x) + 0.5f) * px - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * px};
}

glm::u8vec4 Pixel(const Def& def, vec2 p, float px) {
  float alpha = 1;
  switch (def.kind) {
    case Def::Solid:
      break;
    case Def::Glow: {
      // The corners of the cell lie beyond radius 1, where the square below would rise again; the
      // limit keeps them transparent.
      float r = std::min(1.0f, glm::length(p));
      alpha = (1.0f - r) * (1.0f - r);
      break;
    }
    case Def::SparkGlow: {
      float r = glm::length(p);
      // Each product is a thin ray along one axis, at most 1/9 wide to either side, fading towards
      // its tip at distance 1. The core adds a round spot that ends at a radius of about 0.45.
      float rays =
          std::max(0.0f, 1.0f - std::abs(p.x) * 9.0f) * std::max(0.0f, 1.0f - std::abs(p.y)) +
          std::max(0.0f, 1.0f - std::abs(p.y) * 9.0f) * std::max(0.0f, 1.0f - std::abs(p.x));
      float core = std::max(0.0f, 1.0f - r * 2.2f);
      alpha = std::min(1.0f, rays * 0.9f + core * core * 1.5f);
      break;
    }
    case Def::Shape:
      return ShapePixel(def, def.sdf(p), px);
  }
  // The colour is plain white, so the vertex colour that the sprite shader multiplies in sets the
  // tint.
  return {255, 255, 255, Byte(alpha)};
}

constexpr int kBlock = 24;  // pixels a side, the cell's inner part in whole blocks

// Fills the square of `size` pixels at (x0, y0) of a cell whose top left is at
// `cell` in `image`. A block of a shape far from every edge is one colour: one
// distance at its centre instead of one per pixel. Else its four quarters are
// tried while it halves evenly (24, 12, 6, 3), then its pixels one by one. Only
// shapes have a distance; the rest are cheap.
void FillBlock(RgbaImage& image, glm::ivec2 cell, const Def& def, int x0, int y0, int size,
               float px, bool byBlocks) {
  if (byBlocks && def.kind == Def::Shape && size > 1) {
    const float half = 0.5f * static_cast<float>(size) * px;
    // CellPoint gives the middle of the top left pixel. Half a block less half a pixel, right and
    // down, leads to the block's centre: 11.5 pixels for a block of 24.
    const vec2 centre = CellPoint(x0, y0, px) + vec2(half - 0.5f * px, -half + 0.5f * px);
    // Twice the half diagonal: the centre's distance is within this of every
    // pixel's, even for a field that grows up to twice as fast as a true distance.
    const float reach = 2.0f * std::sqrt(2.0f) * half;
    const float d = def.sdf(centre);
    // For a block of 24, half is 0.2 and reach about 0.57, so it is filled whole inside a shape
    // only if its centre lies deeper than about 0.58.
    if (SamePixel(def, d - reach, d + reach, px)) {
      const glm::u8vec4 c = ShapePixel(def, d, px);
      for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) image.Set(cell.x + x, cell.y + y, c);
      return;
    }
    if (size % 2 == 0) {
      const int h = size / 2;
      // The remainder of q picks the column and the quotient the row, so the quarters run top
      // left, top right, bottom left, bottom right.
      for (int q = 0; q < 4; ++q)
        FillBlock(image, cell, def, x0 + q % 2 * h, y0 + q / 2 * h, h, px, byBlocks);
      return;
    }
  }
  for (int y = y0; y < y0 + size; ++y)
    for (int x = x0; x < x0 + size; ++x)
      image.Set(cell.x + x, cell.y + y, Pixel(def, CellPoint(x, y, px), px));
}

}  // namespace

SpriteAtlas SpriteAtlas::Draw(bool byBlocks) {
  SpriteAtlas atlas;
  atlas.image_ = RgbaImage(kAtlas, kAtlas);
  const int perRow = kAtlas / kCell;
  const int inner = kCell - 2 * kPad;
  // If blocks did not divide the drawing area evenly, the last ones would paint over the margin
  // and into the next cell.
  static_assert((kCell - 2 * kPad) % kBlock == 0);
  const float px = 2.0f / static_cast<float>(inner);  // one pixel in cell units
  std::vector<Def> defs = Definitions();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const Def& def = defs[i];
    // Cells fill row by row: definition 10 lands in column 2 of row 1, with its drawing at (260,
    // 132).
    int cx = static_cast<int>(i) % perRow * kCell + kPad;
    int cy = static_cast<int>(i) / perRow * kCell + kPad;
    for (int by = 0; by < inner; by += kBlock)
      for (int bx = 0; bx < inner; bx += kBlock)
        FillBlock(atlas.image_, {cx, cy}, def, bx, by, kBlock, px, byBlocks);
    Sprite s;
    s.name = def.name;
    s.size = glm::vec2(static_cast<float>(inner));
    s.border = def.border;
    float inset = def.kind == Def::Solid ? 2.0f : 0.0f;  // plain white: stay clear of the edges
    float k = 1.0f / static_cast<float>(kAtlas);
    // uvMin belongs to the bottom left corner, and image rows count downwards, so its v is the
    // larger one. For the white cell at (4, 4), uvMin is (6, 122) / 1024 and uvMax is (122, 6) /
    // 1024.
    s.uvMin = {(static_cast<float>(cx) + inset) * k, (static_cast<float>(cy + inner) - inset) * k};
    s.uvMax = {(static_cast<float>(cx + inner) - inset) * k, (static_cast<float>(cy) + inset) * k};
    atlas.sprites_.push_back(s);
  }
  return atlas;
}

SpriteAtlas SpriteAtlas::BuildDefault() {
  return Draw(true);
}

// Evaluates the distance function for every pixel of a shape, so it costs far more calls than
// BuildDefault.
SpriteAtlas SpriteAtlas::BuildDefaultPixelByPixel() {
  return Draw(false);
}

// Searches the list from the start and returns null for an unknown name. The result points into
// the atlas's own list, so it must not be kept longer than that list.
const Sprite* SpriteAtlas::Find(const std::string& name) const {
  for (const Sprite& s : sprites_)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace eng
