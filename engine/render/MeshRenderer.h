#pragma once
// Draws a procedural mesh with a list of materials, one per slot of the mesh.
//
// `sharedMaterials` are usually shared assets: changing one changes every
// renderer that uses it. `materials()` gives this renderer its own copies (made
// on first use, then kept), so recolouring one platform leaves the others as
// they are. When there are more materials than the mesh has slots, the extra
// ones draw the last slot again, on top.
//
// In files:
//   {"type": "MeshRenderer", "mesh": {"primitive": "Box", "size": [4, 0.5, 8]},
//    "materials": ["Track", {"colors": {"_BaseColor": "#ffcc00"}}], "castShadows": true}

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshRenderer : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;
  void OnEnable() override;
  void OnDisable() override;

  MeshDesc mesh;
  std::vector<MaterialPtr> sharedMaterials;
  bool castShadows = true;
  bool receiveShadows = true;

  /// This renderer's own copies of its materials (made on first call).
  const std::vector<MaterialPtr>& materials();
  /// materials()[0], or null without materials.
  Material* material();
  Material* sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
  }

  /// Every renderer that is active and enabled, in the order they were enabled.
  static const std::vector<MeshRenderer*>& Enabled();

 private:
  friend class Renderer;
  // What the renderer last built for `mesh` (rebuilt when `mesh` changes, or
  // when another renderer draws it: the id is that renderer's).
  MeshDesc builtDesc_;
  int meshId_ = -1;
  std::uint64_t builtBy_ = 0;     // the serial number of the renderer that built it
  std::vector<MaterialPtr> own_;  // the copies materials() made (kept, so no address is reused)
  bool listed_ = false;
};

}  // namespace eng
