/*
 * Plays the game by turning what is loaded each frame into pointer events. BeforeFrame replays the
 * gestures that are due, gathers the scene's components in Look, adds the hazards' and demons'
 * present boxes to their tracks in Observe, then offers the frame to EndScreens, Fights and Steer
 * in that order; the first to claim it ends the decision. Taps and swipes wait in planned_, and no
 * new decision is made until that queue is empty. Steering bypasses the queue: ChooseLane scores
 * lanes against the recorded tracks and Steer turns the winner into a drag. Both ways meet in
 * Press, MoveTo and Release, which keep down_ and finger_ true to the events sent.
 */
#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "fight/BossFight.h"
#include "fight/FinaleController.h"
#include "persistence/SLS.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "track/Obstacle.h"
#include "track/Portal.h"
#include "track/Powerup.h"
#include "track/PrefabMover.h"
#include "track/SwampDemon.h"
#include "ui/LoseUI.h"
#include "ui/WinUI.h"

namespace {

using Type = eng::PointerEvent::Type;

constexpr float kRunnerRadius = 0.45f;  // the runner's capsule
constexpr float kRunnerHeight = 1.9f;
constexpr float kSideMargin = 0.3f;   // kept clear of a hazard to either side
constexpr float kDepthMargin = 0.2f;  // and ahead and behind
constexpr float kTrackHalfWidth = 3.3f;
constexpr float kLaneStep = 0.1f;
constexpr float kHorizon = 1.6f;  // seconds looked ahead
constexpr float kSampleStep = 1.0f / 30.0f;
constexpr float kSideSpeed = 27.0f;  // units per second the plan counts on (the bound is 30)
// A tap planned at frame F goes down at F+1 and up at F+3, so with this spacing the next one goes
// down at F+13.
constexpr std::int64_t kTapEvery = 12;
constexpr std::int64_t kFramesPerLevel = 60 * 150;  // of play on one level number
// The comparison is "greater than", so six losses are borne and the seventh ends the run.
constexpr int kLossesPerLevel = 6;

void Grow(glm::vec3& lo, glm::vec3& hi, const glm::vec3& p) {
  lo = glm::min(lo, p);
  hi = glm::max(hi, p);
}

// World bounds of one collider (false for a shape the bot does not know).
bool Bounds(const eng::Collider& c, glm::vec3& lo, glm::vec3& hi) {
  const eng::Transform& t = c.transform();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const glm::quat rot = t.rotation();
  const glm::vec3 pos = t.position();
  if (auto* s = dynamic_cast<const eng::SphereCollider*>(&c)) {
    const glm::vec3 centre = pos + rot * (s->center * scale);
    const float r = s->radius * std::max({scale.x, scale.y, scale.z});
    lo = centre - glm::vec3(r);
    hi = centre + glm::vec3(r);
    return true;
  }
  if (auto* b = dynamic_cast<const eng::BoxCollider*>(&c)) {
    // An inside-out box, so that the first corner replaces both ends.
    lo = glm::vec3(std::numeric_limits<float>::max());
    hi = -lo;
    // The three low bits of i pick the sign on x, y and z: i = 5 gives the corner (+0.5, -0.5,
    // +0.5). The corners are rotated one by one because a turned box needs a larger upright one
    // around it.
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                             (i & 4) ? 0.5f : -0.5f);
      Grow(lo, hi, pos + rot * ((b->center + corner * b->size) * scale));
    }
    return true;
  }
  if (auto* k = dynamic_cast<const eng::CapsuleCollider*>(&c)) {
    const glm::vec3 centre = pos + rot * (k->center * scale);
    // A sphere around the whole capsule, so its axis need not be known. A radius of 0.5 and a
    // height of 2 give r = 1 at scale 1, which is wider than the shape and errs towards keeping
    // away.
    const float r = std::max(k->radius, k->height * 0.5f) * std::max({scale.x, scale.y, scale.z});
    lo = centre - glm::vec3(r);
    hi = centre + glm::vec3(r);
    return true;
  }
  return false;
}

// The trigger volumes below `go`, as one box; false when there is none.
bool TriggerBounds(const eng::GameObject& go, glm::vec3& lo, glm::vec3& hi) {
  // While this stays false, lo and hi are left unset, so callers must not read them after a false
  // result.
  bool any = false;
  for (eng::Collider* c : go.GetComponentsInChildren<eng::Collider>()) {
    if (!c->isTrigger || !c->isActiveAndEnabled()) continue;
    glm::vec3 a, b;
    if (!Bounds(*c, a, b)) continue;
    if (!any) {
      lo = a;
      hi = b;
      any = true;
    } else {
      lo = glm::min(lo, a);
      hi = glm::max(hi, b);
    }
  }
  return any;
}

// Seconds of one loop of a hazard's movement (0 when it does not move in one).
double HazardPeriod(const Obstacle& o) {
  // Track::At steps back by this period. The way there and the way back make one loop, so a
  // moveTime of 1.5 gives 3 s; with 0, At answers for a future moment with the union of all places
  // seen.
  if (!o.movable) return 0.0;
  if (auto* a = dynamic_cast<const Obstacle1*>(&o)) return 2.0 * a->moveTime;
  if (auto* b = dynamic_cast<const Obstacle2*>(&o)) return 2.0 * b->animationTime;
  if (auto* s = dynamic_cast<const ObstacleSaw*>(&o)) return 2.0 * s->moveTime;
  return 0.0;
}

// How much the runner wants a gain of `power`: its own element builds rage,
// another drains the bar and empties the rage meter (an empty bar takes any).
float Want(const Player& p, PowerType power) {
  // The sign carries through to ChooseLane, where a positive value lowers a lane's cost and a
  // negative one raises it.
  if (p.currentPowerValue < 0.05f || power == p.currentPower) return 1.0f;
  return -1.0f;
}

bool Overlap(const glm::vec3& alo, const glm::vec3& ahi, const glm::vec3& blo,
             const glm::vec3& bhi) {
  return alo.x < bhi.x && ahi.x > blo.x && alo.y < bhi.y && ahi.y > blo.y && alo.z < bhi.z &&
         ahi.z > blo.z;
}

}  // namespace

// Predicts the box at `time` by stepping back whole periods to a moment already recorded. With a
// period of 2, now = 10 and time = 11.2, it answers with what was seen around 9.2.
AutoPlayer::Box AutoPlayer::Track::At(double time, double now) const {
  if (history.empty()) return seen;
  if (period <= 0 || history.back().time - history.front().time < period - 1e-3) {
    // Not a whole loop seen yet (or no loop at all): wherever it has been.
    return period <= 0 && time <= now + 1e-6 ? history.back().box : seen;
  }
  double past = time;
  while (past > now + 1e-6) past -= period;
  // The binary search needs the history in rising time, which holds because Record appends at the
  // present time. It finds the first sample not before `past`; the line after next moves to the
  // one before if that is nearer.
  auto at = std::lower_bound(history.begin(), history.end(), past,
                             [](const Sample& s, double t) { return s.time < t; });
  if (at == history.end()) return history.back().box;
  if (at != history.begin() && past - (at - 1)->time < at->time - past) --at;
  // The neighbours too: a frame's movement either side.
  Box b = at->box;
  if (at != history.begin()) {
    b.min = glm::min(b.min, (at - 1)->box.min);
    b.max = glm::max(b.max, (at - 1)->box.max);
  }
  if (at + 1 != history.end()) {
    b.min = glm::min(b.min, (at + 1)->box.min);
    b.max = glm::max(b.max, (at + 1)->box.max);
  }
  return b;
}

AutoPlayer::AutoPlayer(eng::Engine& engine, int untilLevel)
    : engine_(engine), untilLevel_(untilLevel) {}

glm::vec2 AutoPlayer::Design(float x, float y) const {
  return engine_.input.FromDesign({x, y});
}

void AutoPlayer::Press(glm::vec2 p) {
  engine_.input.Push(eng::PointerEvent{Type::Down, p, true, 0});
  down_ = true;
  finger_ = p;
  pendingDx_ = 0;
}

// Leaves pendingDx_ alone: Steer sets it after its own call, while the moves of a swipe are not
// counted as steering.
void AutoPlayer::MoveTo(glm::vec2 p) {
  engine_.input.Push(eng::PointerEvent{Type::Move, p, true, 0});
  finger_ = p;
}

void AutoPlayer::Release() {
  engine_.input.Push(eng::PointerEvent{Type::Up, finger_, true, 0});
  down_ = false;
  pendingDx_ = 0;
}

// A finger held for steering is lifted at once, so the new touch starts as a separate press in a
// later frame. BeforeFrame advances frame_ before it reads the queue, so frame_ + 1 means the next
// call.
void AutoPlayer::Tap(glm::vec2 p) {
  if (down_) Release();
  planned_.push_back({frame_ + 1, static_cast<int>(Type::Down), p});
  planned_.push_back({frame_ + 3, static_cast<int>(Type::Up), p});
}

// With direction 1 the finger goes from x = 200 to x = 520 in design units, in five moves of 64;
// with -1 it goes the other way. The whole gesture keeps the bot busy for seven frames.
void AutoPlayer::Swipe(float direction) {
  if (down_) Release();
  const glm::vec2 from = Design(360.0f - 160.0f * direction, 900.0f);
  const glm::vec2 to = Design(360.0f + 160.0f * direction, 900.0f);
  planned_.push_back({frame_ + 1, static_cast<int>(Type::Down), from});
  for (int i = 1; i <= 5; ++i)
    planned_.push_back(
        {frame_ + 1 + i, static_cast<int>(Type::Move), from + (to - from) * (i / 5.0f)});
  planned_.push_back({frame_ + 7, static_cast<int>(Type::Up), to});
}

// Forgets what belongs to the old scene. The loss count and the frame budget are not reset here:
// they follow the stored level number, so another attempt at the same level goes on spending them.
void AutoPlayer::NewLevel(int level) {
  hazards_.clear();
  demons_.clear();
  levelFrame_ = 0;
  runSeen_ = false;
  rageSeen_ = false;
  shownSince_ = -1;
  nextTap_ = 0;
  // Clearing the queue may drop an Up that was still to come, so a finger that is down is lifted
  // directly afterwards.
  planned_.clear();
  if (down_) Release();
  level_ = level;
}

void AutoPlayer::Track::Record(double now, const Box& box) {
  if (history.empty()) {
    seen = box;
  } else {
    seen.min = glm::min(seen.min, box.min);
    seen.max = glm::max(seen.max, box.max);
  }
  history.push_back({now, box});
  // Keep one loop and a little more.
  const double keep = std::max(period, 0.1) + 0.5;
  // The sample just added is at `now` and always matches, so the newest one survives. A period of
  // 3 keeps 3.5 s of samples and a period of 0 keeps 0.6 s; `seen` is not trimmed and still covers
  // older places.
  auto first = std::find_if(history.begin(), history.end(),
                            [&](const Sample& s) { return s.time >= now - keep; });
  history.erase(history.begin(), first);
}

void AutoPlayer::Observe(double now) {
  for (Obstacle* o : view_.hazards) {
    glm::vec3 lo, hi;
    if (!TriggerBounds(o->gameObject(), lo, hi)) continue;
    Track& t = hazards_[o->GetInstanceID()];
    // The period must be set before Record, which uses it to decide how much history to keep.
    t.period = HazardPeriod(*o);
    t.Record(now, {lo, hi});
  }
  for (SwampDemon* d : view_.demons) {
    if (d->dead) continue;
    glm::vec3 lo, hi;
    if (!TriggerBounds(d->gameObject(), lo, hi)) continue;
    Track& t = demons_[d->GetInstanceID()];
    t.period = d->moveAble ? 2.0 * d->moveTime : 0.0;
    t.Record(now, {lo, hi});
  }
}

// Rebuilds the whole view, so the later steps of this frame use pointers found in this frame. A
// kind that is not present leaves a null pointer or an empty list.
void AutoPlayer::Look() {
  // One pass over the active components instead of a search per kind: the bot
  // looks every frame, and a level holds a few thousand components.
  view_.player = nullptr;
  view_.win = nullptr;
  view_.lose = nullptr;
  view_.hazards.clear();
  view_.demons.clear();
  view_.powerups.clear();
  view_.portals.clear();
  for (eng::Component* c : engine_.FindObjectsOfType<eng::Component>()) {
    // typeid compares the exact dynamic type, which is what makes the static_casts below valid. A
    // class derived from one of these is overlooked until it is listed here as well.
    const std::type_info& type = typeid(*c);
    if (type == typeid(Obstacle1) || type == typeid(Obstacle2) || type == typeid(ObstacleSaw) ||
        type == typeid(Obstacle)) {
      view_.hazards.push_back(static_cast<Obstacle*>(c));
    } else if (type == typeid(Powerup)) {
      view_.powerups.push_back(static_cast<Powerup*>(c));
    } else if (type == typeid(Portal)) {
      view_.portals.push_back(static_cast<Portal*>(c));
    } else if (type == typeid(SwampDemon)) {
      view_.demons.push_back(static_cast<SwampDemon*>(c));
    } else if (type == typeid(Player)) {
      if (!view_.player) view_.player = static_cast<Player*>(c);
    } else if (type == typeid(WinUI)) {
      if (!view_.win) view_.win = static_cast<WinUI*>(c);
    } else if (type == typeid(LoseUI)) {
      if (!view_.lose) view_.lose = static_cast<LoseUI*>(c);
    }
  }
}

void AutoPlayer::BeforeFrame() {
  ++frame_;
  // The finger's planned gestures come first.
  for (auto it = planned_.begin(); it != planned_.end();) {
    // Entries for later frames stay queued. Those due are played in the order they were added,
    // which keeps Down before Move before Up.
    if (it->frame > frame_) {
      ++it;
      continue;
    }
    const auto type = static_cast<Type>(it->type);
    if (type == Type::Down) Press(it->position);
    if (type == Type::Move) MoveTo(it->position);
    if (type == Type::Up) {
      // Release sends its event at finger_, so the planned position has to be stored first.
      finger_ = it->position;
      Release();
    }
    it = planned_.erase(it);
  }
  // Gestures already queued still play out above after the bot has finished or given up, but
  // nothing new is decided.
  if (done_ || !failure_.empty()) return;
  GameC* game = GameC::InstanceOrNull();
  // With untilLevel 3, the win screen raises wonLevel_ to 3, and the run ends once the stored
  // number reads 4 and no level change is pending.
  if (untilLevel_ > 0 && wonLevel_ >= untilLevel_ && game && !game->levelChangePending() &&
      SLS::Data().Game.Level.Value() > wonLevel_) {
    // The goal is won and the next level is in (whatever that scene holds).
    done_ = true;
    engine_.RequestQuit();
    return;
  }

  // The safety limit counts every frame on one stored level, runner or not.
  const int stored = SLS::Data().Game.Level.Value();
  if (stored != budgetLevel_) {
    budgetLevel_ = stored;
    budgetFrames_ = 0;
    losses_ = 0;
  }
  if (++budgetFrames_ > kFramesPerLevel) {
    failure_ = "autoplay: level " + std::to_string(stored) + " was not won in " +
               std::to_string(kFramesPerLevel / 60) + " s of play (lost " +
               std::to_string(losses_) + " times)";
    return;
  }

  Look();
  Player* player = view_.player;
  if (!player || !player->playerMovement) return;  // between levels, or a level without a runner
  // A Player with another instance id means that a new scene has come in, whether it is the next
  // level or the same one again.
  if (player->GetInstanceID() != playerId_) {
    playerId_ = player->GetInstanceID();
    NewLevel(SLS::Data().Game.Level.Value());
  }
  ++levelFrame_;
  const double now = engine_.time.time;
  // Comes before the busy check so that the histories have no gaps while a tap or swipe plays; At
  // needs a whole loop of samples before it can predict.
  Observe(now);
  // A steering event in the middle of a queued gesture would move or lift the finger that the
  // gesture is using.
  if (busy()) return;
  if (EndScreens()) return;
  if (Fights()) return;
  Steer(now);
}

bool AutoPlayer::EndScreens() {
  WinUI* win = view_.win;
  LoseUI* lose = view_.lose;
  eng::Button* button = nullptr;
  if (win && win->shown() && !win->leaving()) {
    wonLevel_ = std::max(wonLevel_, level_);  // continue goes on to the next level
    button = win->skipButton.get();
  } else if (lose && lose->shown()) {
    button = lose->restartButton.get();
  } else {
    // No screen is up, so the timer is cleared and the next screen gets its own wait and its own
    // count.
    shownSince_ = -1;
    return false;
  }
  if (down_) Release();
  // Runs once per showing, so a lose screen that stays up for many frames adds one loss.
  if (shownSince_ < 0) {
    shownSince_ = frame_;
    if (button == (lose ? lose->restartButton.get() : nullptr)) ++losses_;
    if (losses_ > kLossesPerLevel) {
      failure_ = "autoplay: level " + std::to_string(level_) + " lost " + std::to_string(losses_) +
                 " times in a row";
      return true;
    }
  }
  // A player reads the screen for a moment (and its fade-in ends) before pressing.
  if (frame_ - shownSince_ < 45 || frame_ < nextTap_) return true;
  if (button && button->IsInteractable()) {
    auto* rect = button->gameObject().GetComponent<eng::RectTransform>();
    if (rect) {
      Tap(rect->screenRect().center());
      // If the press does not take, the screen is still up and the button is tapped again after 40
      // frames.
      nextTap_ = frame_ + 40;
    }
  }
  return true;
}

// Claims the frame whenever the runner is not running: before the start, after a death and at the
// finish. False hands the frame to Steer.
bool AutoPlayer::Fights() {
  Player* player = view_.player;
  PlayerMovement* move = player->playerMovement.get();
  if (move->runStarted) {
    // runStarted is false both before the run and after it. Remembering that it was once true
    // tells the finish from the start hint.
    runSeen_ = true;
    return false;
  }
  GameC* game = GameC::InstanceOrNull();
  if (!runSeen_) {
    // The start hint: tap once the level has settled, again if it did not take.
    if (levelFrame_ >= 30 && frame_ >= nextTap_) {
      Tap(Design(360.0f, 700.0f));
      nextTap_ = frame_ + 40;
    }
    return true;
  }
  if (player->IsDead() || (game && game->GameOver())) {
    if (down_) Release();
    return true;
  }
  // At the finish: the duel and the finale, or the boss fight.
  if (player->IsBossLevel()) {
    BossFight* boss = player->bossFight.get();
    if (!boss) return true;
    // Evading comes before tapping and ignores nextTap_. Once the evade is under way no second
    // swipe is planned.
    if (boss->needEvade && !boss->evading) {
      Swipe(swipeSide_);
      // Successive swipes alternate sides, starting towards larger x.
      swipeSide_ = -swipeSide_;
      return true;
    }
    if (boss->fightStart && frame_ >= nextTap_) {
      Tap(Design(360.0f, 800.0f));
      nextTap_ = frame_ + kTapEvery;
    }
    return true;
  }
  FinaleController* finale = FinaleController::InstanceOrNull();
  if (finale && finale->finalFinish) {
    if (down_) Release();
    return true;
  }
  if (frame_ >= nextTap_) {
    Tap(Design(360.0f, 700.0f));
    nextTap_ = frame_ + kTapEvery;
  }
  return true;
}

// Tries lanes across the track, plays the way to each one forward in small time steps, and returns
// the x with the lowest cost. `speed` must be above zero because arrival times are divided by it;
// Steer guarantees at least 0.1.
float AutoPlayer::ChooseLane(double now, float x, float z, float speed) {
  Player* player = view_.player;
  const float y = player->transform().position().y;
  const float horizon = kHorizon;

  // Rage smashes what the runner reaches while it lasts.
  if (player->IsRageMode() && !rageSeen_) {
    rageSeen_ = true;
    rageStart_ = now;
  }
  if (!player->IsRageMode()) rageSeen_ = false;
  // Counted from the first frame in which rage was noticed, less 0.2 s so that the runner does not
  // rely on its last moment. With a rageModeTime of 5 noticed 3 s ago, 1.8 s are left, which at
  // speed 10 reaches 18 units ahead.
  const float rageLeft =
      rageSeen_ ? player->rageModeTime - static_cast<float>(now - rageStart_) - 0.2f : 0.0f;
  const float rageReach = z + speed * std::max(rageLeft, 0.0f);

  struct Threat {
    const Track* track;
  };
  std::vector<const Track*> threats;
  const float far = z + speed * horizon + 3.0f;
  for (auto& entry : hazards_) {
    const Track& t = entry.second;
    // Tested against every place the hazard has been, so one that is briefly out of range in its
    // sweep still counts.
    if (t.seen.max.z < z - 1.5f || t.seen.min.z > far) continue;
    // Left out only if its far end, with the runner's radius added, lies within the reach of the
    // rage.
    if (rageSeen_ && t.seen.max.z + kRunnerRadius < rageReach) continue;
    threats.push_back(&t);
  }
  // Hazards the engine no longer has (smashed) are dropped as they go.
  std::vector<Item> items;
  for (Powerup* p : view_.powerups) {
    const glm::vec3 at = p->transform().position();
    if (at.z < z - 0.3f || at.z > far) continue;
    auto* mover = p->GetComponent<PrefabMover>();
    items.push_back({at.x, at.z, 0.7f, mover ? Want(*player, mover->powerType) : 0.2f});
  }
  for (Portal* p : view_.portals) {
    if (p->disabled) continue;
    const glm::vec3 at = p->transform().position();
    if (at.z < z - 0.3f || at.z > far) continue;
    items.push_back({at.x, at.z, 1.1f, 3.0f * Want(*player, p->powerType)});
  }
  struct DemonItem {
    const Track* track;
    float value;
  };
  std::vector<DemonItem> demons;
  for (SwampDemon* d : view_.demons) {
    if (d->dead) continue;
    auto found = demons_.find(d->GetInstanceID());
    // A demon without a usable trigger volume so far has no track, and so no place to aim at.
    if (found == demons_.end()) continue;
    const Track& t = found->second;
    if (t.seen.max.z < z - 0.3f || t.seen.min.z > far) continue;
    demons.push_back({&t, Want(*player, d->powerType)});
  }

  // 6.6 / 0.1 rounds to 66, which makes 67 lanes from -3.3 to 3.3. Cutting off instead of rounding
  // could lose the last lane to float error.
  const int lanes = static_cast<int>(std::lround(2.0f * kTrackHalfWidth / kLaneStep));
  float best = x;
  float bestCost = std::numeric_limits<float>::max();
  for (int i = 0; i <= lanes; ++i) {
    const float lane = -kTrackHalfWidth + kLaneStep * static_cast<float>(i);
    // Where the runner is sideways after t seconds, stopping at the lane. From x = 0 a lane at 2.7
    // is reached after 0.1 s.
    auto sideAt = [&](float t) {
      const float reach = kSideSpeed * t;
      return lane > x ? std::min(lane, x + reach) : std::max(lane, x - reach);
    };
    // The first moment the runner would touch a hazard on the way to this lane.
    float hitAt = -1.0f;
    // The tested box is 1.3 units deep, so boxes of successive steps overlap up to a forward speed
    // of 39 and nothing slips between them.
    for (float t = 0.0f; t <= horizon && hitAt < 0.0f; t += kSampleStep) {
      const float rx = sideAt(t);
      const float rz = z + speed * t;
      if (rageSeen_ && rz < rageReach) continue;
      // The box starts 0.05 above the runner's y, so a trigger that ends at ground level does not
      // count as a hit.
      const glm::vec3 lo(rx - kRunnerRadius - kSideMargin, y + 0.05f,
                         rz - kRunnerRadius - kDepthMargin);
      const glm::vec3 hi(rx + kRunnerRadius + kSideMargin, y + kRunnerHeight,
                         rz + kRunnerRadius + kDepthMargin);
      for (const Track* h : threats) {
        const Box b = h->At(now + t, now);
        if (Overlap(lo, hi, b.min, b.max)) {
          hitAt = t;
          break;
        }
      }
    }
    // Small enough to decide only between lanes that are otherwise alike: from x = 0, lane 2 costs
    // 0.05. It favours short moves and the middle of the track.
    float cost = 0.02f * std::abs(lane - x) + 0.005f * std::abs(lane);
    // An earlier hit costs more: 2000 at 0.6 s against 1000 at 1.6 s. When no lane is free, the
    // one that puts the hit off longest wins, and a single portal, worth 30 at most, cannot buy a
    // collision.
    if (hitAt >= 0.0f) cost += 1000.0f + 1000.0f * (horizon - hitAt);
    for (const Item& it : items) {
      const float t = (it.z - z) / speed;
      if (t < 0.0f || t > horizon) continue;
      // For a power-up this means within 1.0 of its centre, for a portal within 1.4. Its value
      // fades with distance in time: 10 points right here, 5 when it is a second away.
      if (std::abs(sideAt(t) - it.x) < it.halfWidth + kRunnerRadius - 0.15f)
        cost -= 10.0f * it.value / (1.0f + t);
    }
    for (const DemonItem& d : demons) {
      // The middle of the demon's whole sweep gives the arrival time; its predicted box at that
      // time then decides whether the runner meets it.
      const float zMid = 0.5f * (d.track->seen.min.z + d.track->seen.max.z);
      const float t = (zMid - z) / speed;
      if (t < 0.0f || t > horizon) continue;
      const Box b = d.track->At(now + t, now);
      const float rx = sideAt(t);
      if (rx + kRunnerRadius > b.min.x + 0.1f && rx - kRunnerRadius < b.max.x - 0.1f)
        cost -= 10.0f * d.value / (1.0f + t);
    }
    if (cost < bestCost) {
      bestCost = cost;
      best = lane;
    }
  }
  return best;
}

void AutoPlayer::Steer(double now) {
  Player* player = view_.player;
  PlayerMovement* move = player->playerMovement.get();
  const glm::vec3 at = move->transform().position();
  const float speed = std::max(move->ForwardSpeed * move->VInput, 0.1f);
  // The drag of the last frame moves the runner in the coming one.
  const float frameTime = 1.0f / 60.0f;
  // How far one pixel of drag carries the runner in one frame. It turns the last drag into a
  // position below, and the wanted distance back into pixels.
  const float perPixel = move->SideSpeed * frameTime;
  const float x = at.x + pendingDx_ * perPixel;
  const float target = ChooseLane(now, x, at.z, speed);

  float dx = (target - x) / perPixel;
  // Keeps dx * SideSpeed within MaxSpeedX, so a drag does not ask for more than the runner may do.
  const float most = PlayerMovement::MaxSpeedX / std::max(move->SideSpeed, 0.01f);
  dx = std::clamp(dx, -most, most);
  // Less than half a lane step, so a runner that has settled on its lane is not nudged back and
  // forth.
  if (std::abs(target - x) < 0.04f) dx = 0.0f;
  if (!down_) {
    if (dx == 0.0f) return;
    // This frame only puts the finger down; dragging starts with the next decision, from this
    // point.
    Press(Design(360.0f, 900.0f));
    return;
  }
  const float width = static_cast<float>(engine_.input.screenSize().x);
  const float next = finger_.x + dx;
  if (next < 0.1f * width || next > 0.9f * width) {
    // The finger reached the screen's edge: lift it and start again in the middle.
    Release();
    return;
  }
  MoveTo({next, finger_.y});
  // The next call adds this to the runner's position, so the same distance is not asked for twice.
  pendingDx_ = dx;
}
