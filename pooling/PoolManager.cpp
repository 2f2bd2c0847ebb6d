/*
 * Keeps a ring of ready-made copies per template and hands them out in turn. CreatePool makes the
 * copies, wraps each in an ObjectInstance, which deactivates it, and queues it. A request finds
 * the pool by the template's instance id, rotates its queue and lets Reuse place and show the
 * copy. Next returns an address inside the queue's block, so it must not be kept across a later
 * Enqueue.
 */
#include "pooling/PoolManager.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "pooling/PoolObject.h"

ENG_COMPONENT(PoolManager, );

PoolManager::ObjectInstance::ObjectInstance(eng::GameObject& objectInstance)
    : gameObject(&objectInstance), transform(&objectInstance.transform()) {
  objectInstance.SetActive(false);
  if (PoolObject* po = objectInstance.GetComponent<PoolObject>()) {
    hasPoolObjectComponent = true;
    poolObjectComponent = po;
  }
}

void PoolManager::ObjectInstance::Reuse(const glm::vec3& position, const glm::quat& rotation) {
  eng::GameObject* go = gameObject.get();
  if (!go) return;  // destroyed by someone else; nothing left to show
  transform->SetPosition(position);
  transform->SetRotation(rotation);
  // The hook runs between placing and activating, so a PoolFx can clear its old particles before
  // the copy shows.
  if (hasPoolObjectComponent)
    if (PoolObject* po = poolObjectComponent.get()) po->OnObjectReuse();
  go->SetActive(true);
}

void PoolManager::ObjectInstance::SetParent(eng::Transform& parent) {
  if (eng::Transform* t = transform.get()) t->SetParent(&parent, false);
  if (hasPoolObjectComponent)
    if (PoolObject* po = poolObjectComponent.get()) po->SetPoolParent(&parent);
}

void PoolManager::Queue::Enqueue(ObjectInstance item) {
  if (front_ == 0) {
    items_.push_back(std::move(item));
    return;
  }
  // The back of the line sits just before the front in the block.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(front_), std::move(item));
  // The insert moved the front copy up one slot, so the index follows it. With A B C and front_ at
  // 1, adding D gives A D B C and front_ 2: B is still next, and D comes after A.
  ++front_;
}

PoolManager::ObjectInstance& PoolManager::Queue::Rotate() {
  ObjectInstance& item = items_[front_];
  // Moving the index is all it takes to send the copy to the back: with three copies front_ runs
  // 0, 1, 2, 0. The queue must not be empty, which Next checks first.
  front_ = (front_ + 1) % items_.size();
  return item;
}

void PoolManager::CreatePool(const eng::GameObject& prefab, int poolSize) {
  const int key = prefab.GetInstanceID();
  if (poolDictionary.count(key)) return;
  Queue& pool = poolDictionary[key];

  eng::GameObject* holder = eng::GameObject::Create(prefab.name + " pool");
  holder->transform().SetParent(&transform(), false);

  eng::Engine& engine = eng::Current();
  for (int i = 0; i < poolSize; ++i) {
    pool.Enqueue(ObjectInstance(*engine.Instantiate(prefab)));
    // The index counts from the front, so size minus one is the copy just queued.
    pool.at(pool.size() - 1).SetParent(holder->transform());
  }
}

PoolManager::ObjectInstance* PoolManager::Next(int key) {
  auto it = poolDictionary.find(key);
  if (it == poolDictionary.end() || it->second.empty()) return nullptr;
  return &it->second.Rotate();
}
