#pragma once
// Gives every level its own sky and fog colour, chosen in rotation by the
// level counter: the sky repeats every skyboxes.size() levels and the fog
// every color.size(), independently. An empty list leaves that setting as the
// scene has it.
//
// It lives in the boot scene. The choice is made when a level starts loading
// and made again once it has loaded, because a level scene may bring drawing
// settings of its own that then take over.

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Material.h"

class GameC;

class SkyboxChanger : public eng::Component {
 public:
  std::vector<eng::MaterialPtr> skyboxes;  ///< sky materials, in level order
  std::vector<eng::Color> color;           ///< fog colours, in level order

  /// Sets the sky and fog colour for the level about to load.
  void Instance_OnLevelStartLoading(int level);
  /// Sets them again on the drawing settings now in force.
  void OnLevelLoaded(int level);

  void Start() override;
  void OnDestroy() override;

 private:
  void Apply(int level) const;
  eng::Ref<GameC> game_;
};
