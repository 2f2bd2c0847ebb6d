/*
 * Runs routines one after another. Start launches RunThenNext, which runs the item's own routine,
 * waits for it and then starts whatever the shared Link holds at that moment; Then puts a copy of
 * the given item there.
 */
#include "util/CoroutineChainItem.h"

#include <utility>

CoroutineChainItem::CoroutineChainItem(eng::Component* owner, eng::RoutineFactory routine,
                                       bool head)
    : CoroutineItem(owner, std::move(routine), false) {
  if (head) CoroutineChainItem::Start();
}

CoroutineChainItem::CoroutineChainItem(const CoroutineItem& other) : CoroutineItem(other) {}

eng::Routine CoroutineChainItem::RunThenNext(eng::Ref<eng::Component> owner,
                                             eng::RoutineFactory routine,
                                             std::shared_ptr<Link> link) {
  // With no owner or routine the wait is skipped, but the next item still gets its start.
  if (owner && routine) {
    eng::RoutineHandle inner = owner->StartCoroutine(routine());
    co_await inner;
  }
  if (std::shared_ptr<CoroutineChainItem> next = link->next) next->Start();
}

void CoroutineChainItem::Start() {
  if (!monoBehaviour) return;
  coroutine = monoBehaviour->StartCoroutine(RunThenNext(monoBehaviour, routine, nextCoroutine));
}

std::shared_ptr<CoroutineChainItem> CoroutineChainItem::Then(
    const std::shared_ptr<CoroutineItem>& next) {
  next->Stop();
  auto copy = std::make_shared<CoroutineChainItem>(static_cast<const CoroutineItem&>(*next));
  // An item has one successor: a second Then on the same item replaces the first.
  nextCoroutine->next = copy;
  copy->Inherit(weak_from_this().lock());
  return copy;
}
