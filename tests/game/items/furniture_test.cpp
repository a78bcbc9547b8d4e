/*
 * Clicks doors, drawers, wings and other fixed furniture in a test scene, lets the simulated time
 * of the move pass, and compares the pose, the state and what was reported and saved. One table
 * covers the plain open and close of many kinds; the other tests take up locks, keys, level
 * events, resets and special uses. The state can change as soon as a tap is accepted while the
 * pose follows over time, so poses are read after a wait slightly longer than the move. Reload
 * tests load the scene again and then apply the save.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "items/core/item_core.h"
#include "items/furniture/cabinet_lock.h"
#include "items/furniture/door_object.h"
#include "items/furniture/gate_object.h"
#include "items/furniture/interact_object.h"
#include "items/furniture/stair_object.h"
#include "items/furniture/washing_machine_object.h"
#include "items/furniture/window_object.h"
#include "game/support/clicks_heard.h"
#include "game/support/object_scene.h"
#include "world/game_save_restore.h"
#include "platform/log.h"
#include "platform/render.h"
#include "pools/pool_manager.h"

using namespace sneakout;
using namespace object_testing;
using platform::Vec3;
using ItemState = ItemCore::State;

namespace {

// The padlock on the medicine cabinet, as far as the cabinet can tell.
class TestCabinetLock : public platform::Component, public ICabinetLock {
 public:
  // Starts locked, so a test that wants the cabinet's wings to turn has to set this to false
  // first.
  bool locked = true;
  bool IsLocked() const override { return locked; }
};

class FurnitureTest : public ObjectSceneTest {
 protected:
  FurnitureTest() {
    // Must come before Load: the scene's Padlock carries this component, and the loader can only
    // build types it has been told about.
    engine().registry().Add<TestCabinetLock>("TestCabinetLock");
    Load(kScene);
  }
  static constexpr const char* kScene = SNEAKOUT_TEST_DATA "/objects/furniture.json";

  DoorObject* Door(const std::string& name) { return Item<DoorObject>(name); }
  bool Outlined(const std::string& part) { return Item<platform::Outline>(part)->enabled(); }
  // Reads the colour from the material the renderer holds now, so a change made by the furniture
  // shows up in the next call.
  platform::Color Colour(const std::string& path) {
    return Item<platform::MeshRenderer>(path)->sharedMaterial()->color;
  }
  // Takes a full path, because parts such as "Lock" occur under more than one piece of furniture.
  bool Shown(const std::string& path) { return engine().FindByPath(path)->activeSelf(); }
};

}  // namespace

// Each kind opens to its pose, refuses the outline while open, and closes back: a click, the move's
// time, the pose; the same again. Three numbers per pose, for the kinds that move in two ways.
TEST_F(FurnitureTest, EveryKindOpensToItsPoseAndClosesBack) {
  // The two medicine cabinet rows of the table need the padlock open; their wings would otherwise
  // stay at 0.
  Item<TestCabinetLock>("Padlock")->locked = false;
  // Returns a function, not a value, so the angle is read afresh before the click, after opening
  // and after closing. The angle goes into x and the rest stays 0, which lets one comparison serve
  // turning and sliding parts alike.
  auto yaw = [this](const char* path) { return [this, path] { return Vec3(Yaw(At(path)), 0, 0); }; };
  auto localZ = [this](const char* path) {
    return [this, path] { return Vec3(At(path)->localPosition().z, 0, 0); };
  };
  struct Case {
    const char* what;
    const char* part;   // the clicked part
    const char* owner;  // whose state is asked for that part; null: the pose alone says it
    std::function<Vec3()> pose;
    Vec3 closed, open;
    // The length of the move itself. The loop adds 0.02 seconds, so a door with 0.5 here is looked
    // at after 0.52.
    double seconds;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"door (turned 30 in the scene, set straight on creation)", "cua2/Rotation/Leaf", "cua2",
       yaw("cua2/Rotation"), {0, 0, 0}, {-90, 0, 0}, 0.5},
      {"cabinet drawer", "Dresser/Drawer_1/Front_1", "Dresser",
       localZ("Dresser/Drawer_1"), {0, 0, 0}, {2.5f, 0, 0}, 0.2},
      {"cabinet wing of a turned cabinet", "Dresser/Wing/Panel", "Dresser",
       yaw("Dresser/Wing"), {0, 0, 0}, {-100, 0, 0}, 0.5},
      {"fridge top door of a turned fridge", "Fridge/Top Door/Top Panel", "Fridge",
       yaw("Fridge/Top Door"), {0, 0, 0}, {90, 0, 0}, 0.5},
      {"fridge bottom door", "Fridge/Bottom Door/Bottom Panel", "Fridge",
       yaw("Fridge/Bottom Door"), {0, 0, 0}, {90, 0, 0}, 0.5},
      {"oven door (turned 15 in the scene)", "Oven/Door Pivot/Panel", "Oven",
       yaw("Oven/Door Pivot"), {0, 0, 0}, {90, 0, 0}, 0.5},
      {"drawer named Position, reversed along Z", "Kitchen Drawers/Position/Front", "Kitchen Drawers/Position",
       localZ("Kitchen Drawers/Position"), {0, 0, 0}, {2, 0, 0}, 0.5},
      {"wing named Rotation, about Y", "Linen Cupboard/Rotation/Panel", "Linen Cupboard/Rotation",
       yaw("Linen Cupboard/Rotation"), {0, 0, 0}, {90, 0, 0}, 0.5},
      {"wing about X to its own angle, reversed", "Linen Cupboard/Hatch/Panel", "Linen Cupboard/Hatch",
       [this] { return Vec3(LocalAngles(At("Linen Cupboard/Hatch")).x, 0, 0); }, {0, 0, 0}, {-60, 0, 0}, 0.5},
      {"sliding part named Slander: stretched and moved along Z", "Shelf/Slander/Board", "Shelf/Slander",
       [this] { return Vec3(At("Shelf/Slander")->localScale().z, At("Shelf/Slander")->localPosition().z, 0); },
       {1, -0.253f, 0}, {1.7f, 0.19f, 0}, 0.5},
      {"washing machine door", "WashingMachine/Door/Panel", "WashingMachine",
       yaw("WashingMachine/Door"), {0, 0, 0}, {90, 0, 0}, 0.5},
      {"sliding shelf", "Sliding Shelf/Slide", "Sliding Shelf",
       localZ("Sliding Shelf/Slide"), {-0.001f, 0, 0}, {-0.11f, 0, 0}, 0.5},
      {"medicine cabinet left wing (turned 20 in the scene), the padlock open", "Medicine Cabinet/_rotationLeft", nullptr,
       yaw("Medicine Cabinet/_rotationLeft"), {0, 0, 0}, {90, 0, 0}, 0.5},
      {"medicine cabinet right wing", "Medicine Cabinet/_rotationRight", nullptr,
       yaw("Medicine Cabinet/_rotationRight"), {0, 0, 0}, {-90, 0, 0}, 0.5},
      {"light switch: its lamps", "Light Switch/Plate", "Light Switch",
       [this] { return Vec3(engine().Find("Garage Lamps", true)->activeSelf() ? 1 : 0, 0, 0); },
       {0, 0, 0}, {1, 0, 0}, 0.02},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The state is asked for by the part's own name, not its path: one fridge or dresser owns
    // several parts and keeps a state for each, as with "Bottom Panel" further down.
    const std::string partName = At(c.part)->gameObject()->name();
    ItemCore* owner = c.owner ? Item<ItemCore>(c.owner) : nullptr;
    // Checked before the first click, which proves that parts turned in the scene file were set to
    // their closed pose on creation.
    ExpectNear(c.pose(), c.closed);
    if (owner) {
      EXPECT_EQ(owner->GetState(partName), ItemState::None);
    }

    Tap(c.part);
    RunSeconds(c.seconds + 0.02);
    ExpectNear(c.pose(), c.open);
    if (owner) {
      EXPECT_EQ(owner->GetState(partName), ItemState::Using);
      // Sends the request that would normally light the part up, to show that the open part
      // refuses it.
      Item<ListenMessage>(c.part)->SendMessage({"Outline", "Enable"});
      EXPECT_FALSE(Outlined(c.part)) << "an open part takes no outline";
    }

    Press(c.part);  // the interaction button closes as well as a tap
    RunSeconds(c.seconds + 0.02);
    ExpectNear(c.pose(), c.closed);
    if (owner) {
      EXPECT_EQ(owner->GetState(partName), ItemState::None);
    }
  }
  // A door that is not locked reports and saves every click, with the state it is heading for.
  EXPECT_EQ(DoorRecord("cua2"), (TextList{"cua2", "None", "None"}));
  // The first table row is cua2, so the front entry is its opening click. The fields are the
  // door's name, the key it needs and the state it is heading for; the record above has the same
  // layout after the closing click.
  EXPECT_EQ(Bus().missions.front(),
            (std::pair<PoolName, TextList>{PoolName::Door, {"cua2", "None", "Using"}}));
  // The other parts of a cabinet or fridge stayed shut throughout.
  EXPECT_EQ(Item<ItemCore>("Fridge")->GetState("Bottom Panel"), ItemState::None);
}

TEST_F(FurnitureTest, ALockedDoorOpensOnlyForThePlayerCarryingItsKeyAndUsesItUp) {
  DoorObject* door = Door("cua1");
  platform::Transform* leaf = At("cua1/Rotation");
  {
    platform::log::Capture log;
    Tap("cua1/Rotation/Leaf");
    EXPECT_TRUE(log.Contains("TutorialSystem.ShowMessage The door is locked. A key is required to open it."));
  }
  // A refused click still has effects: a sound, a hint, a mission event and a save record. Only
  // the door's state and its lock stay as they were.
  EXPECT_EQ(Playing(Sound::DoorFailed), 1);
  EXPECT_EQ(door->_State, ItemState::None);
  EXPECT_EQ(Bus().tutorials, (std::vector<std::string>{"_tutorial_2nd"}));
  // The second field names the missing key, and the third stays "None" because the door is not
  // going to open.
  EXPECT_EQ(Bus().missions.back().second, (TextList{"cua1", "KeyGold", "None"}));
  EXPECT_EQ(DoorRecord("cua1"), (TextList{"cua1", "KeyGold", "None"}));
  // The refusal moves the leaf's position and not its angle. At 0.3 seconds it is off its place at
  // x = -2, and by 0.6 it must be back there exactly, or repeated refusals would let the door
  // wander.
  RunSeconds(0.3);
  EXPECT_GT(glm::length(leaf->localPosition() - Vec3(-2, 0, 0)), 1e-4f) << "the refused door shakes";
  RunSeconds(0.3);
  ExpectNear(leaf->localPosition(), Vec3(-2, 0, 0));
  EXPECT_NEAR(Yaw(leaf), 0, 1e-3f);

  // An NPC walking through opens it without its key; the lock stays for the player.
  door->OpenDoor();
  RunSeconds(0.52);
  EXPECT_NEAR(Yaw(leaf), -90, 1e-3f);
  // The required key is untouched by OpenDoor, which is why the player's tap on the open door
  // below is refused.
  EXPECT_EQ(door->_require, PoolName::KeyGold);
  Tap("cua1/Rotation/Leaf");
  RunSeconds(0.52);
  EXPECT_EQ(door->_State, ItemState::Using) << "the player cannot shut a locked door either";
  // Shuts the door through the same unguarded route, so that the tap with the key starts from a
  // closed leaf.
  door->CloseDoor();
  RunSeconds(0.52);

  // With the key: used up, unlocked and opened in one tap.
  Tap("Gold Key/Mesh");
  ASSERT_EQ(Bag(), (std::vector<PoolName>{PoolName::KeyGold}));
  // Leaves out the refusals and the key's own claim, so the exact lists below describe the
  // unlocking tap alone.
  Bus().Clear();
  Tap("cua1/Rotation/Leaf");
  EXPECT_EQ(door->_require, PoolName::None);
  EXPECT_EQ(door->_State, ItemState::Using);
  EXPECT_TRUE(Bag().empty());
  EXPECT_EQ(Bus().thrown, (std::vector<PoolName>{PoolName::KeyGold}));
  EXPECT_EQ(Bus().tutorials, (std::vector<std::string>{"tutorial_3rd"}));
  // One event, already carrying "None" as the needed key: the lock is cleared before the door
  // reports. "Using" is sent at once, though the leaf has yet to turn.
  EXPECT_EQ(Bus().missions,
            (std::vector<std::pair<PoolName, TextList>>{{PoolName::Door, {"cua1", "None", "Using"}}}));
  EXPECT_EQ(DoorRecord("cua1"), (TextList{"cua1", "None", "Using"}));
  EXPECT_EQ(ItemRecord("Gold Key"), (TextList{"Gold Key", "KeyGold", "Used"}));
  EXPECT_EQ(Colour("cua1/Minimap"), (platform::Color{0, 1, 0, 1}));
  // Halfway through the 0.5 second move the leaf must lie between the two poses, which rules out a
  // jump. The 0.27 that follow bring the total to 0.52.
  RunSeconds(0.25);
  EXPECT_TRUE(Yaw(leaf) < -10 && Yaw(leaf) > -90) << "still turning: " << Yaw(leaf);
  RunSeconds(0.27);
  EXPECT_NEAR(Yaw(leaf), -90, 1e-3f);
  EXPECT_FALSE(Shown("cua1/Rotation/Lock"));

  // The next click shuts it like any door, and the record follows.
  Tap("cua1/Rotation/Leaf");
  RunSeconds(0.52);
  EXPECT_NEAR(Yaw(leaf), 0, 1e-3f);
  EXPECT_EQ(DoorRecord("cua1"), (TextList{"cua1", "None", "None"}));
}

// The save is what the loader needs: the scene again, the save applied, and the door is unlocked and
// open, the key gone and not carried.
TEST_F(FurnitureTest, AnUnlockedDoorComesBackOpenWhenTheSceneIsLoadedAgain) {
  Tap("Gold Key/Mesh");
  Tap("cua1/Rotation/Leaf");
  Tap("cua2/Rotation/Leaf");
  Tap("cua2/Rotation/Leaf");  // shut again: restored shut
  RunSeconds(0.6);

  Load(kScene);
  // Without the save the door needs its key again, so whatever is found unlocked below was
  // restored by the next call.
  EXPECT_EQ(Door("cua1")->_require, PoolName::KeyGold);
  GameSaveRestore::CreateFromGameSave();
  // The door is given the time of a full turn before its angle is read.
  RunSeconds(0.52);
  EXPECT_EQ(Door("cua1")->_require, PoolName::None);
  EXPECT_EQ(Door("cua1")->_State, ItemState::Using);
  EXPECT_NEAR(Yaw(At("cua1/Rotation")), -90, 1e-3f);
  EXPECT_FALSE(Shown("cua1/Rotation/Lock"));
  EXPECT_EQ(Door("cua2")->_State, ItemState::None);
  EXPECT_NEAR(Yaw(At("cua2/Rotation")), 0, 1e-3f);
  // The key's record says it was used, so it is neither lying in the scene nor back in the bag.
  EXPECT_FALSE(engine().Find("Gold Key", true)->activeSelf());
  EXPECT_TRUE(Bag().empty());
}

TEST_F(FurnitureTest, DoorsAndDrawersIgnoreClicksDuringALevelEventAndTheLookAlikeDoorNeverMoves) {
  // The event stays in force until "Default Game" is sent further down, so the oven is also tried
  // while it lasts.
  GameEvent::OnSendMessageMethod("Event", {"Ball Shoot"});
  Tap("cua2/Rotation/Leaf");
  Tap("Kitchen Drawers/Position/Front");
  RunSeconds(0.6);
  EXPECT_EQ(Door("cua2")->_State, ItemState::None);
  // A click during the event is not reported at all, unlike one on a locked door, which sends a
  // mission event even when refused.
  EXPECT_TRUE(Bus().missions.empty());
  EXPECT_NEAR(At("Kitchen Drawers/Position")->localPosition().z, 0, 1e-4f);
  // The oven does not check the event.
  Tap("Oven/Door Pivot/Panel");
  RunSeconds(0.52);
  EXPECT_NEAR(Yaw(At("Oven/Door Pivot")), 90, 1e-3f);

  // Ends the event first, so that the look-alike door's stillness cannot be put down to it.
  GameEvent::OnSendMessageMethod("Event", {"Default Game"});
  // Created after the earlier taps, so it hears the front door's click and none of theirs.
  game_testing::ClicksHeard heard;
  Tap("Front Door/Rotation/Leaf");
  RunSeconds(0.6);
  EXPECT_NEAR(Yaw(At("Front Door/Rotation")), 0, 1e-3f);
  EXPECT_TRUE(DoorRecord("Front Door").empty());
  EXPECT_EQ(heard.names, (std::vector<std::string>{"Front Door"})) << "the guidance still hears it";
}

TEST_F(FurnitureTest, ADrawerIgnoresClicksWhileItMovesAndTheReplayShutsPartsAtOnce) {
  auto* drawer = Item<InteractObject>("Kitchen Drawers/Position");
  EXPECT_EQ(drawer->_interactType, InteractObject::InteractType::Drawer) << "from its name";
  Tap("Kitchen Drawers/Position/Front");
  // A drawer takes 0.5 seconds, so 0.2 lands in the middle of the move, where the state is neither
  // None nor Using.
  RunSeconds(0.2);
  EXPECT_EQ(drawer->_State, ItemState::Changing);
  Tap("Kitchen Drawers/Position/Front");  // ignored mid-move
  // Brings the time since the first tap to 0.52. Had the second tap restarted or reversed the
  // move, the drawer would not be at 2 now.
  RunSeconds(0.32);
  EXPECT_EQ(drawer->_State, ItemState::Using);
  EXPECT_NEAR(drawer->transform()->localPosition().z, 2, 1e-4f);

  Tap("Linen Cupboard/Rotation/Panel");
  Tap("cua2/Rotation/Leaf");
  RunSeconds(0.1);                     // the wing and the door are still turning
  // The drawer is fully open here, so a reset by the wrong number would show in its state.
  InGameEvent::OnGameReplay.Raise(1);  // only 2 resets
  EXPECT_EQ(drawer->_State, ItemState::Using);
  InGameEvent::OnGameReplay.Raise(2);
  for (ItemCore* part :
       std::vector<ItemCore*>{drawer, Item<ItemCore>("Linen Cupboard/Rotation"), Door("cua2")})
    EXPECT_EQ(part->_State, ItemState::None) << part->name();
  // States were checked with no time passing after the reset. This wait outlasts a 0.5 second
  // move, so a turn left running would carry the wing or the door away from 0 and be caught.
  RunSeconds(0.6);  // nothing is still moving them
  EXPECT_NEAR(drawer->transform()->localPosition().z, 0, 1e-4f);
  EXPECT_NEAR(Yaw(At("Linen Cupboard/Rotation")), 0, 1e-3f);
  EXPECT_NEAR(Yaw(At("cua2/Rotation")), 0, 1e-3f);

  // A part the designer left without a closing sound says so, whichever way it moves.
  platform::log::Capture log;
  Tap("Shelf/Slander/Board");
  Tap("Shelf/Slander/Board");
  EXPECT_EQ(log.Count("Slander null sound"), 2u);
}

TEST_F(FurnitureTest, TheWindowStaysShutWithoutTheCrowbarAndIsForcedOnceWithIt) {
  auto* window = Item<WindowObject>("Study Window");
  platform::Transform* wing1 = At("Study Window/Wing1");
  platform::Transform* wing2 = At("Study Window/Wing2");
  {
    platform::log::Capture log;
    Tap("Study Window/Wing1/Pane");
    EXPECT_TRUE(log.Contains("TutorialSystem.ShowMessage The door is locked. A key is required to open it."));
  }
  RunSeconds(0.6);
  EXPECT_FALSE(window->_active);
  EXPECT_EQ(window->_State, ItemState::None);
  // Wing1 is shut at a half turn, which may read as 180 or -180; taking the absolute value accepts
  // both.
  EXPECT_NEAR(std::abs(Yaw(wing1)), 180, 1e-3f);
  EXPECT_NEAR(Yaw(wing2), 0, 1e-3f);
  // A refused window saves nothing, since there is no change to remember.
  EXPECT_TRUE(ItemRecord("Study Window").empty());

  Tap("Crowbar/Mesh");
  Bus().Clear();
  Tap("Study Window/Wing2/Pane");
  EXPECT_EQ(Playing(Sound::Creaking_Windows), 1);
  RunSeconds(0.12);
  EXPECT_TRUE(window->_active);
  EXPECT_EQ(window->_State, ItemState::Using);
  // Both wings end 110 degrees from their shut pose: Wing1 goes from 180 to 290, which reads as
  // -70, and Wing2 from 0 to -110.
  EXPECT_NEAR(Yaw(wing1), -70, 1e-3f);
  EXPECT_NEAR(Yaw(wing2), -110, 1e-3f);
  EXPECT_TRUE(Bag().empty());
  EXPECT_EQ(Bus().thrown, (std::vector<PoolName>{PoolName::CrowBar}));
  EXPECT_EQ(Bus().missions,
            (std::vector<std::pair<PoolName, TextList>>{{PoolName::Window, {"open windows"}}}));
  // The saved "True" stands for having been forced. Whether the wings are open is not in the
  // record.
  EXPECT_EQ(ItemRecord("Study Window"), (TextList{"Study Window", "Window", "True"}));
  EXPECT_EQ(ItemRecord("Crowbar"), (TextList{"Crowbar", "CrowBar", "Used"}));

  // Forced once, it opens and shuts with no crowbar.
  Tap("Study Window/Wing1/Pane");
  RunSeconds(0.12);
  EXPECT_EQ(window->_State, ItemState::None);
  EXPECT_NEAR(std::abs(Yaw(wing1)), 180, 1e-3f);
  EXPECT_NEAR(Yaw(wing2), 0, 1e-3f);

  // Loaded again, it remembers being forced but not being open.
  Load(kScene);
  GameSaveRestore::CreateFromGameSave();
  // The load built a new window, so the old pointer and the two wing transforms above must not be
  // used from here on.
  window = Item<WindowObject>("Study Window");
  EXPECT_TRUE(window->_active);
  // The bag is empty and one tap leads to the open pose, so the window came back forced and shut.
  Tap("Study Window/Wing1/Pane");
  RunSeconds(0.12);
  EXPECT_NEAR(Yaw(At("Study Window/Wing1")), -70, 1e-3f);
}

TEST_F(FurnitureTest, TheGateOpensWithItsKeyAndThenEachWingSwingsOnItsOwn) {
  auto* gate = Item<GateObject>("Garden Gate");
  platform::Transform* left = At("Garden Gate/RotationLeft");
  platform::Transform* right = At("Garden Gate/RotationRight");
  RunFrames(1);
  EXPECT_TRUE(Shown("Garden Gate/Lock")) << "shown on creation";

  // Locked: the clicked wing shakes and comes back; the other does not move.
  Tap("Garden Gate/RotationLeft");
  RunSeconds(0.2);
  // The wings rest at x = -4 and x = 4. Only the left one was tapped, so only it may be off its
  // place at this moment.
  EXPECT_GT(glm::length(left->localPosition() - Vec3(-4, 0, 0)), 1e-4f);
  ExpectNear(right->localPosition(), Vec3(4, 0, 0));
  RunSeconds(0.4);
  ExpectNear(left->localPosition(), Vec3(-4, 0, 0));
  EXPECT_FALSE(gate->_canOpen);
  // A refused gate leaves no record, unlike a locked door, which saves its state on a refused
  // click as well.
  EXPECT_TRUE(ItemRecord("Garden Gate").empty());

  Tap("Gate Key/Mesh");
  Bus().Clear();
  Tap("Garden Gate/RotationRight");
  // One tap on the right wing uses the key, hides the lock and opens both wings, in opposite
  // directions.
  RunSeconds(0.52);
  EXPECT_TRUE(gate->_canOpen);
  EXPECT_FALSE(Shown("Garden Gate/Lock"));
  EXPECT_NEAR(Yaw(left), -80, 1e-3f);
  EXPECT_NEAR(Yaw(right), 80, 1e-3f);
  EXPECT_TRUE(Bag().empty());
  EXPECT_EQ(Bus().thrown, (std::vector<PoolName>{PoolName::KeyGate}));
  EXPECT_EQ(Bus().missions, (std::vector<std::pair<PoolName, TextList>>{{PoolName::Gate, {"open gate"}}}));
  EXPECT_EQ(ItemRecord("Garden Gate"), (TextList{"Garden Gate", "Gate", "True"}));

  Tap("Garden Gate/RotationLeft");
  RunSeconds(0.52);
  // The left wing was tapped, yet both shut: a tap on either wing of an unlocked gate is passed to
  // the pair.
  EXPECT_NEAR(Yaw(left), 0, 1e-3f);
  EXPECT_NEAR(Yaw(right), 0, 1e-3f);
  // A wing pushed to -40 reads 320: it counts as open and shuts, while the shut one opens.
  left->SetLocalEulerAngles(Vec3(0, -40, 0));
  Tap("Garden Gate/RotationLeft");
  RunSeconds(0.52);
  EXPECT_NEAR(Yaw(left), 0, 1e-3f);
  // One tap shut the left wing and opened the right, because each is judged by its own angle and
  // there is no shared open state that could overrule it.
  EXPECT_NEAR(Yaw(right), 80, 1e-3f);

  Load(kScene);
  GameSaveRestore::CreateFromGameSave();
  RunFrames(1);
  // The record brings back the unlocked state, so the lock stays hidden without the key, which was
  // used up before the reload.
  EXPECT_TRUE(Item<GateObject>("Garden Gate")->_canOpen);
  EXPECT_FALSE(Shown("Garden Gate/Lock"));
}

TEST_F(FurnitureTest, TheWashingMachineTakesTheChiliPowderThroughItsOpenDoor) {
  auto* machine = Item<WashingMachineObject>("WashingMachine");
  platform::Transform* door = At("WashingMachine/Door");
  // The powder is taken before the first tap on the machine, to show that carrying it is not
  // enough while the door is shut.
  Tap("Chili Powder/Mesh");
  ASSERT_EQ(Bag(), (std::vector<PoolName>{PoolName::ChiliPowder}));

  Tap("WashingMachine/Drum");  // shut: it opens, the powder stays in the bag
  RunSeconds(0.52);
  EXPECT_EQ(machine->_State, ItemState::Using);
  EXPECT_NEAR(Yaw(door), 90, 1e-3f);
  EXPECT_EQ(Bag(), (std::vector<PoolName>{PoolName::ChiliPowder}));
  EXPECT_FALSE(machine->_isChili);

  Tap("WashingMachine/Door/Panel");  // open, with the powder: in it goes and the door stays open
  RunSeconds(0.52);
  // The powder takes the place of the usual closing: the same tap on an open door shuts it when
  // the bag holds none, as the next one does.
  EXPECT_TRUE(machine->_isChili);
  EXPECT_EQ(machine->_State, ItemState::Using);
  EXPECT_NEAR(Yaw(door), 90, 1e-3f);
  EXPECT_TRUE(Bag().empty());
  EXPECT_EQ(Bus().thrown, (std::vector<PoolName>{PoolName::ChiliPowder}));
  EXPECT_EQ(Colour("WashingMachine/Drum"), (platform::Color{1, 0, 0, 1}));
  EXPECT_EQ(ItemRecord("Chili Powder"), (TextList{"Chili Powder", "ChiliPowder", "Used"}));
  EXPECT_EQ(Clicks("washing_machine"), 1) << "counted when it opened, not when it took the powder";

  Tap("WashingMachine/Drum");  // no powder now: it shuts
  RunSeconds(0.52);
  EXPECT_EQ(machine->_State, ItemState::None);
  EXPECT_NEAR(Yaw(door), 0, 1e-3f);

  // The mother's calls: the door, and the drum white again after her wait.
  machine->openDoor();
  // A second call must not act as a toggle. If it did, the door would be on its way back to 0 and
  // the check for 90 would fail.
  machine->openDoor();  // only from shut
  RunSeconds(0.52);
  EXPECT_NEAR(Yaw(door), 90, 1e-3f);
  // Sets the drum's colour alone; the door is still open and is shut by its own call.
  machine->changeColorDrum(platform::Color::White());
  EXPECT_EQ(Colour("WashingMachine/Drum"), platform::Color::White());
  machine->closeDoor();
  RunSeconds(0.52);
  EXPECT_NEAR(Yaw(door), 0, 1e-3f);
}

TEST_F(FurnitureTest, TheMedicineCabinetStaysShutWhileItsPadlockIsLocked) {
  platform::Transform* left = At("Medicine Cabinet/_rotationLeft");
  Tap("Medicine Cabinet/_rotationLeft");
  RunSeconds(0.52);
  EXPECT_NEAR(Yaw(left), 0, 1e-3f);

  // A close-up view is open: the click is not even counted.
  GameManager::Instance()->_GameState = GameManager::GameState::JustLooks;
  // Unlocks the padlock while the view is open, so the view is the one thing left that can stop
  // the click.
  Item<TestCabinetLock>("Padlock")->locked = false;
  Tap("Medicine Cabinet/_rotationLeft");
  RunSeconds(0.52);
  EXPECT_NEAR(Yaw(left), 0, 1e-3f);
  GameManager::Instance()->_GameState = GameManager::GameState::InGame;
  Tap("Medicine Cabinet/_rotationLeft");
  RunSeconds(0.52);
  EXPECT_NEAR(Yaw(left), 90, 1e-3f);
  EXPECT_EQ(Clicks("medicine_cabinet"), 2) << "the locked click counted, the one during the view not";
}

TEST_F(FurnitureTest, TheAtticStairIsLetDownAndDrawnUp) {
  auto* stair = Item<StairObject>("Attic Stair");
  // The stair is worked by direct calls here, not by taps. The ladder appears when it is let down,
  // and the hatch moves between y = 0.5 and y = -0.32, a travel of 0.82.
  stair->StairEnable();
  RunSeconds(0.22);
  EXPECT_TRUE(Shown("Attic Stair/Ladder"));
  EXPECT_NEAR(At("Attic Stair/Hatch")->localPosition().y, -0.32f, 1e-4f);
  stair->StairDisable();
  RunSeconds(0.22);
  // The ladder has to be gone once the hatch is back up, and this is read after the same 0.22
  // seconds as the opening.
  EXPECT_FALSE(Shown("Attic Stair/Ladder"));
  EXPECT_NEAR(At("Attic Stair/Hatch")->localPosition().y, 0.5f, 1e-4f);
}
