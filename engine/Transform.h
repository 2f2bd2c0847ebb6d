#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
// World axes: x right, y up, z forward (the runner runs along +z). Euler angles
// are in degrees and applied z, then x, then y.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"

namespace eng {

class Transform final : public Component {
 public:
  // Local space (relative to the parent).
  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
  }
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
  }
  glm::vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& deg) {
    localRotation_ = FromEuler(deg);
    Touch();
  }

  // World space.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetEulerAngles(const glm::vec3& deg) { SetRotation(FromEuler(deg)); }
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localToWorldMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
  /// Turns the forward axis towards `target` (world), keeping `up` up.
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  /// Makes room for `n` children, so that adding them allocates nothing.
  void ReserveChildren(std::size_t n) { children_.reserve(n); }
  int GetSiblingIndex() const;
  /// Finds a descendant by a '/'-separated path of names ("Arm/Hand").
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* other) const;
  Transform* root();

  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

  /// When this transform's local pose or parent last changed, or its object or
  /// one of its components was switched on or off or retired, on a clock that
  /// counts every such change of every transform of the process.
  std::uint64_t revision() const { return revision_; }
  /// The latest revision of this transform and its ancestors: its world pose
  /// is as it was at any clock reading not below this.
  std::uint64_t worldRevision() const {
    std::uint64_t r = revision_;
    for (const Transform* t = parent_; t; t = t->parent_) r = r > t->revision_ ? r : t->revision_;
    return r;
  }
  /// The clock's reading now.
  static std::uint64_t Clock() { return clock_; }

 private:
  void Touch() { revision_ = ++clock_; }
  static inline std::uint64_t clock_ = 0;
  std::uint64_t revision_ = 0;
  // The world matrix, its inverse and the world rotation as last worked out,
  // each with the clock reading it was worked out at: still right while
  // worldRevision() is not above that (worked out again from the same poses,
  // they would come out the same, bit for bit).
  static constexpr std::uint64_t kNever = ~std::uint64_t{0};
  const glm::mat4& WorldToLocal() const;
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 worldInverse_{1.0f};
  mutable std::uint64_t worldAt_ = kNever;
  mutable std::uint64_t worldInverseAt_ = kNever;
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable std::uint64_t worldRotationAt_ = kNever;
  friend class GameObject;
  friend class Component;
  friend class Engine;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace eng
