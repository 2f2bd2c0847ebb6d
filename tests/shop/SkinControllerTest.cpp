// The skins on the runner: putting on the stored skin, the swap and its one
// OnSkinChanged, and what a bad stored index falls back to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameC.h"
#include "persistence/SLS.h"
#include "persistence/SLSController.h"
#include "persistence/SaveLoadSystem.h"
#include "shop/SkinController.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameCore.h"
#include "tests/support/TestWorld.h"

namespace {

// Puts a runner with a given number of skins into a booted world and checks which skin objects are
// switched on, which index the controller and the store hold, and how often OnSkinChanged went
// out. SetUp adds the event counter before a runner exists, so events from its creation and from
// Init are counted too. A test that needs a stored skin sets it first, then calls MakeRunner, then
// Init. Skin 0 is what the runner wears when the stored index can't be used.
class Skins : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    test::GameCore core = test::SpawnGameCore();
    game = core.game;
    store = core.store;
    game->OnSkinChanged.Add([this] { ++changes; });
  }

  /// A runner with `n` skins, all left switched on as a careless scene might.
  void MakeRunner(int n) {
    runner = eng::GameObject::Create("Runner");
    for (int i = 0; i < n; ++i) {
      eng::GameObject* skin = eng::GameObject::Create("Skin " + std::to_string(i));
      skin->transform().SetParent(&runner->transform());
      items.push_back(skin->AddComponent<SkinItem>());
    }
    // Created like a scene component: fields first, then Awake.
    auto c = std::make_unique<SkinController>();
    // Noted before the move below, after which the runner owns the controller.
    controller = c.get();
    for (SkinItem* s : items) controller->skinItems.emplace_back(s);
    runner->Attach(std::move(c), true);
  }

  // One flag per skin in list order, so a comparison proves that the right skin shows and that the
  // others are hidden.
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (SkinItem* s : items) out.push_back(s->gameObject().activeSelf());
    return out;
  }

  test::TestWorld world;
  GameC* game = nullptr;
  SLSController* store = nullptr;
  eng::GameObject* runner = nullptr;
  std::vector<SkinItem*> items;
  SkinController* controller = nullptr;
  int changes = 0;
};

TEST_F(Skins, AFreshInstallShowsSkinZeroAndRaisesNothing) {
  MakeRunner(3);
  // Attaching alone already leaves just skin 0 on, before Init has looked at the store.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  controller->Init();
  EXPECT_EQ(controller->CurrentSkinItemIndex(), 0);
  EXPECT_EQ(controller->CurrentSkinItem(), items[0]);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  // Skin 0 was on from the start, so Init has nothing to swap and raises no event.
  EXPECT_EQ(changes, 0);
}

TEST_F(Skins, TheStoredSkinIsPutOnWithOneEvent) {
  // Needed along with the index: a stored skin that isn't owned would be worn as skin 0.
  store->UnlockSkin(2);
  store->SetSkinIndex(2);
  MakeRunner(3);
  controller->Init();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(controller->CurrentSkinItemIndex(), 2);
  EXPECT_EQ(controller->CurrentSkinItem(), items[2]);
  EXPECT_EQ(store->SkinIndex(), 2);
  // The runner came up in skin 0, and putting on skin 2 is the single change.
  EXPECT_EQ(changes, 1);
}

TEST_F(Skins, ASwapStoresTheIndexAndRaisesOnceButTheSameIndexDoesNothing) {
  MakeRunner(3);
  controller->Init();
  int indexWhenRaised = -1;
  // Reads the index from inside the event, as a real listener would; one that still saw 0 would
  // redraw the old skin.
  game->OnSkinChanged.Add([&] { indexWhenRaised = controller->CurrentSkinItemIndex(); });

  controller->SetCurrentSkinItemIndex(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(indexWhenRaised, 1);  // the new index is in place when the event goes out
  EXPECT_EQ(SLS::Data().Game.CurrentSkinIndex.Value(), 1);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));

  controller->SetCurrentSkinItemIndex(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));

  controller->SetCurrentSkinItemIndex(0);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

struct BadStored {
  int stored;
};
void PrintTo(const BadStored& c, std::ostream* os) {
  *os << "stored skin " << c.stored;
}

class SkinsBadStoredIndex : public Skins, public ::testing::WithParamInterface<BadStored> {};

TEST_P(SkinsBadStoredIndex, FallsBackToSkinZeroWithALogLine) {
  // Made owned first, so that the range is what fails here and not the ownership.
  store->UnlockSkin(GetParam().stored);  // owned, but the scene's list got shorter
  store->SetSkinIndex(GetParam().stored);
  MakeRunner(3);
  controller->Init();
  EXPECT_EQ(controller->CurrentSkinItemIndex(), 0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  // The store is corrected along with the runner, so the bad index is gone from the saved data.
  EXPECT_EQ(store->SkinIndex(), 0);
  EXPECT_EQ(changes, 0);
  bool logged = false;
  // Searches the dumped line for "stored skin" and the number, so the rest of the message may
  // change freely.
  for (auto& line : world.TraceOf("log"))
    logged |=
        line.dump().find("stored skin " + std::to_string(GetParam().stored)) != std::string::npos;
  EXPECT_TRUE(logged);
}

// Three skins make 0 to 2 valid: 3 is the first index past the end, 7 lies well beyond it and -1
// below the start.
INSTANTIATE_TEST_SUITE_P(Table, SkinsBadStoredIndex,
                         ::testing::Values(BadStored{3}, BadStored{7}, BadStored{-1}),
                         test::PrintedName());

TEST_F(Skins, AStoredSkinThePlayerDoesNotOwnIsWornAsSkinZero) {
  store->SetSkinIndex(2);  // a tampered save: skin 2 was never bought
  MakeRunner(3);
  controller->Init();
  EXPECT_EQ(controller->CurrentSkinItemIndex(), 0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(store->SkinIndex(), 0);
  // The fallback raises nothing, since skin 0 was already showing when Init ran.
  EXPECT_EQ(changes, 0);
}

TEST_F(Skins, AnIndexOutsideTheListIsRefused) {
  MakeRunner(2);
  // Init has not been called, yet skin 0 is on since the attachment. With two skins, 5 is out of
  // range and must change neither the index nor what is shown.
  controller->SetCurrentSkinItemIndex(5);
  EXPECT_EQ(controller->CurrentSkinItemIndex(), 0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));
  EXPECT_EQ(changes, 0);
}

}  // namespace
