// The track objects the levels are built from: one power-up and one portal
// per element, portal groups, the swamp demon and the three hazards, each
// loaded from its prefab and met by the runner; a smashed hazard breaks apart.

#include <gtest/gtest.h>

#include <set>

#include "engine/SceneFile.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameRun.h"
#include "tests/track/TrackRig.h"
#include "track/HazardBreak.h"
#include "track/ObjectRotateControl.h"
#include "track/Obstacle.h"
#include "track/Portal.h"
#include "track/PrefabMover.h"
#include "track/SwampDemon.h"

namespace {

using test::HubCall;
using test::TrackRig;

// Puts shipped track prefabs in front of a runner and checks what each meeting leaves behind.
// PrefabRig copies the asset files into the run's folder, and Place wraps a prefab in a one-object
// scene and loads that into the active scene. A test places its objects, sets up the runner, calls
// Run and lets time pass, then reads the recorded hub calls, the shake count and the state of
// player and object. The break tests go further: they follow single pieces through the flight, and
// check that two breaks in turn draw on the same set of spare pieces.
std::string Element(int i) {
  return PowerTypeName(static_cast<PowerType>(i));
}
// The file name is built from the element's name, so a prefab has to be named exactly as
// PowerTypeName spells it: Note gives "prefabs/track/NotePowerUp.json".
std::string PowerUpFile(int i) {
  return "prefabs/track/" + Element(i) + "PowerUp.json";
}
std::string PortalFile(int i) {
  return "prefabs/track/" + Element(i) + "Portal.json";
}

// The rig with every track prefab and the demon's controller in its assets.
class PrefabRig : public TrackRig {
 public:
  PrefabRig() {
    // Counting through the elements by cast relies on the enum's values running from 0 to
    // kPowerTypeCount - 1 without gaps.
    for (int i = 0; i < kPowerTypeCount; ++i) {
      CopyGameAsset(PowerUpFile(i));
      CopyGameAsset(PortalFile(i));
    }
    for (const char* f :
         {"PortalGroup2", "PortalGroup3", "SwampDemon", "SpinningBlade", "Pendulum", "RailSaw"})
      CopyGameAsset(std::string("prefabs/track/") + f + ".json");
    CopyGameAsset("animators/SwampDemon.json");
  }
  // A prefab instance standing at `at` when it wakes, as in a level scene.
  eng::GameObject* Place(const std::string& file, const glm::vec3& at) {
    nlohmann::json scene = {{"objects", {{{"prefab", file}, {"position", {at.x, at.y, at.z}}}}}};
    // The counter gives every placement its own scene file, place0, place1 and so on, so a later
    // one does not overwrite an earlier one.
    const std::string name = "scenes/place" + std::to_string(placed_++) + ".json";
    world.WriteAsset(name, scene.dump());
    eng::Scene& active = *world.engine().scenes.GetActiveScene();
    // The new root is found by position: with 5 roots before the load, it is the one at index 5.
    // This needs the load to append its objects after the existing roots; if nothing was added,
    // at() throws.
    const std::size_t before = active.GetRootGameObjects().size();
    eng::LoadSceneFile(world.assetsDir(), name, active);
    return active.GetRootGameObjects().at(before);
  }
  template <class T>
  T* One(eng::GameObject* go) {
    // A missing component is recorded as a failure without ending the test, and null is still
    // returned.
    T* c = go->GetComponentInChildren<T>();
    EXPECT_NE(c, nullptr) << go->name;
    return c;
  }

 private:
  int placed_ = 0;
};

TEST(TrackPrefabs, EveryOneLoads) {
  test::GameRun run;
  const std::string& assets = run.engine().config().assetsDir;
  for (int i = 0; i < kPowerTypeCount; ++i) {
    // An empty string means the file passed; any other text shows up in the failure message.
    EXPECT_EQ(eng::CheckAssetFile(assets, PowerUpFile(i)), "");
    EXPECT_EQ(eng::CheckAssetFile(assets, PortalFile(i)), "");
  }
  for (const char* f :
       {"PortalGroup2", "PortalGroup3", "SwampDemon", "SpinningBlade", "Pendulum", "RailSaw"})
    EXPECT_EQ(eng::CheckAssetFile(assets, std::string("prefabs/track/") + f + ".json"), "") << f;
}

TEST(TrackPrefabs, EachElementHasItsOwnPowerUpAndPortalToldApartAtAGlance) {
  PrefabRig rig;
  // Sets drop duplicates, so the sizes checked at the end reach kPowerTypeCount only if no two
  // elements share a colour or an emblem mesh.
  std::set<std::string> colours, shapes;
  for (int i = 0; i < kPowerTypeCount; ++i) {
    const PowerType e = static_cast<PowerType>(i);
    // Every pass places its pair at the same two spots. That does no harm here, because the runner
    // is never started and only the prefabs' own data is read.
    eng::GameObject* up = rig.Place(PowerUpFile(i), {0, 0, 100});
    eng::GameObject* gate = rig.Place(PortalFile(i), {0, 0, 110});
    PrefabMover* mover = up->GetComponent<PrefabMover>();
    Portal* portal = gate->GetComponent<Portal>();
    ASSERT_TRUE(mover && portal) << Element(i);
    EXPECT_EQ(mover->powerType, e);
    EXPECT_EQ(portal->powerType, e);
    // A portal standing alone has no neighbours to switch off; the group prefabs fill this list.
    EXPECT_TRUE(portal->disablePortals.empty());
    // Floating and spinning.
    EXPECT_GT(mover->upDistance, 0.0f);
    EXPECT_NE(rig.One<ObjectRotateControl>(up), nullptr);
    EXPECT_NE(rig.One<ObjectRotateControl>(gate), nullptr);
    // The portal's colour is the element's, and so is the power-up's emblem.
    eng::Transform* emblem = up->transform().Find("Visual/Emblem");
    ASSERT_NE(emblem, nullptr);
    auto* shape = emblem->gameObject().GetComponent<eng::MeshRenderer>();
    EXPECT_EQ(shape->sharedMaterial()->color(), portal->mainColor) << Element(i);
    // The colour becomes text because glm vectors have no ordering for std::set to use. Alpha is
    // left out, so colours differing only in alpha would count as one.
    std::ostringstream c;
    c << portal->mainColor.r << " " << portal->mainColor.g << " " << portal->mainColor.b;
    colours.insert(c.str());
    shapes.insert(shape->mesh.Key());
    // The portal's emblem is compared with the power-up's by its number of mesh parts only, not by
    // the full mesh key.
    EXPECT_EQ(gate->transform()
                  .Find("Visual/Emblem")
                  ->gameObject()
                  .GetComponent<eng::MeshRenderer>()
                  ->mesh.parts.size(),
              shape->mesh.parts.size());
  }
  EXPECT_EQ(colours.size(), static_cast<std::size_t>(kPowerTypeCount));
  EXPECT_EQ(shapes.size(), static_cast<std::size_t>(kPowerTypeCount));
}

TEST(TrackPrefabs, ThePowerUpIsTakenByTheRunnerRunningThrough) {
  PrefabRig rig;
  eng::GameObject* up = rig.Place(PowerUpFile(static_cast<int>(PowerType::Note)), {0, 0, 4});
  rig.Run();
  // At 7 units per second, 1.2 s covers 8.4 units, well beyond the power-up at z = 4.
  rig.Seconds(1.2f);
  // The whole list is compared, so a second pick-up or any other recorded event would fail the
  // test too.
  EXPECT_EQ(rig.calls, (std::vector<HubCall>{{"OnPowerupPickup", "Note"}}));
  EXPECT_FALSE(up->activeSelf());
}

struct GroupCase {
  const char* file;
  float runnerX;
  const char* taken;  // null on the seam between two portals
};
// GoogleTest finds this overload by argument-dependent lookup and prints a case as, say,
// "PortalGroup2 at x -1.6" instead of raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << c.file << " at x " << c.runnerX;
}

class PortalGroupPrefab : public ::testing::TestWithParam<GroupCase> {};

TEST_P(PortalGroupPrefab, GivesOneElementWhereverTheRunnerPasses) {
  const GroupCase c = GetParam();
  PrefabRig rig;
  eng::GameObject* group = rig.Place(std::string("prefabs/track/") + c.file + ".json", {0, 0, 4});
  std::vector<Portal*> portals = group->GetComponentsInChildren<Portal>();
  for (Portal* p : portals) {  // each names the others
    // In a group of three, each portal must list two others and never itself.
    EXPECT_EQ(p->disablePortals.size(), portals.size() - 1);
    for (auto& other : p->disablePortals) EXPECT_NE(other.get(), p);
  }
  rig.runner->transform().SetPosition({c.runnerX, 0, 0});
  rig.Run();
  rig.Seconds(1.2f);
  // One pass through a group leaves exactly two records, the second being the portal pick-up. Had
  // two portals fired, there would be more. The assertion also guards the indexing below.
  ASSERT_EQ(rig.calls.size(), 2u);
  EXPECT_EQ(rig.calls[1].name, "OnPortalPickup");
  if (c.taken) {  // on a seam: either of the two
    EXPECT_EQ(rig.calls[1].payload, c.taken);
  }
  // The portal that was taken must end up disabled as well as its neighbours, so the group cannot
  // give a second element.
  for (Portal* p : portals) EXPECT_TRUE(p->disabled);
}

// The null cases run down the middle between two portals: 0 lies halfway between -1.6 and 1.6, and
// 1.35 halfway between 0 and 2.7.
INSTANTIATE_TEST_SUITE_P(Groups, PortalGroupPrefab,
                         ::testing::Values(GroupCase{"PortalGroup2", -1.6f, "Fire"},
                                           GroupCase{"PortalGroup2", 1.6f, "Water"},
                                           GroupCase{"PortalGroup2", 0.0f, nullptr},
                                           GroupCase{"PortalGroup3", 0.0f, "Water"},
                                           GroupCase{"PortalGroup3", 2.7f, "Lightning"},
                                           GroupCase{"PortalGroup3", 1.35f, nullptr}),
                         test::PrintedName());

TEST(TrackPrefabs, TheSwampDemonPatrolsAcrossTheTrackAndIsPunchedAway) {
  PrefabRig rig;
  eng::GameObject* root = rig.Place("prefabs/track/SwampDemon.json", {0, 0, 5});
  SwampDemon* demon = rig.One<SwampDemon>(root);
  rig.world.Frames(1);
  // The root stands at x = 0 but the patrol starts at 2.5, to the right of the centre, which
  // leaves the demon room to walk left towards the runner.
  EXPECT_EQ(demon->startPos, glm::vec3(2.5f, 0, 5));
  const float x0 = demon->transform().position().x;
  rig.Run();
  rig.Seconds(1.5f);
  EXPECT_LT(demon->transform().position().x, x0);  // walked left
  EXPECT_TRUE(demon->dead);
  EXPECT_EQ(rig.player->currentPower, demon->powerType);
  // The rig's controller declares the Punch trigger but has a single state and no transitions that
  // could use it up, so it can still be read here.
  EXPECT_TRUE(rig.PunchSet());
}

struct HazardCase {
  const char* file;
  bool raging;
};
void PrintTo(const HazardCase& c, std::ostream* os) {
  *os << c.file << (c.raging ? " raging" : "");
}

class HazardPrefab : public ::testing::TestWithParam<HazardCase> {};

TEST_P(HazardPrefab, KillsTheRunnerOrIsSmashed) {
  const HazardCase c = GetParam();
  PrefabRig rig;
  eng::GameObject* hazard = rig.Place(std::string("prefabs/track/") + c.file + ".json", {0, 0, 5});
  ASSERT_NE(hazard->GetComponent<Obstacle>(), nullptr);
  // Rage is set before the run starts, since it decides the outcome at contact: without it the
  // player dies and the hazard stands; with it the hazard goes and the camera shakes once.
  rig.player->inRage = c.raging;
  rig.Run();
  rig.Seconds(1.5f);
  EXPECT_EQ(rig.player->IsDead(), !c.raging);
  EXPECT_EQ(hazard->activeSelf(), !c.raging);
  EXPECT_EQ(rig.shakes, c.raging ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HazardPrefab,
    ::testing::Values(HazardCase{"SpinningBlade", false}, HazardCase{"SpinningBlade", true},
                      HazardCase{"Pendulum", false}, HazardCase{"Pendulum", true},
                      HazardCase{"RailSaw", false}, HazardCase{"RailSaw", true}),
    test::PrintedName());

// The pieces a hazard's meshes break into: each part of a compound mesh on its own.
int MeshParts(eng::GameObject* go) {
  // A compound mesh of four parts plus one plain mesh counts as five pieces.
  int n = 0;
  for (eng::MeshRenderer* r : go->GetComponentsInChildren<eng::MeshRenderer>())
    n += r->mesh.shape.primitive == eng::Primitive::Compound
             ? static_cast<int>(r->mesh.parts.size())
             : 1;
  return n;
}

class HazardBreakPrefab : public ::testing::TestWithParam<const char*> {};

TEST_P(HazardBreakPrefab, ASmashedHazardFliesApartInPiecesAndDebrisThenIsGone) {
  PrefabRig rig;
  eng::GameObject* hazard =
      rig.Place(std::string("prefabs/track/") + GetParam() + ".json", {0, 0, 5});
  // The component is fetched before the blow, because the break leaves the hazard's hierarchy and
  // could not be found from there afterwards.
  HazardBreak* pieces = hazard->GetComponentInChildren<HazardBreak>();
  ASSERT_NE(pieces, nullptr);
  ASSERT_NE(pieces->debris.get(), nullptr);
  const int parts = MeshParts(hazard);
  ASSERT_GT(parts, 3);
  // This baseline counts every enabled renderer, the hazard's own included; the last check
  // subtracts those again.
  const std::size_t drawn = eng::MeshRenderer::Enabled().size();
  rig.player->inRage = true;
  rig.Run();
  // Stepping frame by frame stops at the blow itself, so the flight is measured from its
  // beginning. The limit of 120 frames keeps a missed hazard from looping forever.
  for (int i = 0; i < 120 && hazard->activeSelf(); ++i) rig.world.Frames(1);
  ASSERT_FALSE(hazard->activeSelf());
  rig.world.Frames(1);

  // The break goes on beside the switched-off hazard: its pieces and its debris.
  EXPECT_TRUE(pieces->broken());
  // Without a parent, the break stays active in the hierarchy when the hazard is switched off.
  EXPECT_EQ(pieces->transform().parent(), nullptr);
  EXPECT_TRUE(pieces->gameObject().activeInHierarchy());
  EXPECT_EQ(pieces->pieceCount(), parts);
  EXPECT_TRUE(pieces->debris->isPlaying());
  EXPECT_GT(pieces->debris->particleCount(), 10);
  const glm::vec3 blow = pieces->transform().position();
  std::vector<eng::Transform*> flying;
  for (eng::MeshRenderer* r : pieces->gameObject().GetComponentsInChildren<eng::MeshRenderer>())
    flying.push_back(&r->transform());
  ASSERT_EQ(static_cast<int>(flying.size()), parts);
  // Both lists run parallel to flying: index i is the same piece in all three.
  std::vector<float> start;
  std::vector<glm::vec3> size;
  for (eng::Transform* t : flying) {
    start.push_back(glm::distance(t->position(), blow));
    size.push_back(t->localScale());
  }

  // A quarter of a second on, every piece is farther from the blow; later they shrink.
  rig.Seconds(0.25f);
  // Gaining more than 0.5 units in 0.25 s takes an average outward speed above 2 units per second.
  for (std::size_t i = 0; i < flying.size(); ++i)
    EXPECT_GT(glm::distance(flying[i]->position(), blow), start[i] + 0.5f) << i;
  rig.Seconds(0.6f);
  for (std::size_t i = 0; i < flying.size(); ++i)
    EXPECT_LT(glm::length(flying[i]->localScale()), 0.6f * glm::length(size[i])) << i;

  // Then it is all gone, and the hazard stays off.
  rig.Seconds(2.0f);
  // Inactive objects are searched too, so the break must have been destroyed, not just switched
  // off. The pieces pointer must not be used from here on.
  EXPECT_TRUE(rig.world.engine().FindObjectsOfType<HazardBreak>(true).empty());
  // The hazard is off by now, so its renderers are found only by including inactive ones. If 40
  // were drawn at first and 6 were the hazard's, 34 must remain.
  const std::size_t off = hazard->GetComponentsInChildren<eng::MeshRenderer>(true).size();
  EXPECT_EQ(eng::MeshRenderer::Enabled().size(), drawn - off);
  EXPECT_FALSE(hazard->activeSelf());
  EXPECT_FALSE(rig.player->IsDead());
}

// The objects called "Piece" in the running engine, switched on or off.
std::vector<eng::GameObject*> Pieces(eng::Engine& engine) {
  std::vector<eng::GameObject*> out;
  for (eng::MeshRenderer* r : engine.FindObjectsOfType<eng::MeshRenderer>(true))
    if (r->gameObject().name == "Piece") out.push_back(&r->gameObject());
  return out;
}

TEST_P(HazardBreakPrefab, ABreakTakesThePiecesOfAnEndedOneAndMakesNoObjects) {
  PrefabRig rig;
  const std::string file = std::string("prefabs/track/") + GetParam() + ".json";
  // The runner is never started in this test, so the hazards break only through the direct calls
  // below.
  eng::GameObject* first = rig.Place(file, {0, 0, 5});
  eng::GameObject* second = rig.Place(file, {0, 0, 40});
  rig.world.Frames(1);  // the hazards start: their spare pieces are made now
  const std::vector<eng::GameObject*> spares = Pieces(rig.world.engine());
  const int parts = MeshParts(first);
  ASSERT_GE(static_cast<int>(spares.size()), 2 * parts);
  for (eng::GameObject* p : spares) EXPECT_FALSE(p->activeSelf());

  // Breaks one at a time, each as the runner's blow would, with the first one
  // ended before the second.
  std::vector<glm::vec3> sizes[2];
  std::vector<eng::Material*> looks[2];
  eng::GameObject* hazards[2] = {first, second};
  for (int h = 0; h < 2; ++h) {
    HazardBreak* pieces = hazards[h]->GetComponentInChildren<HazardBreak>();
    ASSERT_NE(pieces, nullptr);
    // Each piece wears the material of its part: this hazard's, not the last break's.
    std::vector<eng::Material*> worn;
    for (eng::MeshRenderer* r : hazards[h]->GetComponentsInChildren<eng::MeshRenderer>()) {
      // Both lookups below need at least one material; with none, size() - 1 would wrap around.
      if (r->sharedMaterials.empty()) continue;
      if (r->mesh.shape.primitive != eng::Primitive::Compound) {
        worn.push_back(r->sharedMaterials[0].get());
        continue;
      }
      // The slot is clamped to the materials present: with two materials, slot -1 gives the first
      // and slot 5 the second.
      for (const eng::MeshPart& part : r->mesh.parts)
        worn.push_back(r->sharedMaterials[std::min<std::size_t>(
                                              static_cast<std::size_t>(std::max(part.slot, 0)),
                                              r->sharedMaterials.size() - 1)]
                           .get());
    }
    const glm::vec3 blow = hazards[h]->transform().position() + glm::vec3(0, 1, 0);
    pieces->Break(*hazards[h], blow, {0, 0, 8});
    hazards[h]->SetActive(false);
    EXPECT_EQ(pieces->pieceCount(), parts);
    for (eng::MeshRenderer* r : pieces->gameObject().GetComponentsInChildren<eng::MeshRenderer>()) {
      // Pieces are compared by address with the list taken before any break, so a newly created
      // object would be caught.
      EXPECT_NE(std::find(spares.begin(), spares.end(), &r->gameObject()), spares.end());
      // Sizes are read straight after Break, before time passes and the pieces shrink, which is
      // why the two breaks can be compared exactly at the end.
      sizes[h].push_back(r->transform().localScale());
      ASSERT_EQ(r->sharedMaterials.size(), 1u);
      looks[h].push_back(r->sharedMaterials[0].get());
      EXPECT_FALSE(r->castShadows);
    }
    // The comparison goes element by element, so pieces must also come in the order of the
    // renderers and their parts.
    EXPECT_EQ(looks[h], worn) << "break " << h;
    rig.Seconds(2.0f);
    EXPECT_EQ(Pieces(rig.world.engine()).size(), spares.size()) << "break " << h;
    for (eng::GameObject* p : spares) EXPECT_FALSE(p->activeSelf()) << "break " << h;
  }
  // The second break's pieces are shaped as the first one's were: nothing carried over.
  EXPECT_TRUE(sizes[1] == sizes[0]);
}

// GoogleTest allows only letters, digits and underscores in these names, and the prefab names fit
// as they are.
INSTANTIATE_TEST_SUITE_P(Kinds, HazardBreakPrefab,
                         ::testing::Values("SpinningBlade", "Pendulum", "RailSaw"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
