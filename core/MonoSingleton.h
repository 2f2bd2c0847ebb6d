#pragma once
// Base of the scene components that exist once, reached anywhere through
// T::Instance(). The first instance to wake registers itself; later ones are
// neither registered nor destroyed. A registered instance that has been
// destroyed counts as none, so the copy in the next level scene takes over.

#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Registry.h"

template <class T>
class MonoSingleton : public eng::Component {
 public:
  /// The registered instance, or null after a debug line saying so.
  static T* Instance() {
    T* t = instance_.get();
    if (!t) {
      // The name T is registered under (its C++ name): no demangler in the game for one line.
      const eng::ComponentType* type = eng::ComponentRegistry::Global().Find(typeid(T));
      eng::Log((type ? type->name : std::string(typeid(T).name())) + " MonoSingletons is null");
    }
    return t;
  }
  /// The registered instance without the debug line (for code that may run
  /// before or after the singleton's scene, such as app shutdown).
  static T* InstanceOrNull() { return instance_.get(); }

  void Awake() override { Register(); }

 protected:
  /// Derived classes with a creation step of their own call this first.
  virtual void Register() {
    if (!instance_) instance_ = static_cast<T*>(this);
  }

 private:
  static inline eng::Ref<T> instance_;
};
