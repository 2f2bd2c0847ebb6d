// The runner's effects: pick-up bursts from the level's pools, portal bursts, sword breaths that
// follow the worn skin, the rage aura and the punch slash; and the relays that
// animation clips call (events, the finishing punch's slow motion, loose body
// parts, the frozen wind).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameC.h"
#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "persistence/SLSController.h"
#include "persistence/SaveLoadSystem.h"
#include "player/AnimatorEvents.h"
#include "player/BodyParts.h"
#include "player/PlayerAttack.h"
#include "player/PlayerFxController.h"
#include "player/VfxHandler.h"
#include "pooling/PoolFx.h"
#include "pooling/PoolManager.h"
#include "shop/SkinController.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameCore.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestWorld.h"

namespace {

// The parent is set before the active state, so a child made with active false is already in its
// place in the hierarchy when it is hidden.
eng::GameObject* Child(eng::GameObject* parent, const std::string& name, bool active = true) {
  eng::GameObject* go = eng::GameObject::Create(name);
  go->transform().SetParent(&parent->transform());
  go->SetActive(active);
  return go;
}

// Returns an effect that is stopped and holds no particles. The tests depend on this: when
// isPlaying or IsAlive is true later, the call under test caused it and not the effect's own
// start.
eng::ParticleSystem* Effect(eng::GameObject* parent, const std::string& name, bool active = true) {
  auto* ps = Child(parent, name, active)->AddComponent<eng::ParticleSystem>();
  ps->playOnAwake = false;
  ps->Stop(true, eng::ParticleSystemStopBehavior::StopEmittingAndClear);  // it woke playing
  return ps;
}

// A pick-up burst template as the level's pools hold them: a short one-shot
// effect that its PoolFx restarts on every reuse.
eng::GameObject* BurstTemplate(eng::GameObject* parent, const std::string& name) {
  // Made inactive, because the template is only copied from. It emits for 0.5 s and its particles
  // live 0.5 s, so a burst is over about 1 s after it starts.
  eng::ParticleSystem* ps = Effect(parent, name, false);
  ps->looping = false;
  ps->duration = 0.5f;
  ps->startLifetime = 0.5f;
  ps->gameObject().AddComponent<PoolFx>();
  return &ps->gameObject();
}

// Builds a runner with two skins, a controller whose effects all stand still, and pools of two
// copies per burst template. Just three bursts, one portal and one dragon are filled in, so a test
// that needs another element has to add it.
class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    game = test::SpawnGameCore().game;

    runner = eng::GameObject::Create("Runner");
    // Each skin has its own three breaths, all inactive, so a test can tell by activeSelf which
    // skin's breath was switched on.
    for (int s = 0; s < 2; ++s) {
      eng::GameObject* skinObject = Child(runner, "Skin " + std::to_string(s));
      auto* item = skinObject->AddComponent<SkinItem>();
      item->fireBreath = Effect(skinObject, "FireBreath", false);
      item->waterBreath = Effect(skinObject, "WaterBreath", false);
      item->bugBreath = Effect(skinObject, "BugBreath", false);
      skins.push_back(item);
    }
    auto sc = std::make_unique<SkinController>();
    // The raw pointer is taken before the move below, which leaves the unique_ptr empty. The skin
    // list is also filled before attaching, so the component never exists on the runner without
    // its skins.
    skinController = sc.get();
    for (SkinItem* s : skins) sc->skinItems.emplace_back(s);
    runner->Attach(std::move(sc), true);

    auto fx = std::make_unique<PlayerFxController>();
    templates = eng::GameObject::Create("Templates");
    fx->bugpoof = BurstTemplate(templates, "BugPoof");
    fx->waterpoof = BurstTemplate(templates, "WaterPoof");
    fx->dustPoof = BurstTemplate(templates, "DustPoof");
    // PoolFx is already on the templates at this point, so the copies made by CreatePool carry it
    // too. The pools also stand ready before the controller first runs.
    pools = test::Spawn<PoolManager>("Pools");
    for (eng::GameObject* t : {fx->bugpoof.get(), fx->waterpoof.get(), fx->dustPoof.get()})
      pools->CreatePool(*t, 2);
    place = &Child(runner, "PoofPlace")->transform();
    place->SetPosition({1, 2, 3});
    fx->poofPlace = place;
    fx->waterPortal = Effect(runner, "WaterPortal");
    fx->rockDragon = Child(runner, "RockDragon", false);
    fx->rageMode = Effect(runner, "Rage");
    fx->slash = Effect(runner, "Slash");
    controller = fx.get();
    runner->Attach(std::move(fx), true);
    // The tests need this frame: the fixture never sets the controller's breaths itself, yet they
    // must point at skin 0 afterwards, and the game events must have their listeners.
    world.Frames(1);  // first run: Init
  }

  /// Names of the burst copies showing (active and alive), in pool order.
  std::vector<std::string> Bursts() {
    std::vector<std::string> out;
    for (auto& [key, pool] : pools->poolDictionary)
      for (std::size_t i = 0; i < pool.size(); ++i) {
        eng::GameObject* copy = pool.at(i).gameObject.get();
        auto* ps = copy->GetComponent<eng::ParticleSystem>();
        // Copies carry the name of their template, so the name tells which burst is showing.
        if (copy->activeInHierarchy() && ps->IsAlive()) out.push_back(copy->name);
      }
    // Sorting by name makes the result independent of the dictionary's order and of which copy was
    // used. Duplicates stay: two Bug bursts at once give BugPoof twice.
    std::sort(out.begin(), out.end());
    return out;
  }
  PoolManager::Queue& PoolOf(const eng::GameObject* burst) {
    // Pools are keyed by the template's instance ID, not by its name. With at, a template without
    // a pool throws instead of quietly gaining an empty entry.
    return pools->poolDictionary.at(burst->GetInstanceID());
  }
  /// The copy handed out last: rotated to the back of its line.
  eng::GameObject* LastHandedOut(const eng::GameObject* burst) {
    PoolManager::Queue& pool = PoolOf(burst);
    return pool.at(pool.size() - 1).gameObject.get();
  }

  // Declared first and therefore destroyed last. The pointers below own nothing; they refer to
  // objects living in this world and must not be used after it is gone.
  test::TestWorld world;
  GameC* game = nullptr;
  eng::GameObject* runner = nullptr;
  eng::GameObject* templates = nullptr;
  PoolManager* pools = nullptr;
  eng::Transform* place = nullptr;
  std::vector<SkinItem*> skins;
  SkinController* skinController = nullptr;
  PlayerFxController* controller = nullptr;
};

TEST_F(Effects, AGoodPickUpBurstsInItsElementAndABadOneInDustRememberingTheElement) {
  controller->Poof(true, PowerType::Bug);
  EXPECT_EQ(Bursts(), (std::vector<std::string>{"BugPoof"}));
  EXPECT_EQ(controller->poolObject.get(), controller->bugpoof.get());

  controller->Poof(false, PowerType::Water);
  EXPECT_EQ(Bursts(), (std::vector<std::string>{"BugPoof", "DustPoof"}));
  // The bad pick-up showed dust, but poolObject holds the Water template: the element is
  // remembered even when its own burst is not shown.
  EXPECT_EQ(controller->poolObject.get(), controller->waterpoof.get());

  EXPECT_EQ(LastHandedOut(controller->dustPoof.get())->transform().position(), glm::vec3(1, 2, 3));
  // 200 frames of 1/60 s are about 3.3 s, well past the roughly 1 s that a burst lasts.
  world.Frames(200);  // the bursts die away
  EXPECT_TRUE(Bursts().empty());
}

TEST_F(Effects, BurstsComeFromThePoolInAFixedCycleWithoutNewObjects) {
  // Passing true counts inactive objects as well, so the waiting copies are included from the
  // start. An equal count at the end then means that no copy was instantiated.
  const std::size_t objects = world.engine().FindObjectsOfType<eng::Transform>(true).size();
  eng::GameObject* bug = controller->bugpoof.get();
  std::vector<eng::GameObject*> handedOut;
  for (int i = 0; i < 3; ++i) {
    // The place moves each round, so a reused copy has to be positioned again: the first copy is
    // shown at x = 0 and must be at x = 2 when it returns in the third round.
    place->SetPosition({static_cast<float>(i), 2, 3});
    controller->Poof(true, PowerType::Bug);
    handedOut.push_back(LastHandedOut(bug));
    EXPECT_TRUE(handedOut.back()->activeSelf());
    EXPECT_EQ(handedOut.back()->transform().position(), glm::vec3(i, 2, 3));
    EXPECT_TRUE(handedOut.back()->GetComponent<eng::ParticleSystem>()->isPlaying());
    // One frame is far shorter than a burst, so the third round takes back a copy whose effect is
    // still running and must restart it.
    world.Frames(1);
  }
  EXPECT_NE(handedOut[0], bug);
  EXPECT_NE(handedOut[0], handedOut[1]);
  EXPECT_EQ(handedOut[2], handedOut[0]);  // a pool of two: the third is the first again
  EXPECT_EQ(world.engine().FindObjectsOfType<eng::Transform>(true).size(), objects);
  EXPECT_FALSE(bug->activeSelf());  // the template itself never shows
}

TEST_F(Effects, WithoutAPoolABurstShowsNothingAndIsReportedOnce) {
  // Two ways to have no usable burst: this template has PoolFx but no pool, while the next one is
  // given to CreatePool without the component that pooling needs.
  eng::GameObject* unpooled = BurstTemplate(templates, "CloudPoof");
  controller->cloudpoof = unpooled;
  eng::GameObject* bare = &Effect(templates, "FirePoof", false)->gameObject();  // no PoolObject
  controller->firepoof = bare;
  pools->CreatePool(*bare, 2);

  for (int i = 0; i < 3; ++i) {
    controller->Poof(true, PowerType::Cloud);
    controller->Poof(true, PowerType::Fire);
  }
  EXPECT_TRUE(Bursts().empty());
  EXPECT_FALSE(unpooled->activeSelf());
  // Six failed bursts over two templates must leave a single log line, so that a missing pool does
  // not flood the log during a run.
  int reports = 0;
  for (const auto& line : world.TraceOf("log"))
    if (line.dump().find("no pool") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);

  eng::Destroy(pools);  // the level's pools are gone: still no burst and no crash
  // The destruction takes effect with the frame, so the calls below run with the pool manager
  // really gone.
  world.Frames(1);
  controller->Poof(true, PowerType::Bug);
  controller->Poof(false, PowerType::Bug);
  // Before this the last element was Fire, so the match shows that the element is remembered even
  // when there is no pool to draw from.
  EXPECT_EQ(controller->poolObject.get(), controller->bugpoof.get());
}

TEST_F(Effects, AValueOutsideTheTenElementsChangesNothing) {
  const PowerType none = static_cast<PowerType>(42);
  controller->Poof(true, PowerType::Bug);
  // An unknown value leaves poolObject as it was, so the good pick-up draws from the remembered
  // pool. Its second copy joins the first, which is why the name appears twice below.
  controller->Poof(true, none);  // the Bug burst again
  EXPECT_EQ(controller->poolObject.get(), controller->bugpoof.get());
  EXPECT_EQ(Bursts(), (std::vector<std::string>{"BugPoof", "BugPoof"}));
  controller->PortalFx(none);
  controller->SwordFx(none);
  controller->SpawnDragon(none);
  EXPECT_FALSE(controller->currentSwordFx);
  EXPECT_FALSE(controller->waterPortal->isPlaying());
}

TEST_F(Effects, PortalsBurstAndTheDragonOfTheElementAppears) {
  controller->PortalFx(PowerType::Water);
  EXPECT_TRUE(controller->waterPortal->isPlaying());
  controller->SpawnDragon(PowerType::Rock);
  EXPECT_TRUE(controller->rockDragon->activeSelf());
}

// SwordFx overwrites currentSwordFx without switching off the breath that was there, and
// StopSwordFx acts on that one field. After Fire and then Water, just Water can be stopped this
// way.
TEST_F(Effects, SwordsOfTwoElementsStayOnAndOnlyTheLastIsStopped) {
  controller->SwordFx(PowerType::Fire);
  controller->SwordFx(PowerType::Water);
  EXPECT_TRUE(skins[0]->fireBreath->gameObject().activeSelf());
  EXPECT_TRUE(skins[0]->waterBreath->gameObject().activeSelf());
  EXPECT_EQ(controller->currentSwordFx.get(), skins[0]->waterBreath.get());
  controller->StopSwordFx();
  EXPECT_TRUE(skins[0]->fireBreath->gameObject().activeSelf());
  EXPECT_FALSE(skins[0]->waterBreath->gameObject().activeSelf());
}

TEST_F(Effects, TheBreathsFollowTheSkinWorn) {
  EXPECT_EQ(controller->bugBreath.get(), skins[0]->bugBreath.get());
  // Changing the skin must replace the controller's breath pointers at once, with no frame in
  // between; otherwise SwordFx would light the breath of a skin no longer worn.
  skinController->SetCurrentSkinItemIndex(1);
  EXPECT_EQ(controller->bugBreath.get(), skins[1]->bugBreath.get());
  EXPECT_EQ(controller->fireBreath.get(), skins[1]->fireBreath.get());
  controller->SwordFx(PowerType::Bug);
  EXPECT_TRUE(skins[1]->bugBreath->gameObject().activeInHierarchy());
  EXPECT_FALSE(skins[0]->bugBreath->gameObject().activeSelf());
}

TEST_F(Effects, RageAuraAndPunchSlash) {
  controller->rageMode->Stop();
  controller->StartRageMode(true);
  EXPECT_TRUE(controller->rageMode->isPlaying());
  controller->StartRageMode(false);
  // Asks about emission rather than isPlaying, since particles already in the air may still be
  // fading after a stop.
  EXPECT_FALSE(controller->rageMode->isEmitting());

  game->OnPlayerAttack.Raise();
  EXPECT_TRUE(controller->slash->isPlaying());
  // Both events play the same slash. Clearing it in between makes the second check prove that
  // AttackOnRun started it by itself.
  controller->slash->Stop(true, eng::ParticleSystemStopBehavior::StopEmittingAndClear);
  world.Frames(1);
  game->AttackOnRun.Raise();
  EXPECT_TRUE(controller->slash->isPlaying());
}

TEST_F(Effects, ADestroyedControllerNoLongerListens) {
  // Fetched first, because the controller's field cannot be read once it is destroyed. Just the
  // component goes; the slash stays on the runner and can still be checked.
  eng::ParticleSystem* slash = controller->slash.get();
  eng::Destroy(controller);
  world.Frames(1);
  game->OnPlayerAttack.Raise();
  // A handler left subscribed would run on a destroyed controller, so both attack events and the
  // skin change are tried.
  game->AttackOnRun.Raise();
  skinController->SetCurrentSkinItemIndex(1);
  EXPECT_FALSE(slash->isPlaying());
}

// The real first level: every pick-up burst of the runner has its pool, and a
// pick-up hands out a pooled copy instead of making one.
TEST(EffectsInTheGame, TheRunnersBurstsAllComeFromTheLevelsPools) {
  test::GameRun run;
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  PoolManager* pools = PoolManager::InstanceOrNull();
  ASSERT_TRUE(pools);
  auto controllers = run.engine().FindObjectsOfType<PlayerFxController>();
  ASSERT_EQ(controllers.size(), 1u);
  PlayerFxController* fx = controllers[0];
  std::vector<const eng::GameObject*> bursts{fx->dustPoof.get()};
  // PoofSlot gives the address of the controller's field for an element, so the loop covers each
  // element without naming the fields.
  for (int i = 0; i < kPowerTypeCount; ++i)
    bursts.push_back(fx->PoofSlot(static_cast<PowerType>(i))->get());
  for (const eng::GameObject* b : bursts) {
    ASSERT_TRUE(b);
    SCOPED_TRACE(b->name);
    ASSERT_EQ(pools->poolDictionary.count(b->GetInstanceID()), 1u);
    // With two or more copies, a second pick-up can show its burst while the first is still
    // visible.
    EXPECT_GE(pools->poolDictionary.at(b->GetInstanceID()).size(), 2u);
    EXPECT_FALSE(b->activeInHierarchy());
  }

  const std::size_t objects = run.engine().FindObjectsOfType<eng::Transform>(true).size();
  fx->Poof(true, PowerType::Fire);
  // The copy just handed out has been rotated to the back of its line, so the last entry is the
  // one Poof showed.
  PoolManager::Queue& fire = pools->poolDictionary.at(fx->firepoof->GetInstanceID());
  eng::GameObject* copy = fire.at(fire.size() - 1).gameObject.get();
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->transform().position(), fx->poofPlace->position());
  // The effect needs simulated time before it has particles to count. The object count is compared
  // after these frames, so a copy made late would be noticed too.
  run.Frames(2);
  EXPECT_GT(copy->GetComponent<eng::ParticleSystem>()->particleCount(), 0);
  EXPECT_EQ(run.engine().FindObjectsOfType<eng::Transform>(true).size(), objects);
}

// The operation is the name an animation clip passes in; raised is the event's name as it appears
// in the world's trace.
struct RelayCase {
  const char* operation;
  const char* raised;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// RelayCase.
void PrintTo(const RelayCase& c, std::ostream* os) {
  *os << c.operation;
}

class Relay : public ::testing::TestWithParam<RelayCase> {};

TEST_P(Relay, EachMarkedMomentRaisesItsEvent) {
  test::TestWorld world;
  world.Boot();
  GameC* game = test::Spawn<GameC>("Game");
  // Disabled so that the level flow does not run and add events of its own to the trace.
  game->SetEnabled(false);
  auto* relay = test::Spawn<AnimatorEvents>("Runner");
  EXPECT_TRUE(relay->OnAnimationEvent(GetParam().operation));
  std::vector<std::string> raised;
  for (auto& e : world.TraceOf("event")) raised.push_back(e["name"]);
  // The whole list is compared, so a second or an unexpected event fails the test as well as a
  // missing one.
  EXPECT_EQ(raised, (std::vector<std::string>{GetParam().raised}));
}

INSTANTIATE_TEST_SUITE_P(Table, Relay,
                         ::testing::Values(RelayCase{"Attack", "OnPlayerAttack"},
                                           RelayCase{"AttackOnRun", "AttackOnRun"},
                                           RelayCase{"BossAttack", "OnBossAttack"},
                                           RelayCase{"Heavy", "OnBossHeavy"}),
                         test::PrintedName());

TEST(RelayWin, WinsTheLevelOnce) {
  test::TestWorld world;
  world.Boot();
  GameC* game = test::Spawn<GameC>("Game");
  game->SetEnabled(false);
  std::vector<bool> ends;
  game->OnLevelEnd.Add([&](bool w) { ends.push_back(w); });
  auto* relay = test::Spawn<AnimatorEvents>("Boss");
  relay->Win();
  relay->Win();  // the stun clip played again
  // One entry for two calls: once the game is over, a further Win must not raise the level's end
  // again.
  EXPECT_EQ(ends, (std::vector<bool>{true}));
  EXPECT_TRUE(game->GameOver());
}

TEST(FinishingPunch, SlowsTheGameFadesBackInAfterAFifthOfAGameSecondAndResets) {
  test::TestWorld world;
  world.Boot();
  eng::GameObject* fade = eng::GameObject::Create("FadeIn");
  // Starts hidden, so that FadeOut has to switch it on.
  fade->SetActive(false);
  auto* animator = fade->AddComponent<eng::Animator>();
  // The only state has no transitions, so nothing consumes the trigger and it can still be read
  // after it is set.
  animator->controller = eng::AnimatorController::Parse(
      nlohmann::json::parse(R"({"parameters": [{"name": "FadeIn", "type": "trigger"}],
        "clips": {}, "layers": [{"name": "Base Layer", "entry": "Idle", "states": [{"name": "Idle"}]}]})"),
      "fade.json");
  auto* attack = test::Spawn<PlayerAttack>("Runner");
  attack->fadeIn = fade;
  attack->punchFx = Effect(&attack->gameObject(), "Punch");
  // Started by hand, so that the check after the first frame shows the component stopping it.
  attack->punchFx->Play();
  world.Frames(1);
  EXPECT_FALSE(attack->punchFx->isEmitting());  // stopped when first run

  EXPECT_TRUE(attack->OnAnimationEvent("FadeOut"));
  EXPECT_FLOAT_EQ(eng::GameTime().timeScale, 0.25f);
  EXPECT_TRUE(fade->activeSelf());
  world.Frames(46);  // 0.19 game seconds at a quarter of 1/60 s per frame
  EXPECT_FALSE(animator->IsTriggerSet("FadeIn"));
  // 50 frames in all make 50 / 60 * 0.25 = 0.208 game seconds, just past the fifth of a second;
  // the 46 frames before stayed just short of it.
  world.Frames(4);
  EXPECT_TRUE(animator->IsTriggerSet("FadeIn"));

  attack->OnAnimationEvent("OnePunch");
  EXPECT_TRUE(attack->punchFx->isPlaying());
  attack->OnAnimationEvent("ResetTime");
  EXPECT_FLOAT_EQ(eng::GameTime().timeScale, 1.0f);
}

class LooseBodyPart : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    eng::GameObject* go = eng::GameObject::Create("Arm");
    body = go->AddComponent<eng::Rigidbody>();
    // Without gravity, a change in vertical speed comes from the part's own pull.
    body->useGravity = false;
    go->AddComponent<eng::SphereCollider>();
    part = go->AddComponent<BodyParts>();
    part->downwardF = {0, -20, 0};
    world.Frames(1);
  }
  // Runs one fixed step by hand and returns the downward speed gained in it, positive when falling
  // faster. It measures a change, so a part falling at constant speed gives 0.
  float FallSpeedAfterAStep() {
    const float before = body->velocity().y;
    part->FixedUpdate();
    eng::Current().physics().Step(0.02f);
    return before - body->velocity().y;
  }
  test::TestWorld world;
  eng::Rigidbody* body = nullptr;
  BodyParts* part = nullptr;
};

TEST_F(LooseBodyPart, IsPulledDownUntilItFirstTouchesTheGround) {
  EXPECT_NEAR(FallSpeedAfterAStep(), 0.4f, 1e-4f);  // 20 units/s² over a 0.02 s step

  eng::GameObject* other = eng::GameObject::Create("Rock");
  // The trigger is called directly, so it does not matter where the colliders stand.
  part->OnTriggerEnter(*other->AddComponent<eng::BoxCollider>());
  EXPECT_FALSE(part->hitGround);  // not the ground

  eng::GameObject* ground = eng::GameObject::Create("Ground");
  ground->tag = "Ground";
  part->OnTriggerEnter(*ground->AddComponent<eng::BoxCollider>());
  EXPECT_TRUE(part->hitGround);
  // The pull has ended, but the speed gained earlier is not taken away: the part simply stops
  // accelerating.
  EXPECT_NEAR(FallSpeedAfterAStep(), 0.0f, 1e-4f);
}

TEST_F(LooseBodyPart, AKinematicPartIsNotPulled) {
  // Forces do not move a kinematic body, so its speed must stay unchanged even though it has not
  // touched the ground.
  body->isKinematic = true;
  EXPECT_NEAR(FallSpeedAfterAStep(), 0.0f, 1e-4f);
}

TEST(WindEffect, StandsFrozenUntilItsSpeedIsSet) {
  test::TestWorld world;
  world.Boot();
  auto* handler = test::Spawn<VfxHandler>("Wall");
  // The effect is added as a child and never assigned, so the handler has to find it by itself in
  // its first frame.
  eng::ParticleSystem* wind = Effect(&handler->gameObject(), "Wind");
  world.Frames(1);
  EXPECT_EQ(handler->windFx.get(), wind);
  EXPECT_FLOAT_EQ(wind->simulationSpeed, 0.0f);
  handler->SetSpeed(3.0f);
  // A speed of 3 ends up as 2, so the argument is not passed on to the effect unchanged.
  EXPECT_FLOAT_EQ(wind->simulationSpeed, 2.0f);
}

}  // namespace
