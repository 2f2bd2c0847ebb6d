/*
 * Measures a level by running the game itself without a window, then has it drawn and saved as a
 * PNG. CaptureLevelMap boots an engine on a scratch save folder, steps frames until the level's
 * runner is in, and records the fixed layout. It then keeps stepping to collect what only shows
 * over time: hazard sweeps, walls and, with a bot, the route, the flight and the result.
 * RunMapCommand turns a thrown error into a message and status 1, and passes good data to
 * LevelMap.
 */
#include "app/MapCommand.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/AutoPlayer.h"
#include "app/RunnerApp.h"
#include "app/ScratchFolder.h"
#include "core/GameC.h"
#include "core/QAConsole.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/System.h"
#include "fight/Boss.h"
#include "persistence/SLS.h"
#include "player/Player.h"
#include "services/PublisherKit.h"
#include "track/FinishSegment.h"
#include "track/FinishTrigger.h"
#include "track/Obstacle.h"
#include "track/Portal.h"
#include "track/PrefabMover.h"
#include "track/SwampDemon.h"
#include "track/Wall.h"

namespace {

using Area = LevelMapData::Area;

constexpr float kFrame = 1.0f / 60.0f;
// Counted in frames of game time: 600 is 10 seconds, and the play limit below is 200 seconds.
constexpr int kLoadFrames = 600;        // for the level to come in
constexpr int kPlayFrames = 60 * 200;   // for the bot to end it
constexpr double kLongestSweep = 12.0;  // seconds of hazard movement recorded at most

glm::vec2 Ground(const glm::vec3& p) {
  return {p.x, p.z};
}

// The ground-plane footprint of one collider (false for a shape not known here).
bool Footprint(const eng::Collider& c, Area& out) {
  const eng::Transform& t = c.transform();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const glm::quat rot = t.rotation();
  const glm::vec3 pos = t.position();
  auto around = [&](const glm::vec3& centre, float r) {
    out.min = Ground(centre) - glm::vec2(r);
    out.max = Ground(centre) + glm::vec2(r);
  };
  if (auto* s = dynamic_cast<const eng::SphereCollider*>(&c)) {
    // A sphere takes its largest axis scale, so uneven scaling can only make the footprint too
    // big, not too small.
    around(pos + rot * (s->center * scale), s->radius * std::max({scale.x, scale.y, scale.z}));
    return true;
  }
  if (auto* k = dynamic_cast<const eng::CapsuleCollider*>(&c)) {
    // The capsule is treated as a sphere reaching to its farther end, which works whatever way it
    // points: radius 0.5 and height 2 give a square 2 units wide.
    around(pos + rot * (k->center * scale),
           std::max(k->radius, k->height * 0.5f) * std::max({scale.x, scale.y, scale.z}));
    return true;
  }
  if (auto* b = dynamic_cast<const eng::BoxCollider*>(&c)) {
    // Starting from inverted limits makes the first corner set both ends.
    out.min = glm::vec2(std::numeric_limits<float>::max());
    out.max = -out.min;
    for (int i = 0; i < 8; ++i) {
      // Each bit of i picks a side on one axis, so i = 5 is +x, -y, +z. All eight corners are
      // needed because a rotated box can have its extremes at any of them.
      const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                             (i & 4) ? 0.5f : -0.5f);
      const glm::vec2 g = Ground(pos + rot * ((b->center + corner * b->size) * scale));
      out.min = glm::min(out.min, g);
      out.max = glm::max(out.max, g);
    }
    return true;
  }
  return false;
}

// The colliders below `go` (triggers or solid ones), as one footprint.
bool Footprint(const eng::GameObject& go, bool triggers, Area& out) {
  bool any = false;
  for (eng::Collider* c : go.GetComponentsInChildren<eng::Collider>()) {
    if (c->isTrigger != triggers || !c->isActiveAndEnabled()) continue;
    Area a;
    if (!Footprint(*c, a)) continue;
    // The first footprint replaces `out` and later ones widen it. When nothing matches, `out` is
    // left as it was, so callers must test the result.
    out = any ? Area{glm::min(out.min, a.min), glm::max(out.max, a.max)} : a;
    any = true;
  }
  return any;
}

// The root counts as below itself, so a collider placed directly on it matches too.
bool Below(const eng::Transform& t, const eng::Transform& root) {
  for (const eng::Transform* p = &t; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// The map's picture of the level as it stands when it has come in.
void CaptureLayout(eng::Engine& engine, const Player& player, LevelMapData& map) {
  map.runnerStart = Ground(player.transform().position());
  map.bossLevel = player.IsBossLevel();

  // Ground is found by exclusion: an active solid collider that sits under none of these roots is
  // taken as something to stand on. A new kind of solid object has to be added here or it will be
  // drawn as track.
  std::vector<const eng::Transform*> notGround{&player.transform()};
  for (Boss* b : engine.FindObjectsOfType<Boss>()) notGround.push_back(&b->transform());
  for (Wall* w : engine.FindObjectsOfType<Wall>()) notGround.push_back(&w->transform());
  for (FinishSegment* s : engine.FindObjectsOfType<FinishSegment>())
    notGround.push_back(&s->transform());
  for (Obstacle* o : engine.FindObjectsOfType<Obstacle>()) notGround.push_back(&o->transform());
  for (SwampDemon* d : engine.FindObjectsOfType<SwampDemon>()) notGround.push_back(&d->transform());
  for (eng::Collider* c : engine.FindObjectsOfType<eng::Collider>()) {
    if (c->isTrigger || !c->isActiveAndEnabled()) continue;
    if (std::any_of(notGround.begin(), notGround.end(),
                    [&](const eng::Transform* root) { return Below(c->transform(), *root); }))
      continue;
    Area a;
    if (Footprint(*c, a)) map.ground.push_back(a);
  }

  for (PrefabMover* p : engine.FindObjectsOfType<PrefabMover>()) {
    Area a;
    if (Footprint(p->gameObject(), true, a)) map.powerUps.push_back({a, p->powerType});
  }
  for (Portal* p : engine.FindObjectsOfType<Portal>()) {
    Area a;
    if (Footprint(p->gameObject(), true, a)) map.portals.push_back({a, p->powerType});
  }
  for (SwampDemon* d : engine.FindObjectsOfType<SwampDemon>()) {
    const glm::vec2 from = Ground(d->transform().position());
    // A demon that cannot move or has no end point gets two equal ends, which the map reads as no
    // patrol.
    const glm::vec2 to = d->moveAble && d->endPosition ? Ground(d->endPosition->position()) : from;
    map.demons.push_back({from, to, d->powerType});
  }
  if (FinishTrigger* gate = engine.FindObjectOfType<FinishTrigger>()) {
    // A gate without an active trigger leaves hasGate false, and then neither the chequered line
    // nor the squeezed platform is drawn.
    map.hasGate = Footprint(gate->gameObject(), true, map.gate);
    map.fightZ = gate->ToFightPosition().z;
  }
  for (FinishSegment* s : engine.FindObjectsOfType<FinishSegment>()) {
    Area a;
    // Solid colliders are preferred; triggers are used only if there are none.
    if (Footprint(s->gameObject(), false, a) || Footprint(s->gameObject(), true, a))
      map.segments.push_back({a, s->multiplier});
  }
  if (Boss* b = Boss::FindActive()) {
    map.hasEnemy = true;
    map.enemy = Ground(b->transform().position());
  }
}

// Where the walls stand: they move when the finale stops, and a burst wall's
// bricks fly apart, so each is kept as it last stood whole.
void CaptureWalls(eng::Engine& engine, std::map<int, Area>& walls) {
  for (Wall* w : engine.FindObjectsOfType<Wall>()) {
    Area a;
    // A triggered wall is passed over, so its entry from an earlier call stays in the map. Entries
    // are keyed by instance, and repeated calls overwrite rather than add.
    if (w->triggered) continue;
    if (Footprint(w->gameObject(), false, a) || Footprint(w->gameObject(), true, a))
      walls[w->GetInstanceID()] = a;
  }
}

// Seconds until a hazard's movement repeats.
double SweepSeconds(const Obstacle& o) {
  // A move counts twice, there and back. Where a hazard also rotates, the longer of the two times
  // is used: moveTime 1.5 and rotateTime 2 give 3 seconds. A kind not tested below keeps 0.
  double period = 0;
  if (auto* a = dynamic_cast<const Obstacle1*>(&o))
    period = std::max(o.movable ? 2.0 * a->moveTime : 0.0, static_cast<double>(a->rotateTime));
  if (auto* b = dynamic_cast<const Obstacle2*>(&o)) period = o.movable ? 2.0 * b->animationTime : 0;
  if (auto* s = dynamic_cast<const ObstacleSaw*>(&o))
    period = std::max(o.movable ? 2.0 * s->moveTime : 0.0, static_cast<double>(s->rotateTime));
  return std::min(period, kLongestSweep);
}

}  // namespace

LevelMapData CaptureLevelMap(const std::string& assetsDir, int level, bool autoplay) {
  // Declared before the engine so that it is destroyed after it, and the player's own progress is
  // not touched.
  ScratchFolder save("runner-map");
  if (save.path().empty()) throw std::runtime_error("cannot make a scratch save folder");
  eng::SetLogQuiet(true);
  eng::SetHeadless(true);
  PublisherKit::Configure(AdsMode::Fill, save.path());
  QAConsole::SetAllowed(false);

  // The level's end, as the game raises it (kept past the engine, whose game controller calls it).
  std::optional<bool> ended;
  // Only its address matters: it identifies this subscription when the handler is removed.
  const int owner = 0;

  eng::EngineConfig cfg;
  cfg.assetsDir = assetsDir;
  cfg.saveDir = save.path();
  cfg.buildScenes = ReadBuildList(assetsDir);
  eng::Engine engine(cfg);
  engine.Boot();
  // Set after Boot but before the first frame is stepped.
  SLS::Data().Game.Level.SetValue(level);
  std::unique_ptr<AutoPlayer> bot;
  if (autoplay) bot = std::make_unique<AutoPlayer>(engine, level);

  bool subscribed = false;
  auto frame = [&] {
    if (bot) bot->BeforeFrame();
    engine.Frame(kFrame);
    if (!engine.sceneError().empty())
      throw std::runtime_error("a scene could not be loaded: " + engine.sceneError());
    GameC* game = GameC::InstanceOrNull();
    // The game controller may not exist in the first frames, so each frame checks for it until the
    // handler has been added once.
    if (game && !subscribed) {
      game->OnLevelEnd.Add(
          [&](bool won) {
            // Only the first result counts; later levels played in the same session cannot change
            // it.
            if (!ended) ended = won;
          },
          &owner);
      subscribed = true;
    }
  };

  LevelMapData map;
  map.level = level;
  Player* player = nullptr;
  for (int i = 0; i < kLoadFrames && !player; ++i) {
    frame();
    GameC* game = GameC::InstanceOrNull();
    Player* p = engine.FindObjectOfType<Player>();
    // While a level change is pending, the Player found may belong to a scene about to be
    // replaced.
    if (p && p->playerMovement && game && !game->levelChangePending()) player = p;
  }
  if (!player) {
    if (GameC* game = GameC::InstanceOrNull()) game->OnLevelEnd.RemoveAll(&owner);
    throw std::runtime_error("level " + std::to_string(level) +
                             " has no runner to map (its scene holds no Player)");
  }
  frame();  // everything has started: the platform's multipliers are numbered
  CaptureLayout(engine, *player, map);
  std::map<int, Area> walls;
  CaptureWalls(engine, walls);

  // The hazards move in loops: over the longest loop, everywhere they go.
  std::map<int, std::size_t> hazardIndex;
  std::map<int, double> sweepUntil;
  for (Obstacle* o : engine.FindObjectsOfType<Obstacle>()) {
    Area a;
    if (!Footprint(o->gameObject(), true, a)) continue;
    hazardIndex[o->GetInstanceID()] = map.hazards.size();
    // Each hazard has its own deadline, with one extra frame so that the end of its loop is
    // included.
    sweepUntil[o->GetInstanceID()] = engine.time.time + SweepSeconds(*o) + kFrame;
    // The sweep begins with the standing position, so a hazard that never moves still has one
    // area.
    map.hazards.push_back({a, {a}});
  }
  double sweepEnd = engine.time.time;
  for (auto& entry : sweepUntil) sweepEnd = std::max(sweepEnd, entry.second);

  const int playerId = player->GetInstanceID();
  bool died = false;
  for (int i = 0; i < kPlayFrames; ++i) {
    const bool sweeping = engine.time.time < sweepEnd;
    // Without a bot the loop ends when the last sweep does. With one it also waits for the level
    // to end or the bot to fail, so a quick death does not cut the sweeps short.
    if (!sweeping && (!bot || ended || !bot->failure().empty())) break;
    frame();
    const double now = engine.time.time;
    for (Obstacle* o : engine.FindObjectsOfType<Obstacle>()) {
      auto found = hazardIndex.find(o->GetInstanceID());
      if (found == hazardIndex.end() || now > sweepUntil[o->GetInstanceID()]) continue;
      Area a;
      if (Footprint(o->gameObject(), true, a)) map.hazards[found->second].sweep.push_back(a);
    }
    // After the level has ended, frames run only to complete the sweeps.
    if (!bot || ended) continue;
    CaptureWalls(engine, walls);
    // The runner, while this level's runner is in and alive.
    Player* p = engine.FindObjectOfType<Player>();
    // The instance check keeps a Player from a reloaded or following level out of the route.
    // `died` is set after the position is stored, so the place of death is the last point.
    if (p && p->GetInstanceID() == playerId && !died) {
      map.route.push_back(Ground(p->transform().position()));
      died = p->IsDead();
    }
    // The flight is recorded from the knockout until the boss hits a wall.
    if (Boss* b = Boss::FindActive(); b && b->IsKnockedOut() && !b->HasHitWall())
      map.flight.push_back(Ground(b->transform().position()));
  }
  if (bot) {
    // A bot that failed or ran out of frames leaves `ended` empty, which counts as unfinished
    // rather than lost.
    map.outcome = !ended   ? LevelMapData::Outcome::Unfinished
                  : *ended ? LevelMapData::Outcome::Won
                           : LevelMapData::Outcome::Died;
  }
  for (auto& entry : walls) map.walls.push_back(entry.second);
  // The handler refers to locals of this function, so it is removed before the quit path runs.
  if (GameC* game = GameC::InstanceOrNull()) game->OnLevelEnd.RemoveAll(&owner);
  engine.ApplicationQuit();
  return map;
}

int RunMapCommand(const std::string& assetsDir, int level, const std::string& png, bool autoplay,
                  std::ostream& out, std::ostream& err) {
  LevelMapData data;
  try {
    data = CaptureLevelMap(assetsDir, level, autoplay);
  } catch (const std::exception& e) {
    err << "runner map: " << e.what() << "\n";
    return 1;
  }
  const LevelMap map(std::move(data));
  if (!eng::SavePng(png, map.image())) {
    err << "runner map: cannot write the picture " << png << "\n";
    return 1;
  }
  out << "map of level " << level << " written to " << png << " (" << map.image().width << "x"
      << map.image().height << ")\n";
  return 0;
}
