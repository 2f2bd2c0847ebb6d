#pragma once
// A routine handle that is one link of a chain: when its routine ends, the next
// item of the chain starts.
//
//   auto a = CoroutineTemplate::ScaleTo(owner, true, hand, small, 0.3f,
//   CoroutineTemplate::Axis::ALL); a->Then(CoroutineTemplate::ScaleTo(owner, false, hand, big,
//   0.3f, CoroutineTemplate::Axis::ALL))
//    ->Then(...);
//
// Only the head starts at once; each later item starts after the routine of the
// item before it has ended. A running chain keeps its later items alive, so the
// caller need not hold on to them.

#include <memory>

#include "util/CoroutineItem.h"

class CoroutineChainItem : public CoroutineItem,
                           public std::enable_shared_from_this<CoroutineChainItem> {
 public:
  /// Stores owner and routine; only the head of a chain starts at once.
  CoroutineChainItem(eng::Component* owner, eng::RoutineFactory routine, bool head);
  /// Copies owner and routine of `other` (not its handle or links); does not start.
  explicit CoroutineChainItem(const CoroutineItem& other);
  CoroutineChainItem(const CoroutineChainItem& other)
      : CoroutineChainItem(static_cast<const CoroutineItem&>(other)) {}
  CoroutineChainItem& operator=(const CoroutineChainItem&) = delete;

  /// Starts a routine that runs this item's routine, waits until it ends and
  /// then starts the next item. The stored handle is that of this outer routine:
  /// stopping it leaves an already started inner routine running.
  void Start() override;

  /// Stops `next` (an item that started at once is halted), appends a fresh copy
  /// of it after this item and returns that copy, so calls can follow one
  /// another: a->Then(b)->Then(c).
  std::shared_ptr<CoroutineChainItem> Then(const std::shared_ptr<CoroutineItem>& next);
  /// Sets the item before this one.
  void Inherit(const std::shared_ptr<CoroutineChainItem>& parent) { parrentCoroutine = parent; }

  /// The item before this one in the chain, or null.
  std::shared_ptr<CoroutineChainItem> ParrentCoroutine() const { return parrentCoroutine.lock(); }

 private:
  // The next item sits in a cell shared with the running outer routine, so a
  // Then() after the start is still seen, and the chain outlives the caller's
  // references while it runs.
  struct Link {
    std::shared_ptr<CoroutineChainItem> next;
  };
  static eng::Routine RunThenNext(eng::Ref<eng::Component> owner, eng::RoutineFactory routine,
                                  std::shared_ptr<Link> link);

  std::shared_ptr<Link> nextCoroutine = std::make_shared<Link>();
  std::weak_ptr<CoroutineChainItem> parrentCoroutine;
};
