// The tweens of a transform: moves, turns, scale, look-at, jumps and shakes.

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/SmallBlocks.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace eng {

namespace {

using detail::Start;
using detail::StartValue;
using detail::TweenCore;
using detail::TweenSample;

/// The change from `from` to `to` degrees the short way round. A half turn
/// (give or take rounding) goes the way the angles are written, so a pendulum
/// from 90 to -90 swings through 0.
float ShortTurn(float from, float to) {
  const float written = to - from;
  const float d = std::remainder(written, 360.0f);  // -180..180
  return std::abs(std::abs(d) - 180.0f) < 1e-3f ? std::copysign(std::abs(d), written) : d;
}

/// A turn through Euler angles: the short way round on each axis, or beyond
/// 360° just as far as written.
class EulerTween final : public TweenCore {
 public:
  EulerTween(Transform* t, float duration, bool local, const glm::vec3& goal, RotateMode mode)
      : TweenCore(t, duration), t_(t), local_(local), goal_(goal), mode_(mode) {}

 protected:
  void Startup() override {
    start_ = local_ ? t_->localEulerAngles() : t_->eulerAngles();
    change_ = goal_ - start_;
    if (mode_ == RotateMode::Shortest)
      for (int i = 0; i < 3; ++i) change_[i] = ShortTurn(start_[i], goal_[i]);
  }
  void Render(const TweenSample& s) override {
    const glm::vec3 e = start_ + change_ * s.progress();
    local_ ? t_->SetLocalEulerAngles(e) : t_->SetEulerAngles(e);
  }

 private:
  Transform* t_;
  bool local_;
  glm::vec3 goal_;
  RotateMode mode_;
  glm::vec3 start_{0.0f}, change_{0.0f};
};

/// A turn to face a point seen from where the object stands when the tween
/// starts: the shortest rotation, about one fixed axis.
class LookTween final : public TweenCore {
 public:
  LookTween(Transform* t, float duration, const glm::vec3& point, const glm::vec3& up)
      : TweenCore(t, duration), t_(t), point_(point), up_(up) {}

 protected:
  void Startup() override {
    start_ = t_->rotation();
    // The transform knows how to look at a point; ask it, then put it back.
    const glm::quat keep = t_->localRotation();
    t_->LookAt(point_, up_);
    glm::quat turn = glm::normalize(t_->rotation() * glm::inverse(start_));
    t_->SetLocalRotation(keep);
    if (turn.w < 0) turn = -turn;  // the short way round
    angle_ = glm::angle(turn);
    axis_ = angle_ > 1e-6f ? glm::axis(turn) : glm::vec3(0, 1, 0);
  }
  void Render(const TweenSample& s) override {
    t_->SetRotation(glm::angleAxis(angle_ * s.progress(), axis_) * start_);
  }

 private:
  Transform* t_;
  glm::vec3 point_, up_;
  glm::quat start_{1, 0, 0, 0};
  glm::vec3 axis_{0, 1, 0};
  float angle_ = 0;
};

/// A turn by Euler angles added on top of the object's rotation: each update
/// applies only the change since the previous one.
class TurnByTween final : public TweenCore {
 public:
  TurnByTween(Transform* t, float duration, const glm::vec3& degrees)
      : TweenCore(t, duration), t_(t), degrees_(degrees), doneTurn_(TurnAt(0.0f)) {}

 protected:
  void Render(const TweenSample& s) override {
    const float p = s.progress();
    const glm::quat turned = TurnAt(p);
    const glm::quat change = turned * glm::inverse(doneTurn_);
    t_->SetRotation(change * t_->rotation());
    doneTurn_ = turned;
  }
  void RewindValue() override {  // a restarted loop turns on from here
    doneTurn_ = TurnAt(0.0f);
  }

 private:
  Transform* t_;
  glm::vec3 degrees_;
  glm::quat TurnAt(float share) const { return Transform::FromEuler(degrees_ * share); }
  glm::quat doneTurn_;  // TurnAt the share applied so far, kept from the update that applied it
};

class JumpTween final : public TweenCore {
 public:
  JumpTween(Transform* t, float duration, const glm::vec3& goal, float height, int jumps)
      : TweenCore(t, duration), t_(t), goal_(goal), height_(height), jumps_(std::max(jumps, 0)) {}

 protected:
  void Startup() override { start_ = t_->position(); }
  void Render(const TweenSample& s) override {
    glm::vec3 p = start_ + (goal_ - start_) * s.progress();
    float u = s.time * static_cast<float>(jumps_);
    u -= std::floor(u);                      // within the current arc
    p.y += height_ * 4.0f * u * (1.0f - u);  // a parabola, `height_` at its top
    t_->SetPosition(p);
  }

 private:
  Transform* t_;
  glm::vec3 goal_;
  float height_;
  int jumps_;
  glm::vec3 start_{0.0f};
};

/// A random unit vector, from the engine's seeded random numbers.
glm::vec3 RandomDirection(Random& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float a = random.Range(0.0f, 2.0f * glm::pi<float>());
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

class ShakeTween final : public TweenCore {
 public:
  ShakeTween(Transform* t, float duration, float strength, int vibrato, float randomness,
             bool fadeOut)
      : TweenCore(t, duration),
        t_(t),
        strength_(strength),
        vibrato_(vibrato),
        randomness_(randomness),
        fadeOut_(fadeOut) {}

 protected:
  void Startup() override {
    start_ = t_->localPosition();
    // Offsets to pass through, evenly spread over the time: none at either end.
    const int n = std::max(2, static_cast<int>(duration * static_cast<float>(vibrato_)));
    Random& random = Engine::Current().random;
    points_.assign(static_cast<std::size_t>(n) + 1, glm::vec3(0.0f));
    glm::vec3 dir = RandomDirection(random);
    for (int i = 1; i < n; ++i) {
      const float fade = fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
      points_[static_cast<std::size_t>(i)] = dir * strength_ * fade;
      // Next, roughly back the other way: the reverse turned by up to `randomness_`.
      glm::vec3 axis = glm::cross(dir, RandomDirection(random));
      axis = glm::dot(axis, axis) > 1e-8f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
      const float turn = glm::radians(random.Range(-randomness_, randomness_));
      dir = glm::normalize(glm::angleAxis(turn, axis) * -dir);
    }
  }
  void Render(const TweenSample& s) override {
    if (s.eased >= 1.0f || s.eased <= 0.0f) {
      t_->SetLocalPosition(start_);  // exactly where it began
      return;
    }
    const float at = s.eased * static_cast<float>(points_.size() - 1);
    const auto i = static_cast<std::size_t>(at);
    const float f = at - static_cast<float>(i);
    t_->SetLocalPosition(start_ + points_[i] + (points_[i + 1] - points_[i]) * f);
  }

 private:
  Transform* t_;
  float strength_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
  glm::vec3 start_{0.0f};
  std::vector<glm::vec3, BlockAllocator<glm::vec3>> points_;
};

}  // namespace

Tween Tween::Move(Transform* t, const glm::vec3& to, float duration) {
  return StartValue(
      t, duration, [t] { return t->position(); }, [t](const glm::vec3& p) { t->SetPosition(p); },
      to);
}

Tween Tween::LocalMove(Transform* t, const glm::vec3& to, float duration) {
  return StartValue(
      t, duration, [t] { return t->localPosition(); },
      [t](const glm::vec3& p) { t->SetLocalPosition(p); }, to);
}

Tween Tween::MoveY(Transform* t, float y, float duration) {
  return StartValue(
      t, duration, [t] { return t->position().y; },
      [t](const float& v) {
        glm::vec3 p = t->position();
        p.y = v;
        t->SetPosition(p);
      },
      y);
}

Tween Tween::LocalMoveX(Transform* t, float x, float duration) {
  return StartValue(
      t, duration, [t] { return t->localPosition().x; },
      [t](const float& v) {
        glm::vec3 p = t->localPosition();
        p.x = v;
        t->SetLocalPosition(p);
      },
      x);
}

Tween Tween::Rotate(Transform* t, const glm::vec3& degrees, float duration, RotateMode mode) {
  return Start(std::make_unique<EulerTween>(t, duration, false, degrees, mode));
}

Tween Tween::LocalRotate(Transform* t, const glm::vec3& degrees, float duration, RotateMode mode) {
  return Start(std::make_unique<EulerTween>(t, duration, true, degrees, mode));
}

Tween Tween::RotateBy(Transform* t, const glm::vec3& degrees, float duration) {
  return Start(std::make_unique<TurnByTween>(t, duration, degrees));
}

Tween Tween::Scale(Transform* t, const glm::vec3& to, float duration) {
  return StartValue(
      t, duration, [t] { return t->localScale(); },
      [t](const glm::vec3& s) { t->SetLocalScale(s); }, to);
}

Tween Tween::Scale(Transform* t, float to, float duration) {
  return Scale(t, glm::vec3(to), duration);
}

Tween Tween::LookAt(Transform* t, const glm::vec3& point, float duration, const glm::vec3& up) {
  return Start(std::make_unique<LookTween>(t, duration, point, up));
}

Tween Tween::Jump(Transform* t, const glm::vec3& to, float height, int jumps, float duration) {
  return Start(std::make_unique<JumpTween>(t, duration, to, height, jumps));
}

Tween Tween::Shake(Transform* t, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
  return Start(std::make_unique<ShakeTween>(t, duration, strength, vibrato, randomness, fadeOut));
}

}  // namespace eng
