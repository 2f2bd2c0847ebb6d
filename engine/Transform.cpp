/*
 * Works out world poses from local ones along the parent chain, edits the hierarchy and converts
 * Euler angles. Each change of local pose or parent calls Touch, which stamps this transform from
 * a process-wide clock. The cached world matrix, its inverse and the world rotation hold as long
 * as neither this transform nor an ancestor has a later stamp. Descendants are not visited on a
 * change; they find out when next read, so code that writes the local pose or parent_ must also
 * call Touch.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace eng {

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

glm::quat Transform::rotation() const {
  // If this was cached at reading 10 and an ancestor then moves, its stamp is 11 and the rotation
  // is worked out again; a move elsewhere leaves the cache good. kNever needs its own test because
  // it is the largest value, which would pass as up to date.
  if (worldRotationAt_ != kNever && worldRevision() <= worldRotationAt_) return worldRotation_;
  worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
  worldRotationAt_ = Clock();
  return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
  // World rotation is parent * local, so local is the parent's inverse times `q`. Normalizing
  // keeps rounding from building up.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Touch();
}

glm::vec3 Transform::lossyScale() const {
  // Multiplies axis by axis and ignores rotation, so under a turned child of an unevenly scaled
  // parent it is only an approximation.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::mat4 Transform::localToWorldMatrix() const {
  if (worldAt_ != kNever && worldRevision() <= worldAt_) return world_;
  // Applied right to left: scale, then turn, then move.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  worldAt_ = Clock();
  return world_;
}

const glm::mat4& Transform::WorldToLocal() const {
  if (worldInverseAt_ == kNever || worldRevision() > worldInverseAt_) {
    worldInverse_ = glm::inverse(localToWorldMatrix());
    worldInverseAt_ = Clock();
  }
  return worldInverse_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 dir = target - position();
  // A target closer than about 1e-6 units gives no usable direction to normalize, so the rotation
  // stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 u = up;
  // Within about 0.8 degrees of the up line the cross product below nearly vanishes; with the
  // default up, z stands in.
  if (std::abs(glm::dot(dir, glm::normalize(u))) > 0.9999f) u = {0, 0, 1};
  // Left-handed look rotation: columns are right, up, forward.
  glm::vec3 right = glm::normalize(glm::cross(u, dir));
  glm::vec3 newUp = glm::cross(dir, right);
  SetRotation(glm::quat_cast(glm::mat3(right, newUp, dir)));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // IsChildOf also counts the transform itself, and refusing descendants keeps the parent chain
  // free of loops, which the walks to the root rely on.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // The world pose has to be read before the links change, as it depends on the old parent.
  glm::vec3 pos = position();
  glm::quat rot = rotation();
  glm::vec3 scale = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Touch();
  // Runs with the new links in place but before the world pose is put back.
  gameObject().OnParentChanged();
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // A world scale of 2 under a parent scaled by 4 gives 0.5.
    localScale_ = scale / ps;
    Touch();
  }
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  std::size_t start = 0;
  while (at && start <= path.size()) {
    // For "Arm/Hand" the first pass takes "Arm" and moves start to 4, the second takes "Hand". The
    // first child of a matching name is followed with no backtracking, and an empty path looks for
    // a child with an empty name, not for this transform.
    std::size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->name() == part) {
        next = c;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

glm::quat Transform::FromEuler(const glm::vec3& d) {
  // The turns about y, x and z multiplied out, as glm::angleAxis makes them,
  // with the same bits for less work: most turns are about y alone, and an
  // axis turned by nothing has the half angle (a zero of its sign) for sine
  // and one for cosine.
  const glm::vec3 half = glm::radians(d) * 0.5f;
  // A turn of 90 degrees about y gives roughly (0.7071, 0, 0.7071, 0).
  if (half.x == 0.0f && half.z == 0.0f && half.y != 0.0f)
    return glm::quat(std::cos(half.y), 0.0f, std::sin(half.y), 0.0f);
  glm::vec3 s, c;
  for (int i = 0; i < 3; ++i) {
    const bool none = half[i] == 0.0f;
    s[i] = none ? half[i] : std::sin(half[i]);
    c[i] = none ? 1.0f : std::cos(half[i]);
  }
  return glm::quat(c.y, glm::vec3(0, 1, 0) * s.y) * glm::quat(c.x, glm::vec3(1, 0, 0) * s.x) *
         glm::quat(c.z, glm::vec3(0, 0, 1) * s.z);
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float m12 = m[2][1];
  // This matrix element is -sin(x); the clamp stops rounding past 1 from making asin return NaN.
  float x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
  float y, z;
  if (std::abs(m12) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Here x is within about 0.3 degrees of straight up or down, where y and z turn about the same
    // line. z is set to 0 and y takes the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    // Brings angles into 0 to 360: -30 becomes 330, and -0.0001 becomes 0 rather than 359.9999.
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    if (deg >= 359.9995f) deg = 0.0f;
    return deg;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace eng
