#pragma once
// The game controller's callbacks. Every raise is recorded in the run's trace
// (kind "event", with its name and payload).
//
// GameCallback: any part may subscribe, unsubscribe and raise it.
// LifecycleEvent: any part may subscribe and unsubscribe; only its owner raises it.

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "core/PowerType.h"
#include "engine/Event.h"

namespace game_event_detail {
/// Whether the run keeps a trace (payloads are only built then).
bool Tracing();
void TraceRaise(const char* name);
void TraceRaise(const char* name, int payload);
void TraceRaise(const char* name, bool payload);
void TraceRaise(const char* name, float payload);
void TraceRaise(const char* name, PowerType payload);
void TraceRaise(const char* name, const glm::vec4& payload);
}  // namespace game_event_detail

template <class... Args>
class GameCallback {
 public:
  explicit GameCallback(const char* name) : name_(name) {}

  template <auto Method, class T>
  void Add(T* obj) {
    event_.template Add<Method>(obj);
  }
  template <auto Method, class T>
  void Remove(T* obj) {
    event_.template Remove<Method>(obj);
  }
  eng::Connection Add(std::function<void(Args...)> fn, const void* owner = nullptr) {
    return event_.Add(std::move(fn), owner);
  }
  void Remove(eng::Connection id) { event_.Remove(id); }
  void RemoveAll(const void* owner) { event_.RemoveAll(owner); }
  std::size_t Count() const { return event_.Count(); }
  const char* name() const { return name_; }

  void Raise(Args... args) {
    if (game_event_detail::Tracing()) game_event_detail::TraceRaise(name_, args...);
    event_.Raise(args...);
  }

 private:
  const char* name_;
  eng::Event<Args...> event_;
};

template <class Owner, class... Args>
class LifecycleEvent : private GameCallback<Args...> {
  using Base = GameCallback<Args...>;

 public:
  using Base::Add;
  using Base::Count;
  using Base::name;
  using Base::Remove;
  using Base::RemoveAll;
  explicit LifecycleEvent(const char* name) : Base(name) {}

 private:
  friend Owner;
  using Base::Raise;
};
