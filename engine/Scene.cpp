/*
 * Looks up scenes and queues requests to load or unload them. Neither async call changes loaded_:
 * it pushes a Request and returns a SceneOperation whose finished flag is shared with the queued
 * copy, so setting the flag there is seen by the caller. A request that is turned down comes back
 * already finished.
 */
#include "engine/Scene.h"

#include <algorithm>

namespace eng {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (auto& go : objects_)
    if (!go->transform().parent() && !go->destroyed()) roots.push_back(go.get());
  return roots;
}

Scene* SceneManager::GetSceneAt(int position) const {
  if (position < 0 || position >= sceneCount()) return nullptr;
  return loaded_[static_cast<std::size_t>(position)].get();
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
  for (auto& s : loaded_)
    if (s->buildIndex() == buildIndex) return s.get();
  return nullptr;
}

bool SceneManager::SetActiveScene(Scene* s) {
  // The search compares addresses only, so a null or unlisted pointer is turned down before s is
  // dereferenced.
  auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](auto& p) { return p.get() == s; });
  if (it == loaded_.end() || !s->isLoaded()) return false;
  active_ = s;
  return true;
}

SceneOperation SceneManager::LoadSceneAsync(int buildIndex) {
  SceneOperation op;
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    *op.finished = true;  // nothing to load; the caller is not left waiting
    return op;
  }
  requests_.push_back({true, buildIndex, nullptr, op});
  return op;
}

SceneOperation SceneManager::UnloadSceneAsync(Scene* scene) {
  SceneOperation op;
  if (!scene || scene == loaded_.front().get()) {
    *op.finished = true;  // the boot scene is never unloaded
    return op;
  }
  requests_.push_back({false, scene->buildIndex(), scene, op});
  return op;
}

}  // namespace eng
