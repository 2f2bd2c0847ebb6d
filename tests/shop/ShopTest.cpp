// The skin shop: the cells' states from the saved data, buying with coins,
// choosing a skin (with and without a runner in play), the paused game and
// the wheel that slides on real time.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "persistence/SLS.h"
#include "persistence/SLSController.h"
#include "persistence/SaveLoadSystem.h"
#include "shop/ShopIniter.h"
#include "shop/ShopItem.h"
#include "shop/ShopUI.h"
#include "shop/SkinController.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameCore.h"
#include "tests/support/TestWorld.h"

namespace {

// Builds a small shop by hand in a throwaway world and works it through its buttons. ShopIniter
// holds the templates and the skin list, ShopUI opens and closes the shop and keeps the built
// cells in ShopItems, and the saved data decides how a cell looks. The tests raise onClick and
// then read the cells, the saved data, the wheel's position or the traced store writes. Saved data
// has to be prepared before OpenShop, because the cells are made from it at that moment. The last
// test checks the rule for cell states without a world.
eng::GameObject* UiObject(const std::string& name, eng::GameObject* parent) {
  eng::GameObject* go = eng::GameObject::Create(name);
  if (parent) go->transform().SetParent(&parent->transform(), false);
  go->AddComponent<eng::RectTransform>();
  return go;
}

template <class T>
T* UiPart(const std::string& name, eng::GameObject* parent) {
  return UiObject(name, parent)->AddComponent<T>();
}

// A shop of three skins priced 0, 250 and 500, with the wheel positions 0,
// -300 and -600, laid out like the game's (cells and wheel under one root).
class Shop : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    core = test::SpawnGameCore();
    // Sets the cooldown between two writes to one second; the tests that need it over run 90 or 70
    // frames.
    core.save->saveDelay = 1.0f;
    game = core.game;

    eng::GameObject* root = eng::GameObject::Create("Shop");
    content = UiObject("Content", root);
    eng::GameObject* cells = UiObject("Cells", content);
    wheel = UiPart<eng::RectTransform>("Wheel", content);

    eng::GameObject* cell = UiObject("Cell", content);
    auto* item = cell->AddComponent<ShopItem>();
    item->unlockButton = UiPart<eng::Button>("Buy", cell);
    item->priceText = UiPart<eng::Text>("Price", &item->unlockButton->gameObject());
    item->selectButton = UiPart<eng::Button>("Select", cell);
    item->lockedButton = UiPart<eng::Button>("Locked", cell);
    item->shadowImage = UiPart<eng::Image>("Shadow", cell);
    item->characterImage = UiPart<eng::Image>("Picture", cell);
    item->lockImage = &UiObject("Lock", cell)->transform();
    item->selectImage = &UiObject("Chosen", cell)->transform();
    item->noSelectImage = &UiObject("NotChosen", cell)->transform();
    // The template lies under the same content as the real cells. Switched off, it stays out of
    // sight and out of the count of three in the reopening test.
    cell->SetActive(false);

    auto* picture = UiPart<eng::Image>("Picture", content);
    picture->gameObject().SetActive(false);

    initer = root->AddComponent<ShopIniter>();
    initer->shopnItemPrefab = item;
    initer->wheelImagePrefab = picture;
    initer->wheelContent = wheel;
    initer->shopContent = &cells->transform();
    const char* colours[] = {"orange", "blue", "green"};
    for (int i = 0; i < 3; ++i) {
      SkinObject s;
      s.shadowSprite = "shirt";
      s.characterSprite = std::string("shirt-") + colours[i];
      s.wheelXposition = -300.0f * i;
      s.skinPrice = 250 * i;
      initer->skinObjects.push_back(s);
    }
    // Added after the initer has its templates and skins, and given its content before the first
    // frame, so that the shop's first run finds everything in place.
    shop = root->AddComponent<ShopUI>();
    shop->shopContent = content;
    world.Frames(1);  // the shop's first run: closed, wheel on the worn skin
  }

  // The time scale is global, and several tests end with the shop open and the scale at 0. Put
  // back here so that the next test's game time runs.
  void TearDown() override { eng::GameTime().timeScale = 1.0f; }

  GameData& data() { return SLS::Data().Game; }
  // at throws when the cell is missing, so a shop that built too few cells fails the test instead
  // of reading past the end.
  ShopItem& cell(int i) { return *shop->ShopItems.at(i); }
  static bool On(const eng::Component* c) { return c->gameObject().activeSelf(); }

  /// The look of a cell, in words: which buttons show and whether the choose
  /// button can be pressed.
  static std::string Look(ShopItem& c) {
    // The choose button is looked at first, and whether it can be pressed tells owned from worn:
    // "opened" can be chosen, "selected" already is. A cell showing the buy button is "closed",
    // one showing the locked button "hidden".
    if (On(c.selectButton.get())) return c.selectButton->interactable ? "opened" : "selected";
    if (On(c.unlockButton.get())) return "closed";
    if (On(c.lockedButton.get())) return "hidden";
    return "none";
  }
  std::vector<std::string> Looks() {
    std::vector<std::string> out;
    for (auto& c : shop->ShopItems) out.push_back(Look(*c));
    return out;
  }
  /// Writes of the saved data set to the store so far.
  std::vector<std::string> DataWrites() {
    std::vector<std::string> out;
    // One entry is the complete saved data as JSON text. The number of entries is thus the number
    // of writes, and values found in the same entry were stored together.
    for (auto& line : world.TraceOf("prefs"))
      if (line["op"] == "set" && line["key"] == "Data") out.push_back(line["value"]);
    return out;
  }
  /// A runner with three skins, as the level scene brings it.
  SkinController* MakeRunner() {
    eng::GameObject* runner = eng::GameObject::Create("Runner");
    // Built detached so that its skin list is full before Attach brings it to life; AddComponent
    // would attach it with an empty list. The plain pointer is taken first because the move gives
    // ownership away.
    auto c = std::make_unique<SkinController>();
    SkinController* controller = c.get();
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* skin = eng::GameObject::Create("Skin " + std::to_string(i));
      skin->transform().SetParent(&runner->transform());
      controller->skinItems.emplace_back(skin->AddComponent<SkinItem>());
    }
    runner->Attach(std::move(c), true);
    return controller;
  }

  test::TestWorld world;
  test::GameCore core;
  GameC* game = nullptr;
  eng::GameObject* content = nullptr;
  eng::RectTransform* wheel = nullptr;
  ShopIniter* initer = nullptr;
  ShopUI* shop = nullptr;
};

TEST_F(Shop, AFreshInstallShowsTheWornTheBuyableAndTheHiddenSkin) {
  EXPECT_FALSE(shop->IsOpen());
  shop->OpenShop();
  EXPECT_TRUE(shop->IsOpen());
  EXPECT_EQ(Looks(), (std::vector<std::string>{"selected", "closed", "hidden"}));
  // The buy button and the price show with no coins set: what a cell looks like does not say
  // whether the player can afford it.
  EXPECT_EQ(cell(1).priceText->text, "250");
  EXPECT_TRUE(On(cell(2).shadowImage.get())) << "a hidden skin shows its silhouette";
  EXPECT_FALSE(On(cell(1).shadowImage.get()));
  EXPECT_TRUE(On(cell(2).lockImage.get()));
  EXPECT_FALSE(cell(2).lockedButton->interactable);
  // Every skin has its picture on the wheel, opposite its wheel position.
  std::vector<std::string> sprites;
  std::vector<float> xs;
  for (eng::Image* img : wheel->gameObject().GetComponentsInChildren<eng::Image>()) {
    sprites.push_back(img->sprite);
    xs.push_back(img->GetComponent<eng::RectTransform>()->anchoredPosition.x);
  }
  EXPECT_EQ(sprites, (std::vector<std::string>{"shirt-orange", "shirt-blue", "shirt-green"}));
  // A picture sits at the negated wheel position. Skin 1 has -300 and its picture stands at 300,
  // so sliding the wheel to -300 brings that picture to 0.
  EXPECT_EQ(xs, (std::vector<float>{0.0f, 300.0f, 600.0f}));
}

struct Purchase {
  int coins;
  int price;
  int coinsAfter;
  // Also decides whether a store write is expected: a refused purchase must leave the store alone.
  bool owned;
  const char* look;  ///< of the bought cell afterwards
};
void PrintTo(const Purchase& c, std::ostream* os) {
  *os << c.coins << " coins, price " << c.price;
}

class ShopPurchase : public Shop, public ::testing::WithParamInterface<Purchase> {};

TEST_P(ShopPurchase, PaysAndUnlocksOnlyWithEnoughCoinsAndTheCounterSeesItAtOnce) {
  const Purchase p = GetParam();
  // Changed before OpenShop, since that is when the cells are built from the skin list.
  initer->skinObjects[1].skinPrice = p.price;
  data().Coins.SetValue(p.coins);
  world.Frames(90);          // past the save cooldown
  std::vector<int> counter;  // what the HUD's coin counter is told
  // Added after the starting coins are set, so the list holds what the purchase causes and not the
  // preparation.
  data().Coins.OnValueChanged.Add([&](int v) { counter.push_back(v); });
  shop->OpenShop();
  // Counted after opening, so that a write made by opening the shop would not be taken for the
  // purchase's.
  const std::size_t writesBefore = DataWrites().size();

  cell(1).unlockButton->onClick.Raise();

  EXPECT_EQ(data().Coins.Value(), p.coinsAfter);
  // A price of 0 leaves the coins as they were, so nobody is told, though the skin is still owned
  // and stored. With 1000 coins and a price of 250 the counter is told once, 750.
  const std::vector<int> told =
      p.owned && p.price > 0 ? std::vector<int>{p.coinsAfter} : std::vector<int>{};
  EXPECT_EQ(counter, told);
  const std::vector<int> owned = p.owned ? std::vector<int>{0, 1} : std::vector<int>{0};
  EXPECT_EQ(data().UnlockedSkins, owned);
  EXPECT_EQ(Look(cell(1)), std::string(p.look));
  EXPECT_EQ(SLS::Data().Game.CurrentSkinIndex.Value(), 0) << "buying does not choose";
  const std::vector<std::string> writes = DataWrites();
  if (p.owned) {
    // The purchase reaches the store whole, in one write.
    ASSERT_EQ(writes.size(), writesBefore + 1);
    EXPECT_NE(writes.back().find("\"Coins\":{\"value\":" + std::to_string(p.coinsAfter) + "}"),
              std::string::npos);
    // Searched in the same entry as the coins: payment and skin must arrive together, or a stop
    // between two writes could leave the player without coins and without the skin.
    EXPECT_NE(writes.back().find("\"UnlockedSkins\":[0,1]"), std::string::npos);
  } else {
    EXPECT_EQ(writes.size(), writesBefore);
  }
}

// Covers the edges of the price check: 250 coins buy at 250, 249 are one short, and a free skin
// can be had with 0 coins.
INSTANTIATE_TEST_SUITE_P(Table, ShopPurchase,
                         ::testing::Values(Purchase{250, 250, 0, true, "opened"},
                                           Purchase{249, 250, 249, false, "closed"},
                                           Purchase{1000, 250, 750, true, "opened"},
                                           Purchase{0, 0, 0, true, "opened"},
                                           Purchase{0, 1, 0, false, "closed"}),
                         test::PrintedName());

TEST_F(Shop, APurchaseDuringTheSaveCooldownStillReachesTheStoreInOneWrite) {
  data().Coins.SetValue(300);  // written at once; the cooldown runs
  shop->OpenShop();
  // Taken after the write that the 300 coins caused, so the one further write expected below is
  // the purchase's.
  const std::size_t writesBefore = DataWrites().size();
  cell(1).unlockButton->onClick.Raise();
  EXPECT_EQ(DataWrites().size(), writesBefore) << "held back by the cooldown";
  world.Frames(70);  // the cooldown runs on real time, the shop's pause does not hold it
  const std::vector<std::string> writes = DataWrites();
  ASSERT_EQ(writes.size(), writesBefore + 1);
  // 300 coins less the price of 250 leave 50. The held-back write carries the state as it stands
  // after the purchase, not as it was when the cooldown began.
  EXPECT_NE(writes.back().find("\"Coins\":{\"value\":50}"), std::string::npos);
  EXPECT_NE(writes.back().find("\"UnlockedSkins\":[0,1]"), std::string::npos);
}

TEST_F(Shop, PausesTheGameWhileOpenAndClosingRestoresTimeScaleOne) {
  EXPECT_EQ(eng::GameTime().timeScale, 1.0f);
  shop->OpenShop();
  EXPECT_EQ(eng::GameTime().timeScale, 0.0f);
  const double before = eng::GameTime().time;
  world.Frames(30);
  EXPECT_EQ(eng::GameTime().time, before) << "game time stands still in the shop";
  shop->CloseShop();
  EXPECT_FALSE(shop->IsOpen());
  EXPECT_EQ(eng::GameTime().timeScale, 1.0f);
}

TEST_F(Shop, ChoosingPutsTheSkinOnTheRunnerAndSlidesTheWheelOnRealTime) {
  SkinController* runner = MakeRunner();
  // Grants skin 1 without a purchase. Skin 2 stays locked, so the shop shows all three kinds of
  // cell.
  data().UnlockedSkins = {0, 1};
  shop->OpenShop();
  ASSERT_EQ(Looks(), (std::vector<std::string>{"selected", "opened", "hidden"}));
  int changes = 0;
  game->OnSkinChanged.Add([&] { ++changes; });

  cell(1).selectButton->onClick.Raise();

  EXPECT_EQ(Looks(), (std::vector<std::string>{"opened", "selected", "hidden"}));
  EXPECT_TRUE(On(cell(1).selectImage.get()));
  EXPECT_EQ(runner->CurrentSkinItemIndex(), 1);
  EXPECT_EQ(data().CurrentSkinIndex.Value(), 1);
  EXPECT_EQ(changes, 1);
  // The game is paused; the wheel still arrives in half a second.
  world.Frames(15);
  // Partway through the slide from 0 to -300. The wide band from -250 to -50 proves that the wheel
  // is moving without tying the test to the shape of the motion.
  EXPECT_LT(wheel->anchoredPosition.x, -50.0f);
  EXPECT_GT(wheel->anchoredPosition.x, -250.0f);
  world.Frames(16);
  // After 31 frames in all the half second is over, and the wheel must stand exactly on the skin's
  // position, not just near it.
  EXPECT_FLOAT_EQ(wheel->anchoredPosition.x, -300.0f);
  EXPECT_EQ(eng::GameTime().timeScale, 0.0f);
}

TEST_F(Shop, ANewChoiceDuringASlideSlidesOnFromWhereTheWheelStands) {
  MakeRunner();
  data().UnlockedSkins = {0, 1, 2};
  shop->OpenShop();
  // Sends the wheel towards -600; ten frames later it is still under way.
  cell(2).selectButton->onClick.Raise();
  world.Frames(10);
  const float midway = wheel->anchoredPosition.x;
  ASSERT_LT(midway, 0.0f);
  cell(1).selectButton->onClick.Raise();
  world.Frames(1);
  // The new slide has already moved for one frame, so the position may differ a little from the
  // one noted before; 30 units leave room for that.
  EXPECT_NEAR(wheel->anchoredPosition.x, midway, 30.0f) << "no jump";
  world.Frames(31);
  // The second choice replaces the first: the wheel ends at -300 and is not pulled on to -600.
  EXPECT_FLOAT_EQ(wheel->anchoredPosition.x, -300.0f);
}

TEST_F(Shop, WithNoRunnerInPlayTheChoiceIsStoredAndTheNextRunnerWearsIt) {
  data().UnlockedSkins = {0, 2};
  shop->OpenShop();
  cell(2).selectButton->onClick.Raise();
  EXPECT_EQ(data().CurrentSkinIndex.Value(), 2);
  // Owning a later skin does not open the ones before it: skin 1 was not bought and is still for
  // sale.
  EXPECT_EQ(Looks(), (std::vector<std::string>{"opened", "closed", "selected"}));
  shop->CloseShop();

  SkinController* runner = MakeRunner();
  // Init reads the stored index, so a choice made while no runner existed takes effect here.
  runner->Init();  // the player's first run
  EXPECT_EQ(runner->CurrentSkinItemIndex(), 2);
}

TEST_F(Shop, ReopeningRebuildsOneCellAndOnePicturePerSkinFromTheSavedData) {
  data().Coins.SetValue(250);
  shop->OpenShop();
  cell(1).unlockButton->onClick.Raise();
  shop->CloseShop();
  world.Frames(1);
  shop->OpenShop();
  world.Frames(1);  // the previous opening's cells are gone at the frame's end
  // The bought skin is now "opened" because the cells were rebuilt from the saved data. Buying
  // skin 1 does not bring skin 2 out of hiding.
  EXPECT_EQ(Looks(), (std::vector<std::string>{"selected", "opened", "hidden"}));
  // Counted a frame after the reopening, because until that frame ends the cells of the previous
  // opening may still be found.
  EXPECT_EQ(content->GetComponentsInChildren<ShopItem>().size(), 3u);
  EXPECT_EQ(wheel->gameObject().GetComponentsInChildren<eng::Image>().size(), 3u);
  // Only this opening's cells talk to the shop.
  cell(1).selectButton->onClick.Raise();
  EXPECT_EQ(data().CurrentSkinIndex.Value(), 1);
}

TEST_F(Shop, AStoredSkinThePlayerDoesNotOwnShowsAsSkinZero) {
  data().CurrentSkinIndex.SetValue(2);  // owned: [0]
  shop->OpenShop();
  EXPECT_EQ(Looks(), (std::vector<std::string>{"selected", "closed", "hidden"}));
  SkinController* runner = MakeRunner();
  runner->Init();
  EXPECT_EQ(runner->CurrentSkinItemIndex(), 0);
  // Once the runner's Init has run, the stored index itself must read 0, so shop, runner and saved
  // data agree again.
  EXPECT_EQ(data().CurrentSkinIndex.Value(), 0);
}

TEST(ShopStates, FirstMatchWins) {
  struct Case {
    int i;
    ButtonType want;
  } cases[] = {{0, ButtonType::SelectedSkin},
               {1, ButtonType::SelectedSkin},  // worn wins over owned
               {2, ButtonType::OpenedSkin},    // owned wins over buyable
               {3, ButtonType::ClosedSkin},
               {4, ButtonType::HidenSkin}};
  // StateOf takes the cell, the worn index, the unlocked list and the open list. Cell 2 is in both
  // lists and comes out as opened, cell 3 is just in the second and comes out as closed, and cell
  // 4 is in neither and comes out as hidden.
  const std::vector<int> unlocked{0, 1, 2}, open{2, 3};
  // Checked apart from the loop because it needs skin 0 to be the worn one; the loop passes 1.
  EXPECT_EQ(ShopIniter::StateOf(cases[0].i, 0, unlocked, open), cases[0].want);
  for (int k = 1; k < 5; ++k)
    EXPECT_EQ(ShopIniter::StateOf(cases[k].i, 1, unlocked, open), cases[k].want) << cases[k].i;
}

}  // namespace
