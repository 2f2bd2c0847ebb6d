#pragma once
// An optional component on a pooled template: it hears when its copy is
// handed out again, and can put the copy away (deactivated, back under its
// pool holder) at once or after a while. The copy stays in its pool's line
// throughout; putting it away only hides it.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

class PoolObject : public eng::Component {
 public:
  bool destroyActivated = false;        ///< a timed put-away is pending
  eng::Ref<eng::Transform> poolParent;  ///< the pool holder to return to

  /// Called each time the pool hands this copy out, before it is activated.
  virtual void OnObjectReuse();
  void SetPoolParent(eng::Transform* parent) { poolParent = parent; }

  /// Puts the copy away at once: deactivated, then back under its holder.
  void Destroy();
  /// Puts the copy away after `t` seconds of game time. A call while one is
  /// pending is ignored; a reuse in between does not cancel it.
  void Destroy(float t);
  /// Back under the pool holder, keeping the world pose.
  void ReturnToPool();

 private:
  eng::Routine PutAwayAfter(float t);
};
