#pragma once
// The game's object pools. Short-lived effects (the pick-up puffs) are not
// made and destroyed on demand: each template gets a fixed set of copies when
// the level starts, and a request hands out the copy that was handed out
// longest ago, wherever it is and whether or not it is still showing. A pool
// never grows and never runs dry, and a request creates and destroys nothing.

#include <cstddef>
#include <map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/MonoSingleton.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class PoolObject;

class PoolManager : public MonoSingleton<PoolManager> {
 public:
  /// The pool's record of one copy.
  class ObjectInstance {
   public:
    /// Wraps a new copy and deactivates it.
    explicit ObjectInstance(eng::GameObject& objectInstance);

    /// Places the copy in the world, calls its PoolObject's reuse hook (the
    /// copy may still be inactive then), then activates it.
    void Reuse(const glm::vec3& position, const glm::quat& rotation);
    /// Moves the copy under the pool holder, keeping its local pose, and
    /// tells its PoolObject where home is.
    void SetParent(eng::Transform& parent);
    PoolObject* GetPoolObject() const { return poolObjectComponent.get(); }

    eng::Ref<eng::GameObject> gameObject;
    eng::Ref<eng::Transform> transform;
    bool hasPoolObjectComponent = false;
    eng::Ref<PoolObject> poolObjectComponent;
  };

  /// A first-in-first-out line of copies, kept in one block that is filled
  /// once: turning it round moves no memory.
  class Queue {
   public:
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    /// The copy `i` places from the front (0: the next one handed out); the
    /// line must not be empty.
    ObjectInstance& at(std::size_t i) { return items_[(front_ + i) % items_.size()]; }
    void Enqueue(ObjectInstance item);
    /// Takes the front copy and puts it straight back at the end; returns it.
    ObjectInstance& Rotate();

   private:
    std::vector<ObjectInstance> items_;
    std::size_t front_ = 0;
  };

  /// Pools by the instance id of their template object.
  std::map<int, Queue> poolDictionary;

  /// Fills a pool of `poolSize` inactive copies of `prefab` under a holder
  /// object "<name> pool" below this one. A template that has a pool keeps it
  /// as it is, whatever size is asked for the second time.
  void CreatePool(const eng::GameObject& prefab, int poolSize);

  /// Hands out the next copy of `prefab`'s pool at `position` and `rotation`,
  /// active, and returns its PoolObject as a T. None when the template has no
  /// pool (nothing shows), or when the copy has no PoolObject that is a T.
  template <class T>
  T* ReuseObject(const T* prefab, const glm::vec3& position, const glm::quat& rotation) {
    if (!prefab) return nullptr;
    ObjectInstance* copy = Next(prefab->gameObject().GetInstanceID());
    if (!copy) return nullptr;
    copy->Reuse(position, rotation);
    return dynamic_cast<T*>(copy->GetPoolObject());
  }

 private:
  // The pool's next copy, already moved to the back of its line; null when
  // there is no pool (or it holds no copies).
  ObjectInstance* Next(int key);
};
