#pragma once
// Base of everything that lives in a scene (game objects and components), and
// Ref<T>, the weak reference the game holds to them.
//
// Every Object has an engine instance id and a shared "life" block that the
// object clears when it is destroyed; a Ref<T> reads as null from then on.

#include <cstdint>
#include <memory>

namespace eng {

class Object;

struct Life {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// Engine instance id: unique among the objects of one engine run, never 0.
  int GetInstanceID() const { return id_; }
  const std::shared_ptr<Life>& life() const { return life_; }

  /// Restarts the id counter (each engine run counts from 1, for determinism).
  static void ResetIds();

 private:
  int id_;
  std::shared_ptr<Life> life_;
};

/// A weak reference to a scene object or component: null once it is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
  Ref(U* p) : ptr_(p) {
    if (p) life_ = static_cast<const Object*>(p)->life();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  std::shared_ptr<Life> life_;
  T* ptr_ = nullptr;
};

}  // namespace eng
