#pragma once
// Components and their life cycle.
//
// The engine calls a component's hooks in this order, and only in it:
//   Awake        once, when it is created on an object that is active in the
//                hierarchy, or else when that object first becomes active.
//                Every component of a scene file is created (fields set,
//                references resolved) before the first Awake of that scene.
//   OnEnable     after Awake, and each time it becomes enabled and active again.
//   Start        once, at the start of the first frame in which it is enabled
//                and active, before any Update of that frame.
//   FixedUpdate  every physics step (Time::fixedDeltaTime, 0.02 s by default),
//                followed by the physics world's step and its trigger contacts
//                (OnTriggerEnter / OnTriggerExit).
//   Update       every frame; then routines resume; then LateUpdate.
//   OnDisable    when it is disabled or its object leaves the active hierarchy.
//                Deactivating an object also stops the routines its components own.
//   OnDestroy    once, at the end of the frame in which it (or its object) was
//                destroyed, if it had been awoken. Refs to it read null afterwards.
// OnApplicationPause(bool) and OnApplicationQuit() reach every live component.
//
// The steps below carry this order out, each guarding its own flag, and every
// place that wakes, switches or retires a component goes through them:
//   Awaken   Awake, once (not for a retired component)
//   Enable   OnEnable, when awoken, enabled, active and not yet enabled
//   Disable  OnDisable, when enabled
//   Retire   marks it destroyed, stops its routines, Disable, then OnDestroy
//            if it was awoken; once
//   Drop     marks it destroyed without a hook (what a failed load built)

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;

/// The hooks the frame loop calls on every component each physics step or
/// frame, as bits: a component is only called for the ones its type has.
enum FrameHooks : unsigned char {
  kFixedUpdateHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kAllFrameHooks = 7,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const { return tag() == t; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Routines owned by this component.
  RoutineHandle StartCoroutine(Routine r);
  void StopCoroutine(RoutineHandle h);
  void StopAllCoroutines();

  // Life-cycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

  /// The frame hooks of T's own: those T (or a class between it and
  /// Component) declares. One it declares out of reach (private) counts too.
  template <class T>
  static constexpr unsigned char FrameHooksOf() {
    unsigned char hooks = 0;
    if constexpr (!requires {
                    requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
                  })
      hooks |= kFixedUpdateHook;
    if constexpr (!requires {
                    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
                  })
      hooks |= kUpdateHook;
    if constexpr (!requires {
                    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
                  })
      hooks |= kLateUpdateHook;
    return hooks;
  }
  /// Makes a T for an object to attach; the frame loop will call it only for
  /// its own frame hooks. A component made any other way gets all of them.
  template <class T, class... A>
  static std::unique_ptr<T> Make(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    static_cast<Component*>(c.get())->frameHooks_ = FrameHooksOf<T>();
    return c;
  }

 private:
  friend class GameObject;
  friend class Engine;
  // The life-cycle steps; each returns whether it ran.
  bool Awaken();
  bool Enable();
  bool Disable();
  bool Retire();
  void Drop() { destroyed_ = true; }

  GameObject* gameObject_ = nullptr;
  unsigned char frameHooks_ = kAllFrameHooks;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace eng

// GameObject.h defines the template members above once GameObject is complete.
#include "engine/GameObject.h"
