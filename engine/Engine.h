#pragma once
// One run of the engine: the frame loop and everything it drives.
//
// Frame(dt), top to bottom:
//   1. the clock advances (scaled by Time::timeScale); pointer input is applied
//   2. calls posted from outside the loop run (Post), e.g. ad completions
//   3. scene loads and unloads asked for in an earlier frame are carried out
//   4. Start of every component that has not started yet
//   5. physics steps, as many as the accumulated scaled time holds:
//      FixedUpdate of every component, then the physics world's step
//   6. Update of every component; routines resume; tweens advance
//   7. LateUpdate of every component; then the frame is drawn (headless: not)
//   8. end-of-frame routines; destroyed objects go (OnDisable, OnDestroy)
//   9. the preferences store is written if it changed; the trace is flushed
// Everything happens on this one thread.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Disk.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/platform/Haptics.h"

namespace eng {

class PhysicsWorld;
class TweenManager;
class Camera;
class Light;
class RenderSettings;
class EventSystem;
class MeshRenderer;
class ParticleSystem;
class Canvas;

/// The components of the kinds that are looked up every frame, each list
/// holding those that are enabled and active (OnEnable ran, OnDisable not
/// since). Their own OnEnable and OnDisable keep them here.
struct EnabledComponents {
  std::vector<Camera*> cameras;                  // oldest first
  std::vector<Light*> lights;                    // oldest first
  std::vector<RenderSettings*> renderSettings;   // oldest first
  std::vector<EventSystem*> eventSystems;        // oldest first
  std::vector<Canvas*> canvases;                 // oldest first
  std::vector<MeshRenderer*> meshRenderers;      // in the order they were enabled
  std::vector<ParticleSystem*> particleSystems;  // in the order they were enabled

  /// Puts `c` on `list` once, keeping the list oldest first (by instance id).
  template <class T>
  static void InOrder(std::vector<T*>& list, T* c) {
    if (std::find(list.begin(), list.end(), c) != list.end()) return;
    auto at = std::find_if(list.begin(), list.end(),
                           [c](T* o) { return o->GetInstanceID() > c->GetInstanceID(); });
    list.insert(at, c);
  }
  /// Puts `c` at the end of `list`, once.
  template <class T>
  static void AtEnd(std::vector<T*>& list, T* c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
  }
  template <class T>
  static void Drop(std::vector<T*>& list, T* c) {
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) list.erase(it);
  }
};

struct EngineConfig {
  std::string assetsDir;                 ///< folder holding scenes/ and prefabs/
  std::vector<std::string> buildScenes;  ///< scene files relative to assetsDir; 0 = boot scene
  std::string saveDir;                   ///< the player's save folder
  Disk* disk = nullptr;                  ///< null: the real disk
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  /// The engine of this run (there is one at a time).
  static Engine& Current();
  static bool HasCurrent();

  Time time;
  Input input;
  Trace trace;
  Haptics haptics{trace};
  Routines routines;
  Random random;
  SceneManager scenes;
  Prefs& prefs() { return *prefs_; }
  PhysicsWorld& physics() { return *physics_; }
  TweenManager& tweens() { return *tweens_; }
  EnabledComponents enabled;
  const EngineConfig& config() const { return config_; }

  /// Loads the boot scene (build index 0) at once; its components wake now.
  void Boot();
  /// Runs one frame of `realSeconds` (headless runs pass 1/60).
  void Frame(float realSeconds);
  /// Called between Late Update and the end of the frame to draw it.
  std::function<void()> onRender;

  /// Runs `fn` at the start of the next frame, on the loop's thread.
  void Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

  /// The app went to the background (true) or came back (false).
  void ApplicationPause(bool paused);
  /// The app is closing: OnApplicationQuit everywhere, then the store is written.
  void ApplicationQuit();
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  /// Why the first scene that failed to load failed (file and JSON path); ""
  /// while every scene loaded. The app ends a run that has one.
  const std::string& sceneError() const { return sceneError_; }

  /// Destroys an object or component at the end of this frame, or `delay`
  /// seconds of game time later.
  void Destroy(Object* target, float delay = 0.0f);
  /// Keeps a root object (and its children) alive across scene changes.
  void DontDestroyOnLoad(GameObject* go);
  /// Copies an object and its children (registered fields only); the copy
  /// wakes like a freshly loaded object. References into the copied hierarchy
  /// point at the copies.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const glm::vec3& position,
                          const glm::quat& rotation, Transform* parent = nullptr);
  /// Builds a prefab file (relative to the assets folder) into the active scene.
  GameObject* InstantiatePrefab(const std::string& file);

  /// Every live component of type T in all loaded scenes, in creation order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
  }
  /// The same into `out` (emptied first; its storage is kept for the next call).
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c);
          t && !c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy()))
        out.push_back(t);
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c);
          t && !c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy()))
        return t;
    return nullptr;
  }

  // Used by GameObject and the scene loader.
  void Register(Component* c);
  void Wake(GameObject& root);  ///< Awake + OnEnable below `root`, where active
  /// Drops the objects of `scene` after the first `keep`, running no hooks
  /// (what a file that failed to load had built).
  void Discard(Scene& scene, std::size_t keep);
  static void SetActiveSelfQuietly(GameObject& go, bool active) {
    go.activeSelf_ = active;
    go.RefreshActiveInHierarchy();
  }

 private:
  friend class GameObject;
  friend class Component;
  void RunScenes();
  // Components that have a frame hook of their own, creation order; null once destroyed.
  struct Tickers {
    std::vector<Component*> list;
    std::size_t dead = 0;
  };
  void CallAll(const Tickers& tickers, void (Component::*hook)());
  void StartPending();
  void DestroyNow(GameObject& go);
  void DestroyNow(Component& c);
  void RetireComponent(Component& c);
  void Forget(const Component& c);  // out of the engine's lists
  void CollectGarbage();
  void TearDown(Scene& scene);

  EngineConfig config_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<TweenManager> tweens_;
  std::vector<Component*> components_;  // creation order; null once destroyed
  std::size_t dead_ = 0;
  Tickers fixedUpdaters_, updaters_, lateUpdaters_;
  std::vector<Component*> unstarted_;  // not started yet, creation order; null once destroyed
  // Set when a component that has not started is enabled (only an enabled one
  // can start), cleared by the StartPending pass that looks at it.
  bool startsDue_ = false;
  std::vector<std::function<void()>> posted_;
  struct Doomed {
    Ref<Object> target;
    double at;
  };
  std::vector<Doomed> doomed_;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool quitSent_ = false;
  std::string sceneError_;
};

// Shorthands for the current engine, as game code uses them.
inline Engine& Current() {
  return Engine::Current();
}
inline Time& GameTime() {
  return Engine::Current().time;
}
inline void Destroy(Object* target, float delay = 0.0f) {
  Engine::Current().Destroy(target, delay);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace eng
