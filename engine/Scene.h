#pragma once
// Scenes and the scene manager.
//
// The build list names the scene files: index 0 is the boot scene, 1..N the
// level scenes. Scenes load additively beside each other; a load or unload
// asked for in one frame is carried out at the start of the next frame, so it
// always takes at least one frame. Objects kept with DontDestroyOnLoad move to
// a scene of their own that is never unloaded and not counted as loaded.

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace eng {

class Scene {
 public:
  Scene(std::string name, std::string path, int buildIndex)
      : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int objectCount() const { return static_cast<int>(objects_.size()); }

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneManager;
  std::string name_, path_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>>
      objects_;  // every object of the scene, roots and children
};

/// Progress of an asynchronous load or unload; `co_await Until(op.done)`.
struct SceneOperation {
  std::shared_ptr<bool> finished = std::make_shared<bool>(false);
  bool isDone() const { return *finished; }
  /// A predicate for Until(): true once the operation is done.
  std::function<bool()> done() const {
    auto f = finished;
    return [f] { return *f; };
  }
};

class SceneManager {
 public:
  int sceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }
  const std::string& BuildScenePath(int index) const {
    return build_.at(static_cast<std::size_t>(index));
  }
  /// Loaded scenes, in load order (the boot scene is position 0).
  int sceneCount() const { return static_cast<int>(loaded_.size()); }
  Scene* GetSceneAt(int position) const;
  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* s);
  Scene* GetSceneByBuildIndex(int buildIndex) const;

  /// Starts loading build scene `buildIndex` beside the loaded ones.
  SceneOperation LoadSceneAsync(int buildIndex);
  /// Starts unloading a loaded scene (destroying its objects).
  SceneOperation UnloadSceneAsync(Scene* scene);

  Scene* persistentScene() const { return persistent_.get(); }

 private:
  friend class Engine;
  struct Request {
    bool load;
    int buildIndex;
    Scene* scene;
    SceneOperation op;
  };
  std::vector<std::string> build_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<Request> requests_;
};

}  // namespace eng
