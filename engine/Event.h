#pragma once
// Multicast callbacks.
//
// An Event<Args...> calls its handlers in subscription order. Handlers are
// removed by identity: a member handler is the pair (object, member function),
// so `Remove<&Foo::Bar>(this)` removes exactly what `Add<&Foo::Bar>(this)` added.
// Free handlers (lambdas) get a Connection token instead.
//
// A member handler of an engine object (a component, a game object) goes with
// its object: once the object is destroyed the handler is never called again
// and is dropped, so a forgotten Remove cannot leave a dangling `this`.
//
// Raising is re-entrant and safe against changes made by handlers: a handler
// removed (or whose object is destroyed) during a raise is not called later in
// that raise; a handler added during a raise is first called by the next
// raise. Subscribing the same handler twice makes it run twice; removing it
// removes one subscription. A raise copies nothing: a member handler is two
// pointers, and a removed handler is only cleared once no raise is walking the
// list.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace eng {

using Connection = std::uint64_t;

template <class... Args>
class Event {
 public:
  /// Subscribes `Method` of `obj`; for an engine object, until it is destroyed.
  template <auto Method, class T>
  void Add(T* obj) {
    Entry e;
    e.owner = obj;
    e.key = &Tag<Method, T>;
    e.call = [](const Entry& self, Args... a) {
      (static_cast<T*>(const_cast<void*>(self.owner))->*Method)(a...);
    };
    if constexpr (std::is_base_of_v<Object, T>) e.life = static_cast<const Object*>(obj)->life();
    Push(std::move(e));
  }
  /// Removes the earliest subscription of `Method` of `obj`; nothing if absent.
  template <auto Method, class T>
  void Remove(T* obj) {
    Erase([&](const Entry& e) { return e.owner == obj && e.key == &Tag<Method, T>; });
  }
  /// Subscribes a free handler, optionally tagged with an owner for RemoveAll.
  Connection Add(std::function<void(Args...)> fn, const void* owner = nullptr) {
    Entry e;
    e.owner = owner;
    e.id = ++nextId_;
    e.fn = std::move(fn);
    e.call = [](const Entry& self, Args... a) { self.fn(a...); };
    Push(std::move(e));
    return nextId_;
  }
  void Remove(Connection id) {
    if (id != 0) Erase([&](const Entry& e) { return e.id == id; });
  }
  /// Removes every handler subscribed by `owner` (member or tagged free handlers).
  void RemoveAll(const void* owner) {
    for (auto* list : {&entries_, &added_})
      for (auto& e : *list)
        if (!e.dead && e.owner == owner) Kill(e);
    Settle();
  }
  void Clear() {
    for (auto* list : {&entries_, &added_})
      for (auto& e : *list)
        if (!e.dead) Kill(e);
    Settle();
  }

  void Raise(Args... args) {
    if (entries_.empty()) return;
    ++raising_;  // the list neither grows nor shrinks until the outermost raise ends
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Entry& e = entries_[i];
      if (e.dead) continue;
      if (e.Gone()) {
        Kill(e);
        continue;
      }
      e.call(e, args...);
    }
    --raising_;
    Settle();
  }
  void operator()(Args... args) { Raise(args...); }

  /// Handlers that would run (those of destroyed objects do not count).
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto* list : {&entries_, &added_})
      for (const auto& e : *list) n += !e.dead && !e.Gone() ? 1 : 0;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Entry {
    const void* owner = nullptr;  // the object of a member handler, or a free handler's tag
    const void* key = nullptr;    // which member; null for free handlers
    Connection id = 0;            // free handlers only
    void (*call)(const Entry&, Args...) = nullptr;
    std::function<void(Args...)> fn;  // free handlers only
    std::shared_ptr<Life> life;       // engine objects: tells when the object is gone
    bool dead = false;
    bool Gone() const { return life && !life->object; }
  };
  template <auto Method, class T>
  static inline const char Tag = 0;  // one address per (type, member)

  void Push(Entry e) {
    if (raising_ > 0)
      added_.push_back(std::move(e));
    else
      entries_.push_back(std::move(e));
  }
  template <class Pred>
  void Erase(Pred pred) {
    bool done = false;
    for (auto* list : {&entries_, &added_})
      for (auto& e : *list)
        if (!done && !e.dead && pred(e)) {
          Kill(e);
          done = true;
        }
    Settle();
  }
  void Kill(Entry& e) {
    e.dead = true;
    ++dead_;
  }
  // Once no raise is walking the list: the dead go, the ones added during it join.
  void Settle() {
    if (raising_ > 0) return;
    if (dead_ > 0) {
      std::erase_if(entries_, [](const Entry& e) { return e.dead; });
      std::erase_if(added_, [](const Entry& e) { return e.dead; });
      dead_ = 0;
    }
    if (!added_.empty()) {
      for (auto& e : added_) entries_.push_back(std::move(e));
      added_.clear();
    }
  }

  std::vector<Entry> entries_;
  std::vector<Entry> added_;  // subscribed during a raise
  std::size_t dead_ = 0;
  int raising_ = 0;
  Connection nextId_ = 0;
};

}  // namespace eng
