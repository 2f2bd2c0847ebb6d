/*
 * Drives the frame loop and governs the life of scenes, objects and components. Components enter
 * the engine's lists through Register, are woken by Wake, started by StartPending and then called
 * each frame by CallAll. Destruction, scene changes and posted calls are queued and carried out at
 * fixed points of Frame, so hooks do not free objects under a running walk. A component that goes
 * has its list slots set to null; CollectGarbage closes the gaps at the end of a frame. Code
 * outside reaches the running engine through Current.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneFile.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
}

// Throws instead of returning null, so code that may run without an engine asks HasCurrent first.
Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() {
  return g_current != nullptr;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (g_current) throw std::logic_error("an engine is already running");
  g_current = this;
  Object::ResetIds();
  scenes.build_ = config_.buildScenes;
  // This scene is kept apart from scenes.loaded_, the only place RunScenes looks for a scene to
  // unload, so an unload request cannot reach it.
  scenes.persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
  scenes.persistent_->loaded_ = true;
  prefs_ =
      std::make_unique<Prefs>(config_.disk ? *config_.disk : RealDisk(), config_.saveDir, &trace);
  // An empty save folder means the store is neither opened here nor flushed later; each Flush call
  // in this class is guarded by the same test.
  if (!config_.saveDir.empty()) prefs_->Open();
  physics_ = std::make_unique<PhysicsWorld>();
  tweens_ = std::make_unique<TweenManager>();
}

// Scenes go newest first and the persistent one last. Tweens, physics and the current-engine
// pointer outlive them, because the components' closing hooks may still use them.
Engine::~Engine() {
  routines.Clear();
  for (auto it = scenes.loaded_.rbegin(); it != scenes.loaded_.rend(); ++it) TearDown(**it);
  TearDown(*scenes.persistent_);
  scenes.loaded_.clear();
  scenes.persistent_.reset();
  tweens_.reset();
  physics_.reset();
  g_current = nullptr;
}

// Unlike RunScenes, a boot scene that fails to load is taken off the list again and the error goes
// on to the caller.
void Engine::Boot() {
  if (scenes.build_.empty()) throw std::runtime_error("the build list has no boot scene");
  const std::string& file = scenes.build_[0];
  auto scene = std::make_unique<Scene>(std::filesystem::path(file).stem().string(), file, 0);
  Scene* raw = scene.get();
  scenes.loaded_.push_back(std::move(scene));
  // Set before loading, since components wake during the load and InstantiatePrefab and
  // Instantiate look for the active scene.
  scenes.active_ = raw;
  try {
    LoadSceneFile(config_.assetsDir, file, *raw);
  } catch (...) {
    scenes.loaded_.pop_back();
    scenes.active_ = nullptr;
    throw;
  }
  raw->loaded_ = true;
  trace.Write("scene", {{"op", "loaded"}, {"buildIndex", 0}, {"name", raw->name()}});
}

// Posted calls are swapped out of their queue before they run, so one that posts again is served
// in the next frame and cannot keep this one going.
void Engine::Frame(float realSeconds) {
  // 1. Clock and input.
  ++time.frameCount;
  time.unscaledDeltaTime = realSeconds;
  // The cap comes before the scale: with a maximum of 0.1 and a scale of 0.5, a frame of 0.4
  // seconds advances game time by 0.05, while the unscaled clock takes the full 0.4.
  time.deltaTime = std::min(realSeconds, time.maximumDeltaTime) * time.timeScale;
  time.unscaledTime += realSeconds;
  time.time += time.deltaTime;
  input.BeginFrame(time.frameCount);

  // 2. Calls posted from outside the loop.
  for (auto calls = std::exchange(posted_, {}); auto& fn : calls) fn();

  // 3-4. Scene changes, then first runs.
  RunScenes();
  // Runs after the scene changes, so components of a scene just loaded get their Start before
  // their first FixedUpdate or Update.
  StartPending();

  // 5. Physics steps.
  fixedAccumulator_ += time.deltaTime;
  const float frameDelta = time.deltaTime;
  // With a step of 0.02, 0.05 seconds give two steps and leave 0.01 for the next frame. The small
  // tolerance lets a sum that rounding left just short of a step still count as one. A step length
  // of zero would never end the loop, hence the first test.
  while (time.fixedDeltaTime > 0 && fixedAccumulator_ >= time.fixedDeltaTime - 1e-9) {
    fixedAccumulator_ -= time.fixedDeltaTime;
    time.inFixedStep = true;
    // FixedUpdate sees the step length as deltaTime; the frame's own value is put back after each
    // step for the work that follows.
    time.deltaTime = time.fixedDeltaTime;
    CallAll(fixedUpdaters_, &Component::FixedUpdate);
    physics_->Step(time.fixedDeltaTime);
    time.fixedTime += time.fixedDeltaTime;
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
  }

  // 6. Frame work.
  CallAll(updaters_, &Component::Update);
  routines.Tick(Routines::Phase::Update);
  tweens_->Update(time.deltaTime, time.unscaledDeltaTime);

  // 7. Late work and drawing.
  CallAll(lateUpdaters_, &Component::LateUpdate);
  if (onRender) onRender();

  // 8. End of frame.
  routines.Tick(Routines::Phase::EndOfFrame);
  // Objects doomed during the frame go only now, after the hooks and the drawing have finished
  // with them.
  CollectGarbage();

  // 9. Persistence and trace.
  if (prefs_->dirty() && !config_.saveDir.empty()) prefs_->Flush();
  trace.Flush();
}

// Appending keeps each list in creation order. There is no check for duplicates, so a component
// must be registered once only. It joins just the frame lists of the hooks it has, but always the
// list of those awaiting Start.
void Engine::Register(Component* c) {
  components_.push_back(c);
  if (c->frameHooks_ & kFixedUpdateHook) fixedUpdaters_.list.push_back(c);
  if (c->frameHooks_ & kUpdateHook) updaters_.list.push_back(c);
  if (c->frameHooks_ & kLateUpdateHook) lateUpdaters_.list.push_back(c);
  unstarted_.push_back(c);
}

namespace {
// Clears `c` from a list of the engine's; true when it was there.
bool Unlist(std::vector<Component*>& list, const Component* c) {
  // The slot is emptied and not erased, so a walk by index that is under way neither skips nor
  // repeats a component.
  auto it = std::find(list.begin(), list.end(), c);
  if (it == list.end()) return false;
  *it = nullptr;
  return true;
}
}  // namespace

// The count is taken once, so components a hook adds wait for the next pass. Access is by index
// because such an addition may move the vector's storage.
void Engine::CallAll(const Tickers& tickers, void (Component::*hook)()) {
  const std::size_t n = tickers.list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = tickers.list[i];
    if (c && c->started_ && c->isActiveAndEnabled()) (c->*hook)();
  }
}

void Engine::StartPending() {
  if (!startsDue_) return;
  // Cleared before the pass, so a component enabled during it raises the flag again. One whose
  // slot has already been passed then gets its Start in the next frame.
  startsDue_ = false;
  // Components woken by an earlier Start in this pass start in this pass too.
  bool started = false;
  for (std::size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i];
    if (c && !c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      started = true;
      c->Start();
    }
  }
  // Erasing waits until the loop is over, to keep its indexes right. Forget relies on started
  // components being gone from this list.
  if (started) std::erase_if(unstarted_, [](const Component* c) { return !c || c->started_; });
}

// Lists the tree parent first, children in order: A with children B and C, where B has a child D,
// gives A, B, D, C. The list is complete before a hook runs, so hooks that move or add objects do
// not disturb the walk.
void Engine::Wake(GameObject& root) {
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    order.push_back(g);
    auto& kids = g->transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* g : order) g->lastActive_ = g->activeInHierarchy();
  for (GameObject* g : order) {
    if (!g->lastActive_ || g->destroyed_) continue;
    // The size is read anew each time, so a component added to this object by an Awake is reached
    // too.
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c != g->transform_ && c->Awaken()) c->Enable();
    }
  }
}

void Engine::RunScenes() {
  // Requests made by hooks during this pass go to a fresh queue and wait for the next frame.
  auto requests = std::exchange(scenes.requests_, {});
  for (auto& r : requests) {
    if (r.load) {
      const std::string& file = scenes.build_.at(static_cast<std::size_t>(r.buildIndex));
      auto scene =
          std::make_unique<Scene>(std::filesystem::path(file).stem().string(), file, r.buildIndex);
      Scene* raw = scene.get();
      scenes.loaded_.push_back(std::move(scene));
      try {
        LoadSceneFile(config_.assetsDir, file, *raw);
        trace.Write("scene",
                    {{"op", "loaded"}, {"buildIndex", r.buildIndex}, {"name", raw->name()}});
      } catch (const AssetError& e) {
        LogError("Scene not loaded: " + std::string(e.what()));
        if (sceneError_.empty()) sceneError_ = e.what();
      }
      raw->loaded_ = true;
    } else {
      auto& loaded = scenes.loaded_;
      auto it =
          std::find_if(loaded.begin(), loaded.end(), [&](auto& s) { return s.get() == r.scene; });
      // A scene no longer in the list, for example one asked to unload twice, is skipped, yet its
      // request is still marked finished.
      if (it != loaded.end()) {
        Scene* s = it->get();
        // Copied now because the trace line is written after the scene has been freed.
        int index = s->buildIndex();
        std::string name = s->name();
        TearDown(*s);
        if (scenes.active_ == s) scenes.active_ = loaded.front().get();
        loaded.erase(
            std::find_if(loaded.begin(), loaded.end(), [&](auto& p) { return p.get() == s; }));
        trace.Write("scene", {{"op", "unloaded"}, {"buildIndex", index}, {"name", name}});
      }
    }
    *r.op.finished = true;
  }
}

// Objects are freed only after all the components have been retired, so a closing hook can still
// reach other objects of the scene.
void Engine::TearDown(Scene& scene) {
  for (auto& go : scene.objects_) {
    go->destroyed_ = true;
    for (auto& c : go->components_) RetireComponent(*c);
  }
  scene.objects_.clear();
  scene.loaded_ = false;
}

void Engine::RetireComponent(Component& c) {
  if (c.Retire()) Forget(c);
}

// The dead counts tell CollectGarbage when a sweep pays. The unstarted list needs none, as
// StartPending drops empty slots itself.
void Engine::Forget(const Component& c) {
  if (Unlist(components_, &c)) ++dead_;
  for (Tickers* t : {&fixedUpdaters_, &updaters_, &lateUpdaters_})
    if (Unlist(t->list, &c)) ++t->dead;
  if (!c.started_) Unlist(unstarted_, &c);
}

void Engine::Destroy(Object* target, float delay) {
  if (!target) return;
  // Times are in scaled game time, so a delay stands still while timeScale is zero. A delay of 3
  // asked for at time 12 falls due at the end of the first frame that reaches 15; a negative delay
  // counts as zero.
  doomed_.push_back({Ref<Object>(target), time.time + std::max(0.0f, delay)});
}

void Engine::DestroyNow(GameObject& go) {
  if (go.destroyed_) return;
  // The whole subtree goes: hooks first, then the objects themselves.
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    order.push_back(g);
    for (Transform* t : g->transform().children()) stack.push_back(&t->gameObject());
  }
  // The whole subtree is marked before the first hook, so a hook that looks at any part of it
  // finds it already going.
  for (GameObject* g : order) g->destroyed_ = true;
  for (GameObject* g : order)
    for (auto& c : g->components_) RetireComponent(*c);
  // The hooks may have moved objects across the subtree's edge: a going object
  // put under one that stays leaves it, one that stays put under a going one
  // comes out at the top, where it is in the world.
  for (GameObject* g : order) {
    Transform& t = g->transform();
    if (g != &go && t.parent_ && !t.parent_->gameObject().destroyed_) t.SetParent(nullptr, false);
    // Walks backwards because SetParent takes the child out of this very list.
    for (std::size_t i = t.children_.size(); i-- > 0;)
      if (Transform* kid = t.children_[i]; !kid->gameObject().destroyed_) kid->SetParent(nullptr);
  }
  // Unlinks the top object from a parent that stays, which would otherwise keep a pointer to a
  // freed child.
  go.transform().SetParent(nullptr, false);
  Scene* scene = go.scene_;
  auto& objs = scene->objects_;
  for (GameObject* g : order) {
    auto it = std::find_if(objs.begin(), objs.end(), [&](auto& p) { return p.get() == g; });
    if (it != objs.end()) {
      // Ownership is taken first, so the destructor runs after the erase, when the list is whole
      // again.
      std::unique_ptr<GameObject> owned = std::move(*it);
      objs.erase(it);
    }
  }
}

void Engine::DestroyNow(Component& c) {
  if (c.destroyed_) return;
  GameObject& go = c.gameObject();
  // An object cannot be without its transform, so destroying the transform destroys the object.
  if (&c == go.transform_) {
    DestroyNow(go);
    return;
  }
  RetireComponent(c);
  auto& comps = go.components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
  if (it != comps.end()) {
    std::unique_ptr<Component> owned = std::move(*it);
    comps.erase(it);
  }
}

void Engine::CollectGarbage() {
  if (!doomed_.empty()) {
    std::vector<Doomed> later;
    // The queue is swapped out first, so what OnDestroy dooms waits for a later frame's pass.
    // Targets that have gone in the meantime come back null and are dropped.
    for (auto batch = std::exchange(doomed_, {}); auto& d : batch) {
      Object* o = d.target.get();
      if (!o) continue;
      if (d.at > time.time + 1e-9) {
        later.push_back(std::move(d));
        continue;
      }
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(*go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyNow(*c);
    }
    for (auto& d : doomed_) later.push_back(std::move(d));  // destroyed from OnDestroy
    doomed_ = std::move(later);
  }
  // Sweeps only when more than 64 slots and more than half are empty: 80 of 150 are swept, 90 of
  // 200 wait. No walk over the lists is under way here, so moving entries does no harm.
  if (dead_ > components_.size() / 2 && dead_ > 64) {
    std::erase(components_, nullptr);
    dead_ = 0;
  }
  for (Tickers* t : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) {
    if (t->dead > t->list.size() / 2 && t->dead > 64) {
      std::erase(t->list, nullptr);
      t->dead = 0;
    }
  }
}

void Engine::Discard(Scene& scene, std::size_t keep) {
  auto& objs = scene.objects_;
  for (std::size_t i = keep; i < objs.size(); ++i) {
    GameObject* go = objs[i].get();
    go->destroyed_ = true;
    for (auto& c : go->components_) {
      c->Drop();
      Forget(*c);
    }
    // A parent that is kept must not go on pointing at a child about to be freed.
    if (Transform* p = go->transform().parent(); p && p->gameObject().scene() == &scene) {
      auto& sib = p->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), &go->transform()), sib.end());
    }
  }
  // The minimum stops resize from adding null objects when `keep` exceeds the count.
  objs.resize(std::min(keep, objs.size()));
}

void Engine::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  Transform* root = go->transform().root();
  root->gameObject().MoveToScene(scenes.persistent_.get());
}

GameObject* Engine::InstantiatePrefab(const std::string& file) {
  Scene* scene = scenes.active_ ? scenes.active_ : scenes.persistent_.get();
  return eng::InstantiatePrefab(config_.assetsDir, file, *scene);
}

namespace {

// First pass of a copy: builds the objects and components and records in `map` which copy stands
// for which original. Fields wait for Instantiate, since a reference may lead to an object not yet
// built.
GameObject* CloneTree(const GameObject& src, Transform* parent, Scene* scene, CloneMap& map,
                      std::vector<std::pair<Component*, const Component*>>& pairs) {
  GameObject* copy = GameObject::Create(src.name, scene);
  copy->tag = src.tag;
  copy->SetActive(src.activeSelf());
  map[&src] = copy;
  map[&src.transform()] = &copy->transform();
  Transform& t = copy->transform();
  t.SetLocalPosition(src.transform().localPosition());
  t.SetLocalRotation(src.transform().localRotation());
  t.SetLocalScale(src.transform().localScale());
  if (parent) t.SetParent(parent, false);
  for (auto& c : src.components()) {
    if (c.get() == &src.transform()) continue;
    // typeid on a reference gives the component's actual class, which is the key in the registry.
    const Component& comp = *c;
    const ComponentType* type = ComponentRegistry::Global().Find(typeid(comp));
    if (!type) {
      LogError("Instantiate: \"" + src.name + "\" has a component that cannot be copied.");
      continue;
    }
    Component* made = copy->Attach(type->create(), false);
    made->SetEnabled(c->enabled());
    map[c.get()] = made;
    pairs.emplace_back(made, c.get());
  }
  for (Transform* child : src.transform().children())
    CloneTree(child->gameObject(), &t, scene, map, pairs);
  return copy;
}

}  // namespace

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  Scene* scene = parent ? parent->gameObject().scene()
                        : (scenes.active_ ? scenes.active_ : scenes.persistent_.get());
  CloneMap map;
  std::vector<std::pair<Component*, const Component*>> pairs;
  GameObject* copy = CloneTree(original, nullptr, scene, map, pairs);
  for (auto& [made, from] : pairs) {
    const Component& source = *from;
    // Not tested for null: CloneTree put only components with a registered type into `pairs`.
    const ComponentType* type = ComponentRegistry::Global().Find(typeid(source));
    for (auto& f : type->fields) f.copy(*made, *from, map);
  }
  if (parent) copy->transform().SetParent(parent, false);
  // Waking comes last, so Awake finds the fields copied and the parent set.
  Wake(*copy);
  return copy;
}

// The copy has already woken when it is placed, so hooks that need the final position belong in
// Start or later.
GameObject* Engine::Instantiate(const GameObject& original, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
  GameObject* copy = Instantiate(original, parent);
  copy->transform().SetPosition(position);
  copy->transform().SetRotation(rotation);
  return copy;
}

void Engine::ApplicationPause(bool paused) {
  trace.Write("app", {{"op", paused ? "pause" : "resume"}});
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->awoken_ && !c->destroyed_)
      c->OnApplicationPause(paused);
  // Written at once, because an app in the background may be ended without another frame.
  if (paused && !config_.saveDir.empty()) prefs_->Flush();
}

void Engine::ApplicationQuit() {
  if (quitSent_) return;
  // Set before the hooks, so a hook that asks to quit again does not start a second round.
  quitSent_ = true;
  trace.Write("app", {{"op", "quit"}});
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->awoken_ && !c->destroyed_) c->OnApplicationQuit();
  // Comes after the hooks, so values they store on quitting are written too.
  if (!config_.saveDir.empty()) prefs_->Flush();
  trace.Flush();
}

}  // namespace eng
