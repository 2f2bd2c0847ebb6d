/*
 * Hides a pooled copy and moves it back under its holder, either directly or from a coroutine that
 * waits first.
 */
#include "pooling/PoolObject.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

ENG_COMPONENT(PoolObject, f("destroyActivated", &PoolObject::destroyActivated);
              f("poolParent", &PoolObject::poolParent););

void PoolObject::OnObjectReuse() {
  destroyActivated = false;
}

void PoolObject::Destroy() {
  gameObject().SetActive(false);
  ReturnToPool();
}

void PoolObject::Destroy(float t) {
  if (destroyActivated) return;
  // Set before the coroutine starts, so a second timed call is turned away. OnObjectReuse clears
  // it; the put-away itself does not.
  destroyActivated = true;
  StartCoroutine(PutAwayAfter(t));
}

void PoolObject::ReturnToPool() {
  transform().SetParent(poolParent.get(), true);
}

eng::Routine PoolObject::PutAwayAfter(float t) {
  co_await eng::Seconds(t);
  Destroy();
}
