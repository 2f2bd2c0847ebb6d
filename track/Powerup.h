#pragma once
// A plain collectible: it disappears when a body tagged playerTag touches it,
// and does nothing else.

#include <string>

#include "engine/Component.h"

class Powerup : public eng::Component {
 public:
  std::string playerTag = "Player";

  void OnTriggerEnter(eng::Collider& other) override;
};
