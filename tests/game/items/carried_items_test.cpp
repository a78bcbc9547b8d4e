/*
 * Taps carried items in a small test scene and checks what follows: the bag, the bus events, the
 * save records, the click counts and whether the object is still shown. A plain item is claimed by
 * the tap itself, the apple opens a close-up view first, and the dog bowl takes medicine but stays
 * put. Events pile up on the bus, so tests clear it before comparing whole lists. The reload tests
 * load the scene afresh and then apply the save as a second step, so checks placed between the two
 * see the scene without the save.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "items/carried/dog_food_object.h"
#include "items/carried/implement_object.h"
#include "items/core/item_core.h"
#include "game/support/object_scene.h"
#include "world/game_save_restore.h"
#include "persistence/settings_override.h"
#include "platform/log.h"
#include "platform/render.h"

using namespace sneakout;
using namespace object_testing;
using platform::Vec3;
using ItemState = ItemCore::State;
using GameStateOf = GameManager::GameState;

namespace {

// Loads the scene in the constructor, so a test body starts with the items lying in place and an
// empty bag. A test that calls Load again gets a new scene, and item pointers taken before that
// call must be looked up again.
class CarriedItemsTest : public ObjectSceneTest {
 protected:
  CarriedItemsTest() { Load(kScene); }
  static constexpr const char* kScene = SNEAKOUT_TEST_DATA "/objects/carried.json";

  // The result is dereferenced at once, so the name must exist in the scene. Claimed items are
  // asked for here too, which means the lookup has to reach objects that are switched off.
  bool Shown(const std::string& name) { return engine().Find(name, true)->activeSelf(); }
  // Takes the path of the part that carries the outline, such as "Crowbar/Mesh", not the name of
  // the item.
  bool Outlined(const std::string& part) { return Item<platform::Outline>(part)->enabled(); }
  void EmptyTheBag() { RuntimeData::Instance()->Implements.clear(); }
};

}  // namespace

TEST_F(CarriedItemsTest, EachItemIsClaimedWithOneTapIntoTheBagAndOutOfTheWorld) {
  // The name serves three times: to build the tapped part's path, to match the taken event and to
  // find the save record. The flags say which side effects the claim of that item is expected to
  // have.
  struct Case {
    const char* name;
    PoolName kind;
    const char* analytics;
    bool sound, mission, dropsOutline, keyTutorial, leaves;
  };
  const Case cases[] = {
      // name, kind, analytics id; claim sound, mission act, outline off, key tutorial, leaves the world
      {"Kitchen Knife", PoolName::Knife, "knife", true, true, true, false, true},
      {"Crowbar", PoolName::CrowBar, "crow_bar", false, true, false, false, true},
      {"Screwdriver", PoolName::ScrewDriver, "screw_driver", true, true, false, false, true},
      {"Lighter", PoolName::Lighter, "light", true, true, false, false, true},
      {"Chili Powder", PoolName::ChiliPowder, "chili_powder", true, false, false, false, true},
      {"Medicine", PoolName::Medicine, "medicine", true, true, false, false, true},
      {"Charger", PoolName::Charger, "laptop_charger", true, true, false, false, true},
      {"Painting Piece", PoolName::PaintingPiece, "painting_missing", true, true, false, false, true},
      {"Garage Key", PoolName::KeyGarage, "garage_key", true, true, true, true, true},
      {"Lock Pick", PoolName::KeyBedRoom, "lock_pick", true, true, true, false, true},
      {"Red Gem", PoolName::RedGem, "blue_gem", true, true, false, false, true},
      {"Blue Gem", PoolName::BlueGem, "blue_gem", true, true, false, false, true},
      {"Bedroom Key", PoolName::Key, "key_bedroom", true, true, false, true, true},
      {"Silver Key", PoolName::KeySliver, "key_silver", true, true, false, true, false},  // isRemove false
  };
  // Counts taps by analytics id, not by item, because both gems report "blue_gem". That id must
  // reach 2, so the totals are compared after the loop and not inside it.
  std::map<std::string, int> counted;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string part = std::string(c.name) + "/Mesh";
    // Fourteen items are claimed in turn but the bag holds six, so without this the seventh tap
    // would be refused. It also lets the check below expect exactly one kind.
    EmptyTheBag();
    Bus().Clear();
    RunSeconds(1.5);  // the last claim's sound has ended
    // Switches the outline on first, so that the check after the tap can tell an item that drops
    // it from one that leaves it alone.
    Item<ListenMessage>(part)->SendMessage({"Outline", "Enable"});

    Tap(part);
    ++counted[c.analytics];
    EXPECT_EQ(Bag(), (std::vector<PoolName>{c.kind}));
    EXPECT_EQ(Bus().taken, (std::vector<std::pair<std::string, bool>>{{c.name, true}}));
    EXPECT_EQ(ItemRecord(c.name), (TextList{c.name, std::string(platform::EnumToString(c.kind)), "Claim"}));
    EXPECT_EQ(Playing(Sound::Claim), c.sound ? 1 : 0);
    const std::vector<std::pair<PoolName, TextList>> mission = {{c.kind, {"claim"}}};
    // An item without a mission act must send nothing at all: for the chili powder the expected
    // value is an empty list.
    EXPECT_EQ(Bus().missions, c.mission ? mission : decltype(mission){});
    EXPECT_EQ(Outlined(part), !c.dropsOutline);
    EXPECT_EQ(Bus().tutorials, c.keyTutorial ? std::vector<std::string>{"_tutorial_2nd|getkeycomplete"}
                                             : std::vector<std::string>{});
    EXPECT_EQ(Item<ItemCore>(c.name)->_ObjectID, c.kind);
    // The item's disappearance is checked a frame after the tap, while the bag, the events and the
    // record are checked straight after it.
    RunFrames(1);
    EXPECT_EQ(Shown(c.name), !c.leaves);
  }
  for (const auto& [id, count] : counted) EXPECT_EQ(Clicks(id), count) << id;
}

TEST_F(CarriedItemsTest, WithSixImplementsCarriedAClaimLeavesTheItemWhereItLiesAndSaysTheHandsAreFull) {
  for (const char* name : {"Kitchen Knife", "Crowbar", "Screwdriver", "Lighter", "Chili Powder", "Charger"})
    Tap(std::string(name) + "/Mesh");
  RunFrames(1);
  // Stops the test here if the bag is not full, since a refusal could not be shown from then on.
  ASSERT_EQ(Bag().size(), 6u);
  Bus().Clear();
  // Gives the six claim sounds time to end; one still playing would spoil the later check that the
  // refused claim is silent.
  RunSeconds(1.5);
  // Comparing the number of records catches a stray entry under another name, which the look at
  // Medicine's own record would miss.
  const size_t records = Save().GameItemInfomation().size();
  {
    platform::log::Capture log;
    Tap("Medicine/Mesh");
    EXPECT_TRUE(log.Contains("TutorialSystem.ShowMessage Your hands are full."));
  }
  RunFrames(2);
  EXPECT_TRUE(Shown("Medicine"));
  EXPECT_EQ(Bag().size(), 6u);
  EXPECT_TRUE(Bus().taken.empty());
  EXPECT_TRUE(Bus().missions.empty());
  EXPECT_TRUE(ItemRecord("Medicine").empty());
  EXPECT_EQ(Save().GameItemInfomation().size(), records);
  EXPECT_EQ(Playing(Sound::Claim), 0);

  // The looked-at apple: claimed from the view it stays too, and glides back to where it lay.
  const Vec3 home = At("Apple")->position();
  // Looking at the apple is allowed with a full bag. The refusal comes from the claim button of
  // the view.
  Tap("Apple/Mesh");
  RunFrames(2);
  Item<ImplementObject>("Apple")->JustLooksOnClaimButton();
  RunSeconds(0.45);
  EXPECT_TRUE(Shown("Apple"));
  ExpectNear(At("Apple")->position(), home);
  EXPECT_EQ(Item<ImplementObject>("Apple")->_State, ItemState::None);
  EXPECT_EQ(Bag().size(), 6u);

  // A kind used up frees a place: the same tap now takes it.
  RuntimeData::Instance()->OnThrowImplementMethod(PoolName::Knife);
  Tap("Medicine/Mesh");
  RunFrames(1);
  EXPECT_FALSE(Shown("Medicine"));
  // The knife's departure leaves five kinds, and the medicine joins at the end as the sixth.
  EXPECT_EQ(Bag().back(), PoolName::Medicine);
  EXPECT_EQ(ItemRecord("Medicine"), (TextList{"Medicine", "Medicine", "Claim"}));
}

TEST_F(CarriedItemsTest, ASavedClaimComesBackIntoTheBagWithoutTheArrivalAndAUsedOneStaysGone) {
  Tap("Kitchen Knife/Mesh");
  Tap("Bedroom Key/Mesh");
  Tap("Silver Key/Mesh");
  // Uses up one of the three claimed keys and tools, so the save holds two records to carry back
  // and one for an item that is gone.
  RuntimeData::Instance()->OnThrowImplementMethod(PoolName::Key);

  Load(kScene);
  EXPECT_TRUE(Shown("Kitchen Knife"));
  // A record for another name reaches nobody.
  Item<ItemCore>("Lighter")->ImportData({"Kitchen Knife", "Knife", "Claim"});
  // Shows two things: the bag does not outlive the scene load, and the lighter ignored the knife's
  // record.
  EXPECT_TRUE(Bag().empty());
  GameSaveRestore::CreateFromGameSave();
  RunFrames(1);
  EXPECT_EQ(Bag(), (std::vector<PoolName>{PoolName::Knife, PoolName::KeySliver}));
  // The flag is false for a restored item and true for a tapped one. The list holds just these two
  // entries, so the three taps before the reload left nothing on this bus.
  EXPECT_EQ(Bus().taken,
            (std::vector<std::pair<std::string, bool>>{{"Kitchen Knife", false}, {"Silver Key", false}}));
  EXPECT_FALSE(Shown("Kitchen Knife"));
  EXPECT_FALSE(Shown("Bedroom Key"));  // used up: gone, not carried
  EXPECT_TRUE(Shown("Silver Key"));    // a key that stays in sight stays so
  EXPECT_TRUE(Shown("Lighter"));
}

TEST_F(CarriedItemsTest, TheMedicineGoesIntoTheDogFoodAndStaysThereAfterAReload) {
  auto* food = Item<DogFoodObject>("Dog Bowl");
  // Looks the renderer up on each call, so the same lambda still works after the scene has been
  // loaded again.
  const auto foodColour = [this] {
    return Item<platform::MeshRenderer>("Dog Bowl/Bowl/Food")->sharedMaterial()->color;
  };
  const platform::Color brown = foodColour();
  Tap("Dog Bowl/Bowl/Dish");  // without medicine: only counted
  EXPECT_FALSE(food->_isMedicine);
  EXPECT_EQ(foodColour(), brown);
  EXPECT_TRUE(Bus().missions.empty());
  EXPECT_TRUE(ItemRecord("Dog Bowl").empty());
  EXPECT_TRUE(Shown("Dog Bowl"));

  Tap("Medicine/Mesh");
  // Drops the events of the medicine's own claim, so the lists below hold only what the bowl
  // caused.
  Bus().Clear();
  Press("Dog Bowl/Bowl/Dish");
  EXPECT_TRUE(food->_isMedicine);
  EXPECT_EQ(foodColour(), (platform::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(Bag().empty());
  EXPECT_EQ(Bus().thrown, (std::vector<PoolName>{PoolName::Medicine}));
  EXPECT_EQ(Bus().missions,
            (std::vector<std::pair<PoolName, TextList>>{{PoolName::DogFood, {"import medicine"}}}));
  EXPECT_EQ(ItemRecord("Dog Bowl"), (TextList{"Dog Bowl", "DogFood", "True"}));
  // The medicine's record changes from "Claim" to "Used", which keeps it out of the bag after a
  // reload.
  EXPECT_EQ(ItemRecord("Medicine"), (TextList{"Medicine", "Medicine", "Used"}));
  EXPECT_EQ(Clicks("dog_food"), 2);
  RunFrames(1);
  EXPECT_TRUE(Shown("Dog Bowl")) << "the bowl is never picked up";

  Load(kScene);
  GameSaveRestore::CreateFromGameSave();
  EXPECT_TRUE(Item<DogFoodObject>("Dog Bowl")->_isMedicine);
  EXPECT_EQ(foodColour(), (platform::Color{0.5f, 0.5f, 0.5f, 1}));
  Item<DogFoodObject>("Dog Bowl")->ImportData({"Dog Bowl", "DogFood", "tRUE"});  // flags read in any case
  EXPECT_TRUE(Item<DogFoodObject>("Dog Bowl")->_isMedicine);
}

TEST_F(CarriedItemsTest, TheLockPickStartsTheBedroomTutorialOnlyOnTheFirstClaimEver) {
  {
    platform::log::Capture log;
    Tap("Lock Pick/Mesh");
    EXPECT_TRUE(log.Contains("TutorialSystem.SetTutorialBedroom"));
  }
  EXPECT_TRUE(SettingsOverride::GetBool("parent_bedroom_tutorial"));
  Load(kScene);  // a new run: the flag outlives it
  platform::log::Capture log;
  Tap("Lock Pick/Mesh");
  // The save is not applied after this load, so the lock pick lies in the world again and can be
  // claimed a second time. Only the stored flag holds the tutorial back.
  EXPECT_EQ(Bag(), (std::vector<PoolName>{PoolName::KeyBedRoom}));
  EXPECT_FALSE(log.Contains("TutorialSystem.SetTutorialBedroom"));
}

TEST_F(CarriedItemsTest, ItemsIgnoreClicksWhileACloseUpViewIsOpen) {
  // Sets the state directly, with no view actually open, so the refusal can come from nothing but
  // this state.
  GameManager::Instance()->_GameState = GameStateOf::JustLooks;
  Tap("Kitchen Knife/Mesh");
  Tap("Medicine/Mesh");
  Tap("Dog Bowl/Bowl/Dish");
  RunFrames(1);
  EXPECT_TRUE(Bag().empty());
  EXPECT_TRUE(Shown("Kitchen Knife"));
  // A blocked click is dropped before it is counted, not merely left without effect.
  EXPECT_EQ(Clicks("knife"), 0);
  EXPECT_EQ(Clicks("dog_food"), 0);
}

TEST_F(CarriedItemsTest, TheAppleIsLookedAtWithATapThenClaimedOrDroppedFromTheView) {
  auto* apple = Item<ImplementObject>("Apple");
  const Vec3 home = apple->transform()->position();
  Press("Apple/Mesh");  // the interaction button does not open it
  EXPECT_EQ(apple->_State, ItemState::None);

  Tap("Apple/Mesh");
  EXPECT_EQ(apple->_State, ItemState::Using);
  EXPECT_EQ(apple->_JustLooksState, "Claim");
  EXPECT_EQ(GameManager::Instance()->_GameState, GameStateOf::JustLooks);
  RunFrames(1);
  ExpectNear(apple->transform()->position(), Vec3(0, 4, 3.5f));  // 1.5 beyond the anchor

  // Dropped: it stays where the view held it, and that is its place from now on.
  apple->JustLooksOnDropButton();
  EXPECT_EQ(apple->_State, ItemState::None);
  EXPECT_EQ(GameManager::Instance()->_GameState, GameStateOf::InGame);
  EXPECT_TRUE(apple->_JustLooksState.empty());
  ExpectNear(apple->_initalizedPosition, Vec3(0, 4, 3.5f));
  // Longer than the 0.45 seconds in which a refused apple glides home, so a glide after the drop
  // would show here.
  RunSeconds(0.5);
  ExpectNear(apple->transform()->position(), Vec3(0, 4, 3.5f));
  EXPECT_NE(apple->transform()->position(), home);

  // Claimed: into the bag and the pool, and the view closes.
  Tap("Apple/Mesh");
  RunFrames(1);
  apple->JustLooksOnClaimButton();
  RunFrames(1);
  EXPECT_EQ(Bag(), (std::vector<PoolName>{PoolName::Apple}));
  EXPECT_EQ(Bus().taken, (std::vector<std::pair<std::string, bool>>{{"Apple", true}}));
  EXPECT_FALSE(Shown("Apple"));
  EXPECT_EQ(apple->_State, ItemState::None);
  // Once claimed, the apple must also let go of the view's events, or the next view's buttons
  // could still reach it.
  EXPECT_FALSE(apple->IsJustLooksSubscribed());
  EXPECT_EQ(GameManager::Instance()->_GameState, GameStateOf::InGame);
}
