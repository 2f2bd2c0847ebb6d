#pragma once
// Multicast callbacks.
//
// An Event<Args...> calls its handlers in subscription order. Handlers are
// removed by identity: a member handler is the pair (object, member function),
// so `Remove<&Foo::Bar>(this)` removes exactly what `Add<&Foo::Bar>(this)` added.
// Free handlers (lambdas) get a Connection token instead.
//
// Raising is re-entrant and safe against changes made by handlers: a handler
// removed during a raise is not called later in that raise; a handler added
// during a raise is first called by the next raise. Subscribing the same
// handler twice makes it run twice; removing it removes one subscription.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

using Connection = std::uint64_t;

template <class... Args>
class Event {
 public:
  /// Subscribes `Method` of `obj`.
  template <auto Method, class T>
  void Add(T* obj) {
    Push(Entry{obj, &Tag<Method, T>, 0, [obj](Args... a) { (obj->*Method)(a...); }});
  }
  /// Removes the earliest subscription of `Method` of `obj`; nothing if absent.
  template <auto Method, class T>
  void Remove(T* obj) {
    Erase([&](const Entry& e) { return e.owner == obj && e.key == &Tag<Method, T>; });
  }
  /// Subscribes a free handler, optionally tagged with an owner for RemoveAll.
  Connection Add(std::function<void(Args...)> fn, const void* owner = nullptr) {
    Connection id = ++nextId_;
    Push(Entry{owner, nullptr, id, std::move(fn)});
    return id;
  }
  void Remove(Connection id) {
    if (id != 0) Erase([&](const Entry& e) { return e.id == id; });
  }
  /// Removes every handler subscribed by `owner` (member or tagged free handlers).
  void RemoveAll(const void* owner) {
    for (auto& e : entries_)
      if (e.fn && e.owner == owner) Kill(e);
    CompactIfIdle();
  }
  void Clear() {
    for (auto& e : entries_)
      if (e.fn) Kill(e);
    CompactIfIdle();
  }

  void Raise(Args... args) {
    if (entries_.empty()) return;
    ++raising_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!entries_[i].fn) continue;
      auto fn = entries_[i].fn;  // the handler may remove itself while running
      fn(args...);
    }
    if (--raising_ == 0 && dead_ > 0) Compact();
  }
  void operator()(Args... args) { Raise(args...); }

  std::size_t Count() const { return entries_.size() - dead_; }
  bool Empty() const { return Count() == 0; }

 private:
  struct Entry {
    const void* owner;
    const void* key;
    Connection id;
    std::function<void(Args...)> fn;
  };
  template <auto Method, class T>
  static inline const char Tag = 0;  // one address per (type, member)

  void Push(Entry e) { entries_.push_back(std::move(e)); }
  template <class Pred>
  void Erase(Pred pred) {
    for (auto& e : entries_)
      if (e.fn && pred(e)) {
        Kill(e);
        break;
      }
    CompactIfIdle();
  }
  // Marks an entry dead; the list shrinks once no raise is walking it.
  void Kill(Entry& e) {
    e.fn = nullptr;
    ++dead_;
  }
  void CompactIfIdle() {
    if (raising_ == 0 && dead_ > 0) Compact();
  }
  void Compact() {
    std::vector<Entry> kept;
    kept.reserve(entries_.size() - dead_);
    for (auto& e : entries_)
      if (e.fn) kept.push_back(std::move(e));
    entries_ = std::move(kept);
    dead_ = 0;
  }

  std::vector<Entry> entries_;
  std::size_t dead_ = 0;
  int raising_ = 0;
  Connection nextId_ = 0;
};

}  // namespace eng
