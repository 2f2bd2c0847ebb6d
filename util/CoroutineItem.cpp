/*
 * Keeps an owner, a routine factory and the handle of the last run, which is the one Stop halts.
 */
#include "util/CoroutineItem.h"

#include <utility>

CoroutineItem::CoroutineItem(eng::Component* owner, eng::RoutineFactory routine, bool start)
    : monoBehaviour(owner), routine(std::move(routine)) {
  if (start) CoroutineItem::Start();
}

CoroutineItem::CoroutineItem(const CoroutineItem& other)
    : monoBehaviour(other.monoBehaviour), routine(other.routine) {}

void CoroutineItem::Start() {
  if (!monoBehaviour || !routine) return;
  // Starting again replaces the handle, so Stop no longer reaches the earlier run.
  coroutine = monoBehaviour->StartCoroutine(routine());
}

void CoroutineItem::Stop() {
  if (coroutine && monoBehaviour) monoBehaviour->StopCoroutine(coroutine);
}
