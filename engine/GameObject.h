#pragma once
// Scene objects: a name, a tag, an active flag, a Transform and components.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace eng {

class Scene;
class Transform;

class GameObject final : public Object {
 public:
  /// Creates an object at the root of `scene` (the active scene when null).
  static GameObject* Create(const std::string& name, Scene* scene = nullptr);
  ~GameObject() override;

  std::string name;
  std::string tag;
  bool CompareTag(const std::string& t) const { return tag == t; }

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  /// Whether this object and all its parents are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activating runs Awake/OnEnable of the components that become active;
  /// deactivating runs OnDisable and stops the routines they own.
  void SetActive(bool active);

  /// Adds a component made by the engine's rules (Awake/OnEnable at once when active).
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = Component::Make<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c), true);
    return raw;
  }
  /// Attaches a component; `wake` false leaves Awake to the scene loader.
  Component* Attach(std::unique_ptr<Component> c, bool wake);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  /// The same into `out` (cleared first), which keeps its capacity.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
  }
  /// Depth first, this object first; skips inactive objects unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Walk(includeInactive, [&](const GameObject& g) {
      if (!found) found = g.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(includeInactive, out);
    return out;
  }
  /// The same into `out` (cleared first), which keeps its capacity: no
  /// allocation once it has held as many.
  template <class T>
  void GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
    out.clear();
    Walk(includeInactive, [&](const GameObject& g) {
      for (auto& c : g.components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
      return true;
    });
  }
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool destroyed() const { return destroyed_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;
  GameObject();

  template <class F>
  bool Walk(bool includeInactive, F&& visit) const;
  int ChildCount() const;
  GameObject* ChildAt(int i) const;
  GameObject* ParentObject() const;
  void OnParentChanged();
  // Brings activeInHierarchy_ up to date below (and at) this object after its
  // own active flag or its parent changed. Runs no hooks: it happens before
  // Propagate runs any, so every hook reads the new state everywhere.
  void RefreshActiveInHierarchy();
  void Propagate();  // runs enable/disable hooks below this object
  void MoveToScene(Scene* s);

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  // activeSelf_ of this object and of all its parents. SetActive, SetParent
  // and the scene loader (through Engine::SetActiveSelfQuietly) change those,
  // and each refreshes it at once for the objects below.
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool lastActive_ = false;  // activeInHierarchy as the hooks last saw it
};

}  // namespace eng

namespace eng {

template <class F>
bool GameObject::Walk(bool includeInactive, F&& visit) const {
  if (!includeInactive && !activeInHierarchy()) return true;
  if (!visit(*this)) return false;
  for (int i = 0, n = ChildCount(); i < n; ++i)
    if (!ChildAt(i)->Walk(includeInactive, visit)) return false;
  return true;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->ParentObject())
    if (T* c = g->GetComponent<T>()) return c;
  return nullptr;
}

inline bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace eng

#include "engine/Transform.h"
