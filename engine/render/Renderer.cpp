/*
 * Draws a frame with OpenGL: enabled mesh renderers become items_, the sun's shadow map is filled
 * from them, visible items become one draw per material slot, and solids, sky, transparent
 * surfaces, world sprites and the user interface follow in that order. The steps pass data on
 * through members, so their order matters: CollectDraws reads what ShadowPass left in shadowsOn_
 * and lightViewProj_, and DrawSolid uploads the instances DrawTransparent uses. Draws point into
 * items_, and items into meshes_, so both must stay put until the frame is done. Meshes are cached
 * by description and surface programs by feature set.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"

namespace eng {

using namespace shaders;

namespace {

// Each plane is a normal pointing inwards (xyz) and an offset (w): a point is on the inner side
// when dot(n, point) + w >= 0.
struct Planes {
  glm::vec4 p[6];
};

// A clip point is inside when -w <= x <= w, and likewise for y and z. Since x + w is the point's
// product with row 3 plus row 0, each plane is a sum or difference of matrix rows, in world space
// when m starts from the world. The planes are not normalised, so only the sign of a distance
// means anything. glm stores columns, hence the gathering in `row`.
Planes FrustumPlanes(const glm::mat4& m) {
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Planes out;
  out.p[0] = row(3) + row(0);
  out.p[1] = row(3) - row(0);
  out.p[2] = row(3) + row(1);
  out.p[3] = row(3) - row(1);
  out.p[4] = row(3) + row(2);
  out.p[5] = row(3) - row(2);
  return out;
}

// Tests, for each plane, the box corner farthest along its normal: if that one is outside, the
// whole box is. For the plane x >= 2 (n = (1, 0, 0), w = -2) and a box from 0 to 1 in x, 1 - 2 is
// negative and the box is out. A box near a corner of the volume may pass though it misses it,
// which costs a draw but loses nothing.
bool BoxInside(const Planes& planes, glm::vec3 lo, glm::vec3 hi) {
  for (const glm::vec4& pl : planes.p) {
    glm::vec3 n(pl);
    glm::vec3 far(n.x >= 0 ? hi.x : lo.x, n.y >= 0 ? hi.y : lo.y, n.z >= 0 ? hi.z : lo.z);
    if (glm::dot(n, far) + pl.w < 0) return false;
  }
  return true;
}

GLuint MakeTexture(const RgbaImage& img, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are tightly packed, so no padding may be assumed between them.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               img.pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Must follow the upload, since the smaller levels are made from level 0; the mipmap filter set
  // above needs them all.
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

glm::vec3 Rgb(const glm::vec4& c) {
  return glm::vec3(c);
}

// The part of the shadow map, in the sun's clip coordinates (x, y), that
// pixels on the screen can read: what the camera sees up to its far plane,
// short of the map's far end (beyond it nothing is shadowed); what lies beyond
// the map's sides reads its edge. A caster whose box, seen from the sun,
// misses it darkens nothing on the screen.
struct ReadRegion {
  glm::vec2 lo{1.0f}, hi{-1.0f};  // empty

  // Projects the box as a centre and a half extent. The sun's projection is orthographic, so no
  // divide by w is needed, and the absolute values of a matrix row times the half sizes give the
  // reach on that axis: a row of (0.05, 0, 0.05) and half sizes of 1 reach 0.1 to either side.
  // Boxes that merely touch the region count as meeting it.
  bool Meets(const glm::mat4& lightViewProj, glm::vec3 boxLo, glm::vec3 boxHi) const {
    const glm::vec3 c = (boxLo + boxHi) * 0.5f, e = (boxHi - boxLo) * 0.5f;
    const glm::vec2 at(lightViewProj * glm::vec4(c, 1.0f));
    const glm::vec2 reach(
        glm::dot(glm::abs(glm::vec3(lightViewProj[0][0], lightViewProj[1][0], lightViewProj[2][0])),
                 e),
        glm::dot(glm::abs(glm::vec3(lightViewProj[0][1], lightViewProj[1][1], lightViewProj[2][1])),
                 e));
    return at.x + reach.x >= lo.x && at.x - reach.x <= hi.x && at.y + reach.y >= lo.y &&
           at.y - reach.y <= hi.y;
  }
};

// The corners of what the camera sees from `nearD` to `farD` along its view,
// in the world: near then far; in each, by y then x.
void ViewCorners(const Camera& cam, float aspect, float nearD, float farD, glm::vec3 (&out)[8]) {
  const Transform& ct = cam.transform();
  // Counting up in this loop order makes the index a bit pattern: 1 for the right side, 2 for the
  // top, 4 for the far end. The edge table in MapReadRegion relies on it.
  int k = 0;
  for (float d : {nearD, farD}) {
    // In perspective the half height grows with depth: at a field of view of 60 degrees and a
    // depth of 100 it is about 57.7. An orthographic view has the same height at any depth.
    const float hy = cam.orthographic ? cam.orthographicSize
                                      : d * std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    const float hx = hy * aspect;
    for (int sy = -1; sy <= 1; sy += 2)
      for (int sx = -1; sx <= 1; sx += 2)
        out[k++] = ct.position() + ct.rotation() * glm::vec3(hx * static_cast<float>(sx),
                                                             hy * static_cast<float>(sy), d);
  }
}

// Carries the view's corners into the sun's clip space, cuts the volume at z = 1 and takes the
// rectangle around what is left. That needs an orthographic lightViewProj, as the corners are not
// divided by w.
ReadRegion MapReadRegion(const Camera& cam, float aspect, const glm::mat4& lightViewProj,
                         int mapSize) {
  glm::vec3 corners[8];
  ViewCorners(cam, aspect, cam.nearClipPlane, cam.farClipPlane, corners);
  for (glm::vec3& p : corners) p = glm::vec3(lightViewProj * glm::vec4(p, 1.0f));
  ReadRegion r;
  bool any = false;
  auto take = [&](glm::vec3 p) {
    const glm::vec2 q(p);
    r.lo = any ? glm::min(r.lo, q) : q;
    r.hi = any ? glm::max(r.hi, q) : q;
    any = true;
  };
  // The corners on the near side of the map's far end, and where the edges
  // between them cross it.
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                        {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const glm::vec3& p : corners)
    if (p.z <= 1.0f) take(p);
  for (const auto& edge : kEdges) {
    const glm::vec3 a = corners[edge[0]], b = corners[edge[1]];
    // A negative product means the ends lie strictly on opposite sides, so the divisor cannot be
    // zero; an end exactly at 1 was taken as a corner above. With a.z = 0 and b.z = 4 the crossing
    // is a quarter of the way along.
    if ((a.z - 1.0f) * (b.z - 1.0f) < 0.0f) take(a + (b - a) * ((1.0f - a.z) / (b.z - a.z)));
  }
  if (!any) return r;
  // A few texels more all round: the filter's second texel, and receivers
  // looking up a little off their surface.
  const float margin = 8.0f / static_cast<float>(mapSize);
  // Clamping comes before the margin: a view wholly beyond one side, say x from 1.5 to 2, folds
  // onto the edge at 1, whose texels it reads, and the margin then gives that edge some width. The
  // other order would drop the margin at the map's sides.
  r.lo = glm::clamp(r.lo, -1.0f, 1.0f) - margin;
  r.hi = glm::clamp(r.hi, -1.0f, 1.0f) + margin;
  return r;
}

// Back faces are culled unless the surface is seen from both sides; a mirrored
// object (negative scale) winds the other way round.
void SetFaceCulling(bool twoSided, bool mirrored) {
  if (twoSided) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // A negative scale on one axis turns clockwise triangles counter-clockwise; without the swap
  // such an object would show its inside.
  glFrontFace(mirrored ? GL_CCW : GL_CW);
}

}  // namespace

// ---- World sprites
// -----------------------------------------------------------

WorldSprites::WorldSprites(SpriteBatch& batch, const SpriteAtlas& atlas, GLuint texture,
                           const Camera& camera)
    : batch_(batch), atlas_(atlas), texture_(texture) {
  // The camera's axes are copied once, so billboards made through this object face the camera as
  // it stood at construction.
  const Transform& t = camera.transform();
  cameraPosition = t.position();
  cameraRight = t.right();
  cameraUp = t.up();
  cameraForward = t.forward();
}

// An unknown name gives the atlas's white sprite, so callers need no null check.
const Sprite& WorldSprites::sprite(const std::string& name) const {
  const Sprite* s = atlas_.Find(name);
  return s ? *s : atlas_.white();
}

// Turns the camera's right and up axes within the picture plane and scales them to half the size.
// Positive degrees turn clockwise on the screen: at 90, r points down and u points right. The
// corners go round from bottom left, with uvMin there and uvMax at the top right.
void WorldSprites::Billboard(const Sprite& s, const glm::vec3& centre, const glm::vec2& size,
                             float rotationDegrees, const glm::vec4& color, SpriteBlend blend) {
  float a = glm::radians(rotationDegrees), c = std::cos(a), si = std::sin(a);
  glm::vec3 r = (cameraRight * c - cameraUp * si) * (size.x * 0.5f);
  glm::vec3 u = (cameraUp * c + cameraRight * si) * (size.y * 0.5f);
  glm::u8vec4 col = SpriteBatch::Pack(color);
  SpriteVertex v[4] = {{centre - r - u, {s.uvMin.x, s.uvMin.y}, col},
                       {centre + r - u, {s.uvMax.x, s.uvMin.y}, col},
                       {centre + r + u, {s.uvMax.x, s.uvMax.y}, col},
                       {centre - r + u, {s.uvMin.x, s.uvMax.y}, col}};
  batch_.Quad(texture_, blend, v);
}

// ---- Renderer
// ----------------------------------------------------------------

namespace {
// Starts at 1, so a MeshRenderer whose builtBy_ is still 0 matches no renderer.
std::uint64_t NextSerial() {
  static std::uint64_t last = 0;
  return ++last;
}
}  // namespace

// A browser compiles programs in its GPU process while the page goes on, until
// it is asked how one went. The sprites' program, which the first frame (a
// loading screen) needs, is compiled while the sprite atlas is drawn; the
// shadow and sky programs are started last and checked when first used, as
// the surface programs are compiled then.
Renderer::Renderer()
    : serial_(NextSerial()),
      batch_(std::make_unique<SpriteBatch>()),
      atlas_(SpriteAtlas::BuildDefault()) {
  batch_->CheckProgram();
  atlasTexture_ = MakeTexture(atlas_.image(), true);
  RgbaImage white(2, 2);
  std::fill(white.pixels.begin(), white.pixels.end(), std::uint8_t{255});
  // Mipmaps would add nothing to a texture of a single colour.
  whiteTexture_ = MakeTexture(white, false);
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(2, instanceBuffers_);

  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // Storage of a fixed size and format: another shadowSize_ would need a new texture.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup answers whether the given depth is at or before the stored one
  // instead of returning the depth, and linear filtering blends the answers of neighbouring
  // texels, which softens shadow edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // This framebuffer has a depth attachment alone, so its colour output and reads are turned off.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadow_ = GlProgram::Start("shadow", kShadowVertex, kShadowFragment);
  sky_ = GlProgram::Start("sky", kSkyVertex, kSkyFragment);
}

// The OpenGL context must still be current here, as these names mean nothing outside it.
Renderer::~Renderer() {
  for (GpuMesh& m : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteTextures(1, &atlasTexture_);
  glDeleteTextures(1, &whiteTexture_);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteBuffers(2, instanceBuffers_);
}

// Comparing descriptions first spares an unchanged renderer the building of its key text on each
// frame. The serial number matters because meshId_ is an index into the meshes_ of the renderer
// that made it; in another one the same number may be a different mesh.
int Renderer::MeshFor(MeshRenderer& r) {
  if (r.meshId_ >= 0 && r.builtBy_ == serial_ && r.builtDesc_ == r.mesh) return r.meshId_;
  r.builtDesc_ = r.mesh;
  r.meshId_ = MeshId(r.mesh.Key(), r.mesh);
  r.builtBy_ = serial_;
  return r.meshId_;
}

// Returns an index into meshes_, building and uploading the mesh the first time its key is seen.
// `key` must be desc.Key(), or two shapes could share one entry. Ids are kept by mesh renderers
// and in `coarser`, so entries must not be removed or reordered.
int Renderer::MeshId(const std::string& key, const MeshDesc& desc) {
  auto it = meshIds_.find(key);
  if (it == meshIds_.end()) {
    MeshData data = BuildMesh(desc);
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // Locations 4 to 13 carry per-instance data: the model matrix in 4 to 7, the normal matrix in
    // 8 to 10, then colour, emission and rim. A divisor of 1 steps them once per instance instead
    // of per vertex. Their buffer and offsets change with each run, so BindInstances sets them.
    for (GLuint loc = 4; loc <= 13; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
    // The vertex array remembers the index buffer bound while it is current, so it is released
    // before anything else can bind another.
    glBindVertexArray(0);
    for (auto& s : data.subMeshes) {
      g.subMeshes.emplace_back(s.firstIndex, s.indexCount);
      // Starts inside out, so the first vertex sets both ends. The bounds come from the vertices
      // this slot's triangles use, not from the whole mesh, since CollectDraws sorts slots
      // separately.
      glm::vec3 lo(1e30f), hi(-1e30f);
      for (std::uint32_t i = s.firstIndex; i < s.firstIndex + s.indexCount; ++i) {
        const glm::vec3& p = data.vertices[data.indices[i]].position;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      // A slot without triangles would keep the inside-out box; the mesh's own bounds give it a
      // sensible centre.
      if (!s.indexCount) {
        lo = data.boundsMin;
        hi = data.boundsMax;
      }
      g.subMeshCentres.push_back((lo + hi) * 0.5f);
      g.subMeshHalfSizes.push_back((hi - lo) * 0.5f);
    }
    g.boundsMin = data.boundsMin;
    g.boundsMax = data.boundsMax;
    meshes_.push_back(std::move(g));
    it = meshIds_.emplace(key, static_cast<int>(meshes_.size() - 1)).first;
  }
  return it->second;
}

// Picks the mesh for an object whose bounding radius covers `pixels` on the screen. A radius of 8
// gives level 0, facets halved; 3 gives level 1, facets quartered. For 16 segments and 10 rings
// that is 8 and 5, then 6 and 4, where the quarter is held by Coarser's minimum.
const Renderer::GpuMesh& Renderer::MeshAtSize(int id, const MeshDesc& desc, float pixels) {
  // Below these radii the facets dropped are under a pixel wide: round
  // things far down the track keep their outline and cost a fraction of the
  // triangles (each of which the rasteriser sets up whatever its size).
  const int level = pixels < 5.0f ? 1 : pixels < 12.0f ? 0 : -1;
  if (level < 0) return meshes_[static_cast<std::size_t>(id)];
  // A negative entry means not looked up yet. This reference is written after MeshId, which may
  // append to meshes_, so growing that container must not move its elements.
  int& coarser = meshes_[static_cast<std::size_t>(id)].coarser[level];
  if (coarser < 0) {
    const MeshDesc fewer = Coarser(desc, level == 0 ? 2 : 4);
    // A shape without round parts comes back unchanged; storing its own id ends the search for
    // good instead of repeating it each frame.
    coarser = fewer == desc ? id : MeshId(fewer.Key(), fewer);
  }
  return meshes_[static_cast<std::size_t>(coarser)];
}

void Renderer::Render(Engine& engine) {
  // Comes first because it notes the framebuffer the caller has bound, before the shadow pass
  // binds its own.
  const View view = BeginFrame(engine);
  CollectItems(view);
  // 1. The sun's shadow map.
  shadowsOn_ = false;
  const Light* light = view.light;
  if (view.camera && light && light->shadows && light->intensity > 0 && light->shadowStrength > 0)
    ShadowPass(items_, *view.camera, view.aspect);
  // Comes after the shadow pass, as it is also what returns to the frame's framebuffer and
  // viewport.
  ClearScreen(view);
  if (view.camera) {
    // 2. Solid things, front to back.
    CollectDraws(view);
    // Needs the shadow matrix to be final and must precede the first surface draw, which copies
    // these values into its program.
    SetFrameUniforms(view);
    DrawSolid();
    // 3. The sky, where nothing was drawn.
    if (view.sky) DrawSky(*view.camera, view.aspect, *view.sky);
    // 4. Transparent things, far to near.
    DrawTransparent();
    // 5. World sprites.
    DrawWorldSprites(view);
  }
  // 6. The user interface.
  DrawUi(view.size);
  EndFrame();
}

Renderer::View Renderer::BeginFrame(Engine& engine) {
  stats_ = RenderStats{};
  batch_->ResetStats();
  GLint fb = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
  lastFramebuffer_ = static_cast<GLuint>(fb);
  View v;
  // A screen of zero size, as a minimised window may report, would make the aspect below divide by
  // zero.
  v.size = glm::max(engine.input.screenSize(), glm::ivec2(1));
  lastSize_ = v.size;
  v.camera = Camera::main();
  v.settings = RenderSettings::Active();
  v.light = Light::main();
  const Material* sky =
      v.settings && v.settings->skybox && v.settings->skybox->shader == Material::Shader::Sky
          ? v.settings->skybox.get()
          : nullptr;
  // The sky shows only when the settings name a Sky material and the camera also asks for a
  // skybox.
  if (v.camera && v.camera->clearFlags == Camera::ClearFlags::Skybox) v.sky = sky;
  v.aspect = static_cast<float>(v.size.x) / static_cast<float>(v.size.y);
  if (v.camera) {
    // The camera's aspect may be an override, so it replaces the screen's, and the shadow and sky
    // passes are given the same value.
    v.aspect = v.camera->aspect();
    v.viewProj = v.camera->ProjectionMatrix(v.aspect) * v.camera->worldToCameraMatrix();
  }
  return v;
}

// Fills items_ with one entry per drawable renderer, with its world bounds and the level of detail
// for its size on the screen. Nothing is culled here, since an object out of view can still cast a
// shadow into it.
void Renderer::CollectItems(const View& view) {
  items_.clear();
  // Screen pixels per world unit at a depth of one (perspective) or at any
  // depth (orthographic).
  float pixelsPerUnit = 0;
  glm::vec3 eye(0.0f), forward(0.0f, 0.0f, 1.0f);
  if (view.camera) {
    const Camera& cam = *view.camera;
    const float halfHeight =
        cam.orthographic ? cam.orthographicSize : std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    // A height of 1280 and a field of view of 60 degrees give 640 / 0.577, about 1109 pixels per
    // unit at depth 1. A thing of radius 0.5 at depth 100 then covers about 5.5 pixels and gets
    // the halved mesh.
    pixelsPerUnit = static_cast<float>(view.size.y) * 0.5f / std::max(halfHeight, 1e-6f);
    eye = cam.transform().position();
    forward = cam.transform().forward();
  }
  for (MeshRenderer* r : MeshRenderer::Enabled()) {
    if (!r->isActiveAndEnabled() || r->sharedMaterials.empty()) continue;
    const int id = MeshFor(*r);
    const GpuMesh& mesh = meshes_[static_cast<std::size_t>(id)];
    // The item keeps the mesh's address while later turns of this loop may still add meshes, so
    // meshes_ must keep its elements in place as it grows.
    Item it{r, &mesh, r->transform().localToWorldMatrix(), {}, {}, false};
    glm::vec3 c = (mesh.boundsMin + mesh.boundsMax) * 0.5f,
              e = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    glm::vec3 wc = glm::vec3(it.model * glm::vec4(c, 1.0f));
    // The absolute values of the matrix columns times the half sizes give the upright box around
    // the turned one. A cube of half size 0.5 turned 45 degrees about y reaches 0.707 along x and
    // z. Transforming two corners alone would come out too small.
    glm::mat3 abs3(glm::abs(glm::vec3(it.model[0])), glm::abs(glm::vec3(it.model[1])),
                   glm::abs(glm::vec3(it.model[2])));
    glm::vec3 we = abs3 * e;
    it.boundsMin = wc - we;
    it.boundsMax = wc + we;
    // Things behind the camera keep every facet: their shadows may show.
    const float depth = glm::dot(wc - eye, forward);
    const float radius = glm::length(we);
    // Beyond its own radius the thing lies wholly ahead of the camera, and the depth divided by
    // below is above zero.
    if (view.camera && depth > radius) {
      const float pixels = radius * pixelsPerUnit / (view.camera->orthographic ? 1.0f : depth);
      it.mesh = &MeshAtSize(id, r->mesh, pixels);
    }
    items_.push_back(it);
  }
  stats_.renderers = static_cast<int>(items_.size());
}

void Renderer::ClearScreen(const View& view) {
  glBindFramebuffer(GL_FRAMEBUFFER, lastFramebuffer_);
  glViewport(0, 0, view.size.x, view.size.y);
  // Clearing obeys the write masks, so a mask left off by an earlier draw would keep old depths or
  // colours on the screen.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glm::vec4 clear = view.camera ? view.camera->backgroundColor : glm::vec4(0, 0, 0, 1);
  // The sky's horizon colour stands in for the camera's background until the sky is drawn.
  if (view.sky) clear = view.sky->GetColor("_HorizonColor");
  glClearColor(clear.x, clear.y, clear.z, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Turns visible items into draws_, one per material slot: solid ones first, near to far, then
// transparent ones, far to near. Each draw keeps the address of its item, so items_ must not
// change before the transparent draws are done.
void Renderer::CollectDraws(const View& view) {
  const Planes frustum = FrustumPlanes(view.viewProj);
  const Planes shadowBox = FrustumPlanes(lightViewProj_);
  const glm::vec3 camPos = view.camera->transform().position();
  const glm::vec3 camFwd = view.camera->transform().forward();
  draws_.clear();
  static const Material fallback(Material::Shader::Lit, Color(0.8f, 0.8f, 0.8f, 1));
  auto isTransparent = [](const Material& m) {
    return m.transparent || m.shader == Material::Shader::ParticleAdditive ||
           m.shader == Material::Shader::ParticleAlpha || m.shader == Material::Shader::UI;
  };
  const glm::vec3 fwdSize = glm::abs(camFwd);
  for (Item& it : items_) {
    it.visible = BoxInside(frustum, it.boundsMin, it.boundsMax);
    if (!it.visible) continue;
    ++stats_.drawn;
    const auto& mats = it.renderer->sharedMaterials;
    int nSub = static_cast<int>(it.mesh->subMeshes.size());
    // Covers both mismatches. Two submeshes with three materials draw submeshes 0, 1 and 1 again;
    // three submeshes with one material draw the last two with the grey fallback, as does a null
    // entry.
    int slots = std::max(nSub, static_cast<int>(mats.size()));
    // Receivers out of the shadow map's reach skip its lookups.
    const bool inShadow = shadowsOn_ && it.renderer->receiveShadows &&
                          BoxInside(shadowBox, it.boundsMin, it.boundsMax);
    const glm::mat3 abs3(glm::abs(glm::vec3(it.model[0])), glm::abs(glm::vec3(it.model[1])),
                         glm::abs(glm::vec3(it.model[2])));
    for (int s = 0; s < slots; ++s) {
      const int sub = std::min(s, nSub - 1);
      const std::size_t part = static_cast<std::size_t>(sub);
      const Material* m = s < static_cast<int>(mats.size()) && mats[static_cast<std::size_t>(s)]
                              ? mats[static_cast<std::size_t>(s)].get()
                              : &fallback;
      if (m->shader == Material::Shader::Sky) continue;
      // Each part by its own bounds. Solid parts go by their far side: a
      // slab laid on a box (the top of a platform) goes before the box and
      // hides the face under it, and the sea under the whole track, though
      // it starts at the camera, goes after the track, whose pixels then
      // hide it instead of being shaded over it.
      const glm::vec3 centre(it.model * glm::vec4(it.mesh->subMeshCentres[part], 1.0f));
      float dist = glm::dot(centre - camPos, camFwd);
      const bool transparent = isTransparent(*m);
      // Adds the part's half depth along the view. Looking straight down on the platform from the
      // Mesh.h example, with the plate's centre 10 away, the plate ends at 10 + 0.05 and the box
      // at 10.3 + 0.25, so the plate goes first. Transparent parts keep the distance of their
      // centre.
      if (!transparent) dist += glm::dot(fwdSize, abs3 * it.mesh->subMeshHalfSizes[part]);
      bool lit = m->shader == Material::Shader::Lit;
      draws_.push_back({&it, m, sub, dist, m->texture.empty() ? nullptr : atlas_.Find(m->texture),
                        lit, lit && inShadow, m->doubleSided,
                        glm::determinant(glm::mat3(it.model)) < 0, transparent});
    }
  }
  // Stable partition and sorts keep draws at equal distance in slot order, so extra materials laid
  // over the last slot follow the one beneath them.
  auto split = std::stable_partition(draws_.begin(), draws_.end(),
                                     [](const Draw& d) { return !d.transparent; });
  std::stable_sort(draws_.begin(), split,
                   [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
  std::stable_sort(split, draws_.end(),
                   [](const Draw& a, const Draw& b) { return a.distance > b.distance; });
  firstTransparent_ = static_cast<std::size_t>(split - draws_.begin());
}

void Renderer::SetFrameUniforms(const View& view) {
  const Light* light = view.light;
  const RenderSettings* settings = view.settings;
  // A new frame number makes each surface program take the shared values again at its first use.
  ++frame_;
  frameUniforms_.viewProj = view.viewProj;
  frameUniforms_.cameraPos = view.camera->transform().position();
  // Points from the surface towards the sun, against the light's own direction. Without a light
  // the colour is black, and up is merely a valid direction.
  frameUniforms_.lightDir = light ? -light->transform().forward() : glm::vec3(0, 1, 0);
  frameUniforms_.lightColor = light ? Rgb(light->color) * light->intensity : glm::vec3(0.0f);
  // Supplies the default ambient light and fog when a scene has no settings. It is never enabled,
  // so it does not join the engine's list.
  RenderSettings defaults;
  const RenderSettings& rs = settings ? *settings : defaults;
  frameUniforms_.ambientSky = Rgb(rs.ambientColor);
  frameUniforms_.ambientGround = Rgb(rs.ambientGroundColor);
  frameUniforms_.fog = rs.fog;
  // The end distance and one over the fog's depth, so that the division is done once: fog from 40
  // to 160 gives 160 and 1/120. The floor keeps it finite when start and end meet.
  frameUniforms_.fogRange = {rs.fogEndDistance,
                             1.0f / std::max(rs.fogEndDistance - rs.fogStartDistance, 0.0001f)};
  frameUniforms_.fogColor = Rgb(rs.fogColor);
  frameUniforms_.shadowStrength = light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f;
  // The units must match the sampler numbers set in SurfaceProgram: 1 for the shadow map, 0 for
  // the atlas. Unit 0 is left active, so later binds do not replace the shadow map.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
}

// Groups the solid draws into runs, uploads the instances of solid and transparent draws together,
// and draws the solid runs. It must run even when nothing is solid, because DrawTransparent
// depends on the runs and the buffer made here.
void Renderer::DrawSolid() {
  const auto split = draws_.begin() + static_cast<std::ptrdiff_t>(firstTransparent_);
  // Solid draws go front to back, as runs that share a call; transparent
  // ones one by one, far to near. The instances of both are uploaded here,
  // in that order. A run goes by its farthest member: the sea's tiles, drawn
  // in one call, go after the track over them even when the tile under the
  // camera ends just ahead of it.
  std::vector<std::vector<const Draw*>>& solid = solidRuns_;
  std::vector<std::vector<const Draw*>>& clear = clearRuns_;
  solid.clear();
  clear.clear();
  for (auto d = draws_.begin(); d != split; ++d) {
    auto run =
        std::find_if(solid.begin(), solid.end(), [&](auto& r) { return r[0]->SharesCallWith(*d); });
    if (run == solid.end())
      solid.push_back({&*d});
    else
      run->push_back(&*d);
  }
  // Members joined their run near to far, so its last is its farthest (and
  // no two runs share it: the order is total, and sorting keeps the buffers).
  std::sort(solid.begin(), solid.end(), [](const auto& a, const auto& b) {
    const Draw* x = a.back();
    const Draw* y = b.back();
    // At equal distance the address decides, which is the order in draws_, so the result does not
    // change with the sort's inner workings.
    return x->distance != y->distance ? x->distance < y->distance : x < y;
  });
  // One run per transparent draw: grouping them would break the far to near order that blending
  // needs.
  for (auto d = split; d != draws_.end(); ++d) clear.push_back({&*d});
  instances_.clear();
  for (auto* runs : {&solid, &clear})
    for (auto& run : *runs)
      for (const Draw* d : run) {
        const Material& m = *d->material;
        Instance in;
        in.model = d->item->model;
        // The inverse transpose keeps normals at right angles to their surface under uneven scale.
        // With a scale of (2, 1, 1) a normal along (1, 1, 0) becomes (0.5, 1, 0), while the model
        // matrix would tilt it the wrong way, to (2, 1, 0).
        glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(in.model)));
        in.normal[0] = n[0];
        in.normal[1] = n[1];
        in.normal[2] = n[2];
        in.color = m.color();
        // Smoothness travels in the fourth component of the emission, which has no other use for
        // it.
        in.emission = glm::vec4(Rgb(m.GetColor("_EmissionColor")),
                                std::clamp(m.GetFloat("_Smoothness"), 0.0f, 1.0f));
        in.rim = m.GetFloat("_Rim");
        instances_.push_back(in);
      }
  // Buffer 0 holds the shadow casters, so the two passes do not overwrite each other's instances
  // within a frame.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffers_[1]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);

  glEnable(GL_DEPTH_TEST);
  // Equal depths pass, so an extra material can draw the last slot again exactly over itself.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  DrawRuns(solid, false);
}

void Renderer::DrawTransparent() {
  if (clearRuns_.empty()) return;
  glEnable(GL_BLEND);
  // Depths are tested but not written: a transparent surface stays hidden behind solid things, yet
  // does not hide what is blended after it.
  glDepthMask(GL_FALSE);
  DrawRuns(clearRuns_, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::DrawWorldSprites(const View& view) {
  WorldSprites sprites(*batch_, atlas_, atlasTexture_, *view.camera);
  batch_->Begin(view.viewProj, true);
  DrawParticles(sprites);
  // Listeners add to the same batch after the particles. They must not keep `sprites`, which ends
  // with this function.
  onDrawWorldSprites.Raise(sprites);
  batch_->End();
}

void Renderer::EndFrame() {
  // Leaves a known state for whatever uses the context next; depth writes in particular must be on
  // for a later depth clear to work.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The batch has counted its own calls since the reset in BeginFrame, so they are added once.
  stats_.drawCalls += batch_->drawCalls();
}

// Fits an orthographic box to the near part of the view as seen from the sun and draws the
// casters' depths into the shadow map. Light::main() must not be null, which Render checks. Leaves
// lightViewProj_, shadowTexelWorld_ and shadowsOn_ for the surface draws.
void Renderer::ShadowPass(const std::vector<Item>& items, const Camera& cam, float aspect) {
  Light& light = *Light::main();
  // A sphere around the near part of the view; its box in the light's frame.
  float nearD = cam.nearClipPlane,
        farD = std::min(cam.farClipPlane, std::max(light.shadowDistance, nearD + 1.0f));
  glm::vec3 corners[8];
  ViewCorners(cam, aspect, nearD, farD, corners);
  glm::vec3 centre(0.0f);
  for (auto& c : corners) centre += c / 8.0f;
  float radius = 0;
  for (auto& c : corners) radius = std::max(radius, glm::length(c - centre));
  // The sphere keeps its size as the camera turns; rounding up also hides small float differences.
  // A radius that changed would change the texel size and make shadow edges shimmer.
  radius = std::ceil(radius);
  glm::quat q = light.transform().rotation();
  float texel = 2.0f * radius / static_cast<float>(shadowSize_);
  // Snap the centre to whole texels in the light's frame so shadows do not
  // crawl.
  glm::vec3 lc = glm::inverse(q) * centre;
  // With texels of 0.04 a centre at 1.23 moves to 1.20. Depth is left alone, since moving along
  // the light does not shift the texel grid.
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  glm::mat4 lightToWorld = glm::mat4_cast(q);
  lightToWorld[3] = glm::vec4(q * lc, 1.0f);
  const float behind = 150.0f;  // casters between the sun and the view
  // The near end is pulled 150 units towards the sun, so tall or distant casters outside the
  // sphere still land in the map. A radius of 40 covers depths from -190 to 40 around the centre.
  lightViewProj_ = glm::orthoLH_NO(-radius, radius, -radius, radius, -radius - behind, radius) *
                   glm::inverse(lightToWorld);
  shadowTexelWorld_ = texel;
  Planes box = FrustumPlanes(lightViewProj_);
  // Narrower than the box above: it drops casters that are inside the map but shade only places
  // the camera cannot see.
  const ReadRegion read = MapReadRegion(cam, aspect, lightViewProj_, shadowSize_);

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDepthMask(GL_TRUE);
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths a little away from the sun, more on steep slopes, so that lit
  // surfaces do not shadow themselves through rounding. It is switched off after the pass, or it
  // would shift the visible surfaces too.
  glPolygonOffset(1.5f, 3.0f);
  // The constructor only started this program; its result is asked for here, at first use, and it
  // must be ready before Use().
  shadow_.Check();
  shadow_.Use();
  shadow_.Set("uLightViewProj", lightViewProj_);
  // Casters that share a mesh and a culling rule go in one call.
  struct Caster {
    const Item* item;
    bool twoSided, mirrored;
  };
  std::vector<std::vector<Caster>> runs;
  for (const Item& it : items) {
    if (!it.renderer->castShadows || !BoxInside(box, it.boundsMin, it.boundsMax) ||
        !read.Meets(lightViewProj_, it.boundsMin, it.boundsMax))
      continue;
    // One solid Lit material is enough to cast a shadow, and the whole mesh then casts it,
    // transparent slots included. One double-sided material among the solid ones turns culling off
    // for all of them.
    bool solid = false, twoSided = false;
    for (const MaterialPtr& m : it.renderer->sharedMaterials)
      if (m && m->shader == Material::Shader::Lit && !m->transparent) {
        solid = true;
        twoSided = twoSided || m->doubleSided;
      }
    if (!solid) continue;
    ++stats_.shadowCasters;
    Caster c{&it, twoSided, glm::determinant(glm::mat3(it.model)) < 0};
    // The mesh pointer already reflects the level of detail, so near and far copies of one shape
    // fall into separate runs.
    auto run = std::find_if(runs.begin(), runs.end(), [&](auto& r) {
      return r[0].item->mesh == it.mesh && r[0].twoSided == c.twoSided &&
             r[0].mirrored == c.mirrored;
    });
    if (run == runs.end())
      runs.push_back({c});
    else
      run->push_back(c);
  }
  instances_.clear();
  for (auto& run : runs)
    for (const Caster& c : run) {
      Instance in{};
      in.model = c.item->model;
      instances_.push_back(in);
    }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffers_[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
  // Index of the run's first instance in the buffer, which was filled in the same run order.
  std::size_t first = 0;
  for (auto& run : runs) {
    const Caster& c = run[0];
    SetFaceCulling(c.twoSided, c.mirrored);
    const GpuMesh& mesh = *c.item->mesh;
    BindInstances(mesh, instanceBuffers_[0], first);
    GLsizei count = 0;
    // Materials make no difference to depth, so all slots go in one call from index 0. That needs
    // the submesh ranges to lie back to back from the start of the index buffer.
    for (auto& sub : mesh.subMeshes) count += static_cast<GLsizei>(sub.second);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(run.size()));
    first += run.size();
    ++stats_.drawCalls;
    stats_.triangles += count / 3 * static_cast<int>(run.size());
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  // With no casters the map is empty and would darken nothing, so surfaces use the cheaper
  // programs without lookups.
  shadowsOn_ = stats_.shadowCasters > 0;
}

// Returns the program for a set of features, in use and with this frame's values set; a variant is
// compiled when first asked for. The key has one bit per feature: lit, textured and fogged without
// shadows is 1 + 2 + 8 = 11, so surfaces_ needs 16 entries.
GlProgram& Renderer::SurfaceProgram(bool lit, bool textured, bool shadows, bool fog) {
  int key = (lit ? 1 : 0) | (textured ? 2 : 0) | (shadows ? 4 : 0) | (fog ? 8 : 0);
  Variant& v = surfaces_[static_cast<std::size_t>(key)];
  if (!v.program) {
    std::string defs;
    if (lit) defs += "#define LIT\n";
    if (textured) defs += "#define TEXTURED\n";
    if (lit && shadows) defs += "#define SHADOWS\n";  // the sun only reaches lit surfaces
    if (fog) defs += "#define FOG\n";
    v.program =
        std::make_unique<GlProgram>("surface", defs + kSurfaceVertex, defs + kSurfaceFragment);
  }
  GlProgram& p = *v.program;
  p.Use();
  // Uniforms stay with their program, so the shared ones are set once per frame however many runs
  // use it. What differs between runs must be set by the caller each time.
  if (v.frame != frame_) {
    v.frame = frame_;
    const FrameUniforms& f = frameUniforms_;
    p.Set("uViewProj", f.viewProj);
    p.Set("uCameraPos", f.cameraPos);
    p.Set("uLightDir", f.lightDir);
    p.Set("uLightColor", f.lightColor);
    p.Set("uAmbientSky", f.ambientSky);
    p.Set("uAmbientGround", f.ambientGround);
    p.Set("uFog", f.fogRange);
    p.Set("uFogColor", f.fogColor);
    p.Set("uLightViewProj", lightViewProj_);
    p.Set("uShadowStrength", f.shadowStrength);
    // One and a half texels in world units, so the offset follows the shadow box: 0.06 for texels
    // of 0.04.
    p.Set("uShadowNormalOffset", shadows ? shadowTexelWorld_ * 1.5f : 0.0f);
    p.Set("uShadowMap", 1);
    p.Set("uAtlas", 0);
  }
  return p;
}

// Compares whatever must stay fixed within one call: the index range, the program, the texture
// rectangle and the culling. Colour, emission, smoothness and rim are per instance and may differ,
// so platforms of many colours still share a call. A new per-material value must go into Instance
// or be compared here.
bool Renderer::Draw::SharesCallWith(const Draw& o) const {
  return item->mesh == o.item->mesh && subMesh == o.subMesh && texture == o.texture &&
         lit == o.lit && shadows == o.shadows && doubleSided == o.doubleSided &&
         mirrored == o.mirrored && material->shader == o.material->shader;
}

// Points the mesh's instance attributes at the run's first instance. The draw call has no argument
// for a starting instance, so the offset goes into the pointers. Each pointer also records the
// array buffer bound at that moment, hence the bind before them.
void Renderer::BindInstances(const GpuMesh& mesh, GLuint buffer, std::size_t firstInstance) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  auto at = [&](std::size_t field) {
    return reinterpret_cast<const void*>(firstInstance * sizeof(Instance) + field);
  };
  const GLsizei stride = sizeof(Instance);
  // An attribute holds at most four floats, so the matrix goes in as four columns at neighbouring
  // locations.
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) + i * sizeof(glm::vec4)));
  for (GLuint i = 0; i < 3; ++i)
    glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, normal) + i * sizeof(glm::vec3)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
  glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emission)));
  glVertexAttribPointer(13, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, rim)));
}

void Renderer::DrawRuns(const std::vector<std::vector<const Draw*>>& runs, bool transparent) {
  // Instances were written run after run: solid runs first, then transparent
  // ones.
  std::size_t first = transparent ? instances_.size() - runs.size() : 0;
  for (const auto& run : runs) {
    const Draw& d = *run[0];
    const Material& m = *d.material;
    GlProgram& p = SurfaceProgram(d.lit, d.texture != nullptr, d.shadows, frameUniforms_.fog);
    // Differs between runs that share a program, so it is set for each run and not with the
    // frame's values.
    if (d.texture) p.Set("uUvRect", glm::vec4(d.texture->uvMin, d.texture->uvMax));
    if (transparent) {
      // Additive surfaces add their colour, weighted by alpha, to what is there and leave the
      // target's alpha alone; the others cover it in proportion to their alpha.
      if (m.shader == Material::Shader::ParticleAdditive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    SetFaceCulling(d.doubleSided, d.mirrored);
    const GpuMesh& mesh = *d.item->mesh;
    BindInstances(mesh, instanceBuffers_[1], first);
    auto [firstIndex, count] = mesh.subMeshes[static_cast<std::size_t>(d.subMesh)];
    // The index offset is given in bytes: a first index of 36 with 4-byte indices is 144.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(firstIndex) *
                                                          sizeof(std::uint32_t)),
                            static_cast<GLsizei>(run.size()));
    first += run.size();
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(count / 3 * run.size());
  }
  glBindVertexArray(0);
}

void Renderer::DrawSky(const Camera& cam, float aspect, const Material& sky) {
  const Transform& t = cam.transform();
  glm::vec3 right = t.right(), up = t.up(), fwd = t.forward();
  if (cam.orthographic) {
    // Orthographic rays are parallel and would show one colour everywhere. A fixed vertical spread
    // keeps the gradient, and no sideways spread is needed.
    right = glm::vec3(0.0f);
    up *= 0.6f;
  } else {
    float ty = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    // Scales the axes so that forward plus or minus right and up passes through the view's
    // corners: 90 degrees and an aspect of 0.5 give up a length of 1 and right 0.5.
    right *= ty * aspect;
    up *= ty;
  }
  sky_.Check();
  sky_.Use();
  sky_.Set("uRight", right);
  sky_.Set("uUp", up);
  sky_.Set("uForward", fwd);
  sky_.Set("uTop", Rgb(sky.GetColor("_TopColor")));
  sky_.Set("uHorizon", Rgb(sky.GetColor("_HorizonColor")));
  sky_.Set("uBottom", Rgb(sky.GetColor("_BottomColor")));
  // Without the property the exponent is 1; the floor keeps it above zero.
  sky_.Set("uExponent",
           std::max(0.05f, sky.HasProperty("_Exponent") ? sky.GetFloat("_Exponent") : 1.0f));
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The sky leaves the depth buffer as it is, so it hides nothing that is drawn after it.
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  // One triangle without vertex buffers; the empty vertex array has no attributes enabled, so the
  // shader has only the vertex number to go by.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

// ---- Particles
// ---------------------------------------------------------------

void Renderer::DrawParticles(WorldSprites& sprites) {
  // Effects far to near, and within an alpha-blended effect its particles far
  // to near, so that what is nearer covers what is behind it.
  const glm::vec3 eye = sprites.cameraPosition, forward = sprites.cameraForward;
  // The lists are members so that their memory is reused from frame to frame. Effects are ordered
  // by their own position, so the particles of two overlapping effects are not interleaved.
  particleSystems_.clear();
  for (const ParticleSystem* ps : ParticleSystem::Enabled())
    if (ps->isActiveAndEnabled() && ps->particleCount() > 0)
      particleSystems_.push_back({glm::dot(ps->transform().position() - eye, forward), ps});
  std::sort(particleSystems_.begin(), particleSystems_.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  const Sprite& soft = sprites.sprite("soft");
  for (const auto& [depth, ps] : particleSystems_) {
    const Material* m = ps->material.get();
    const SpriteBlend blend = m && m->shader == Material::Shader::ParticleAdditive
                                  ? SpriteBlend::Additive
                                  : SpriteBlend::Alpha;
    const Sprite& sprite = m && !m->texture.empty() ? sprites.sprite(m->texture) : soft;
    // A missing material, or one without its main colour, leaves the particles' own colours
    // unchanged.
    const glm::vec4 tint =
        m && m->HasProperty(m->mainColorProperty) ? glm::vec4(m->color()) : glm::vec4(1.0f);
    // Local-space particles move with the effect: one matrix for them all.
    const bool local = ps->simulationSpace == ParticleSimulationSpace::Local;
    const glm::mat4 toWorld = local ? ps->transform().localToWorldMatrix() : glm::mat4(1.0f);
    const std::vector<Particle>& particles = ps->particles();
    particleOrder_.clear();
    for (std::size_t i = 0; i < particles.size(); ++i) {
      const Particle& p = particles[i];
      // Particles without size or opacity would cost sorting and blending and show nothing.
      if (p.size <= 0.0f || p.color.w * tint.w <= 0.0f) continue;
      const glm::vec3 at = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
      // Keeps the world position beside the depth, so the drawing loop need not transform it
      // again.
      particleOrder_.push_back({glm::dot(at - eye, forward), static_cast<std::uint32_t>(i), at});
    }
    // Additive light sums to the same in any order, so sorting is spent on alpha blending alone.
    if (blend == SpriteBlend::Alpha)
      std::sort(particleOrder_.begin(), particleOrder_.end(),
                [](const ParticleOrder& a, const ParticleOrder& b) { return a.depth > b.depth; });
    for (const ParticleOrder& o : particleOrder_) {
      const Particle& p = particles[o.index];
      sprites.Billboard(sprite, o.position, glm::vec2(p.size), 0.0f, p.color * tint, blend);
    }
  }
}

}  // namespace eng
