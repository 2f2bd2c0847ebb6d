#pragma once
// Draws a frame of the running engine with OpenGL ES 3.0.
//
// Each frame, into the framebuffer bound when Render is called, at the
// engine's screen size (Input::screenSize):
//   1. the sun's shadow map (solid renderers that cast shadows, near the
//   camera)
//   2. every active MeshRenderer of all loaded scenes that the main camera can
//      see, solid materials first (lit: sun, hemisphere ambient, shadows,
//      highlight, edge light; then linear fog); round meshes that are small
//      on the screen with fewer facets (Coarser)
//   3. the sky of the render settings, behind everything
//   4. transparent materials, far to near
//   5. world sprites: the live particles of every enabled ParticleSystem
//      (camera-facing squares, hidden by solid things in front), then what
//      onDrawWorldSprites hands out
//   6. the user interface: the quads its draw list holds (onDrawUi), back to
//      front
// The app sets it up once a context is current and calls Render from
// Engine::onRender, then shows the frame (Window::Swap).

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/render/Gl.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Mesh.h"
#include "engine/render/Pixels.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Sprites.h"
#include "engine/render/UiDrawList.h"

namespace eng {

class Engine;
class Camera;
class Light;
class RenderSettings;
class Material;
class MeshRenderer;
class GameObject;
class ParticleSystem;

/// Camera-facing quads in the world, for particle systems.
class WorldSprites {
 public:
  WorldSprites(SpriteBatch& batch, const SpriteAtlas& atlas, GLuint texture, const Camera& camera);
  /// A quad of `size` (world units) centred on `centre`, facing the camera,
  /// turned by `rotationDegrees` (clockwise on the screen), tinted by `color`.
  void Billboard(const Sprite& sprite, const glm::vec3& centre, const glm::vec2& size,
                 float rotationDegrees, const glm::vec4& color, SpriteBlend blend);
  /// A sprite by name; the plain white one when there is none by that name.
  const Sprite& sprite(const std::string& name) const;

  glm::vec3 cameraPosition, cameraRight, cameraUp, cameraForward;

 private:
  SpriteBatch& batch_;
  const SpriteAtlas& atlas_;
  GLuint texture_;
};

struct RenderStats {
  int renderers = 0;      ///< active renderers considered
  int drawn = 0;          ///< renderers that were in view
  int drawCalls = 0;      ///< all draw calls of the frame
  int triangles = 0;      ///< triangles sent, shadow map included
  int shadowCasters = 0;  ///< renderers drawn into the shadow map
};

class Renderer {
 public:
  /// Needs a current OpenGL ES 3.0 context; throws std::runtime_error when a
  /// shader does not compile.
  Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  void Render(Engine& engine);

  /// The pixels of the frame just drawn (call before the window swaps).
  RgbaImage ReadPixels() const;
  /// Writes the frame just drawn as a PNG.
  bool SaveScreenshot(const std::string& path) const;

  /// Particle systems add their quads here, once a frame, after solid and
  /// transparent things and before the user interface.
  Event<WorldSprites&> onDrawWorldSprites;
  /// The user interface fills this list once a frame, over everything else
  /// (UiPass does, while it lives).
  Event<UiDrawList&> onDrawUi;

  const SpriteAtlas& atlas() const { return atlas_; }
  const RenderStats& stats() const { return stats_; }
  /// Side of the square shadow map in texels.
  int shadowMapSize() const { return shadowSize_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> subMeshes;  // first index, count
    // The middle of each sub-mesh's bounds, and half their size.
    std::vector<glm::vec3> subMeshCentres, subMeshHalfSizes;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    /// The ids of the same mesh with half and with a quarter of the facets,
    /// once asked for (-1 before).
    int coarser[2] = {-1, -1};
  };
  struct Item {
    const MeshRenderer* renderer;
    const GpuMesh* mesh;
    glm::mat4 model;
    glm::vec3 boundsMin, boundsMax;  // world
    bool visible;
  };
  struct Draw {
    const Item* item;
    const Material* material;
    int subMesh;
    /// Along the view: to the far side of the part's bounds for a solid
    /// draw, to their middle for a transparent one.
    float distance;
    // What decides whether two draws can share one call.
    const Sprite* texture;
    bool lit, shadows, doubleSided, mirrored;
    bool transparent;
    bool SharesCallWith(const Draw& o) const;
  };
  /// Per-object values of one drawn copy (vertex attributes with a divisor of
  /// 1).
  struct Instance {
    glm::mat4 model;
    glm::vec3 normal[3];  // the normal matrix's columns
    glm::vec4 color;
    glm::vec4 emission;  // rgb, and the smoothness
    float rim;
  };

  struct Variant {
    std::unique_ptr<GlProgram> program;
    std::uint64_t frame = 0;  // the frame whose settings it holds
  };
  struct FrameUniforms {
    glm::mat4 viewProj{1.0f};
    glm::vec3 cameraPos{0.0f}, lightDir{0, 1, 0}, lightColor{0.0f}, ambientSky{0.0f},
        ambientGround{0.0f};
    glm::vec3 fogColor{0.0f};
    glm::vec2 fogRange{0.0f};  // the end, and 1 / (end - start)
    bool fog = false;
    float shadowStrength = 0;
  };

  /// What one frame is drawn with.
  struct View {
    glm::ivec2 size{1};
    const Camera* camera = nullptr;
    const Light* light = nullptr;
    const RenderSettings* settings = nullptr;
    const Material* sky = nullptr;  ///< the skybox, when the camera clears to it
    float aspect = 1.0f;
    glm::mat4 viewProj{1.0f};
  };

  // The steps of Render, in order.
  View BeginFrame(Engine& engine);
  /// Every active renderer with its world bounds, and the mesh it is drawn
  /// with at its size on the screen.
  void CollectItems(const View& view);
  void ClearScreen(const View& view);
  /// The visible draws: solid ones near to far, then transparent ones far to
  /// near.
  void CollectDraws(const View& view);
  void SetFrameUniforms(const View& view);
  void DrawSolid();
  void DrawTransparent();
  void DrawWorldSprites(const View& view);
  void EndFrame();

  int MeshFor(MeshRenderer& r);
  /// The id of the mesh of `desc` (its key given), made the first time.
  int MeshId(const std::string& key, const MeshDesc& desc);
  /// Mesh `id` (made from `desc`) or a coarser copy, for a bounding sphere of
  /// `pixels` radius on the screen.
  const GpuMesh& MeshAtSize(int id, const MeshDesc& desc, float pixels);
  GlProgram& SurfaceProgram(bool lit, bool textured, bool shadows, bool fog);
  void ShadowPass(const std::vector<Item>& items, const Camera& cam, float aspect);
  /// Draws runs of draws that share a call, each run from consecutive
  /// instances.
  void DrawRuns(const std::vector<std::vector<const Draw*>>& runs, bool transparent);
  static void BindInstances(const GpuMesh& mesh, GLuint buffer, std::size_t firstInstance);
  void DrawSky(const Camera& cam, float aspect, const Material& sky);
  void DrawParticles(WorldSprites& sprites);
  void DrawUi(glm::ivec2 size);
  /// Uploads the glyph atlas when its pixels changed since the last upload.
  void UpdateFontTexture(const UiDrawList::GlyphAtlas& glyphs);

  // Tells this renderer's mesh ids from those of any other, live or gone.
  const std::uint64_t serial_;
  Variant surfaces_[16];
  FrameUniforms frameUniforms_;
  std::uint64_t frame_ = 0;
  GlProgram shadow_, sky_;
  std::unique_ptr<SpriteBatch> batch_;
  SpriteAtlas atlas_;
  GLuint atlasTexture_ = 0, whiteTexture_ = 0, emptyVao_ = 0;
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 1024;
  glm::mat4 lightViewProj_{1.0f};
  bool shadowsOn_ = false;
  float shadowTexelWorld_ = 0;
  std::deque<GpuMesh> meshes_;  // a deque: items point into it while it grows
  std::unordered_map<std::string, int> meshIds_;
  std::vector<Item> items_;
  std::vector<Draw> draws_;
  std::size_t firstTransparent_ = 0;  // draws_ from here on are transparent
  std::vector<std::vector<const Draw*>> solidRuns_, clearRuns_;
  std::vector<Instance> instances_;
  GLuint instanceBuffers_[2] = {0, 0};  // shadow pass, main pass
  glm::ivec2 lastSize_{0};
  GLuint lastFramebuffer_ = 0;
  RenderStats stats_;
  GLuint fontTexture_ = 0;
  std::uint64_t fontVersion_ = 0;
  glm::ivec2 fontSize_{0};   // of the font texture as allocated
  int fontSettledRows_ = 0;  // rows of it no later glyph changes
  UiDrawList ui_;
  struct ParticleOrder {
    float depth;
    std::uint32_t index;
    glm::vec3 position;
  };
  std::vector<ParticleOrder> particleOrder_;
  std::vector<std::pair<float, const ParticleSystem*>> particleSystems_;
};

}  // namespace eng
