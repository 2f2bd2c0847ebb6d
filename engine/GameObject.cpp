#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"

namespace eng {

GameObject::GameObject() = default;

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Scene* scene) {
  Engine& engine = Engine::Current();
  if (!scene) scene = engine.scenes.GetActiveScene();
  if (!scene) scene = engine.scenes.persistentScene();
  auto go = std::unique_ptr<GameObject>(new GameObject());
  GameObject* raw = go.get();
  raw->name = name;
  raw->scene_ = scene;
  auto t = std::make_unique<Transform>();
  raw->transform_ = t.get();
  raw->Attach(std::move(t), false);
  raw->transform_->awoken_ = true;
  raw->lastActive_ = true;
  scene->objects_.push_back(std::move(go));
  return raw;
}

int GameObject::ChildCount() const {
  return transform_->childCount();
}
GameObject* GameObject::ChildAt(int i) const {
  return &transform_->GetChild(i)->gameObject();
}
GameObject* GameObject::ParentObject() const {
  return transform_->parent() ? &transform_->parent()->gameObject() : nullptr;
}

void GameObject::RefreshActiveInHierarchy() {
  const GameObject* parent = ParentObject();
  const bool now = activeSelf_ && (!parent || parent->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // then so is everything below
  activeInHierarchy_ = now;
  for (Transform* child : transform_->children()) child->gameObject().RefreshActiveInHierarchy();
}

Component* GameObject::Attach(std::unique_ptr<Component> c, bool wake) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (raw != transform_) Engine::Current().Register(raw);
  if (wake && activeInHierarchy() && raw->Awaken()) raw->Enable();
  return raw;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  transform_->Touch();
  Propagate();
}

void GameObject::Propagate() {
  if (destroyed_) return;
  // Only the objects whose state changed since their hooks last ran run them
  // again. The state is read afresh at each object: a hook further up may
  // have switched or moved things since this pass began.
  const bool effective = activeInHierarchy_;
  if (effective != lastActive_) {
    lastActive_ = effective;
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c == transform_ || c->destroyed_) continue;
      if (effective) {
        c->Awaken();
        c->Enable();
      } else {
        c->StopAllCoroutines();
        c->Disable();
      }
    }
  }
  // The children as they are now (a hook may move them), on one stack shared
  // by every call instead of a copy each: propagating allocates nothing.
  static std::vector<Transform*> children;
  const std::size_t first = children.size();
  children.insert(children.end(), transform_->children().begin(), transform_->children().end());
  const std::size_t end = children.size();
  for (std::size_t i = first; i < end; ++i) children[i]->gameObject().Propagate();
  children.resize(first);
}

void GameObject::OnParentChanged() {
  RefreshActiveInHierarchy();
  Transform* p = transform_->parent();
  if (p && p->gameObject().scene_ != scene_) MoveToScene(p->gameObject().scene_);
  Propagate();
}

void GameObject::MoveToScene(Scene* target) {
  if (target == scene_) return;
  auto& from = scene_->objects_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
  if (it != from.end()) {
    target->objects_.push_back(std::move(*it));
    from.erase(it);
  }
  scene_ = target;
  for (Transform* child : transform_->children()) child->gameObject().MoveToScene(target);
}

}  // namespace eng
