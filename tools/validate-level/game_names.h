/*
 * Holds the fixed vocabulary of a level as compile-time constants and name tables, with small
 * lookup functions over them. A class name goes through KindOf's two sources, the table in
 * OwnKinds or the object's own `_ObjectID` field, and comes out as a kind that IsPoolName and
 * IsKeyKind can test. Class names and kinds are separate vocabularies, so a string has to go to
 * the function for its own side. Nothing here changes after it is built, and the functions need no
 * order of calls. All definitions are inline or templates, so several source files can include the
 * header without duplicate definitions at link time.
 */
#pragma once
// Everything the game looks up in a level by name, prefix, layer or kind. The checks in
// level_rules.cpp and escape_chain.cpp read these and nothing else: when the game starts to look for a
// new name, add it here and to the check beside its use.

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "validate-level/level_view.h"

namespace level {

// --- Names and prefixes -------------------------------------------------------------------------------
inline constexpr const char* kHouseRootName = "House";  // the template root the Ingame scene instantiates
inline constexpr const char* kPlayerName =
    "Player";  // NPC sight rays, the auto-walk doors, the tutorial spots
// Both parents' names begin with kNpcPrefix, so whatever is tested by that prefix covers them too.
// A renamed parent has to keep the prefix, and the same text stands again in kNamedObjects.
inline constexpr const char* kMotherName = "NPC_Mother";
inline constexpr const char* kFatherName = "NPC_Father";
inline constexpr const char* kNpcPrefix = "NPC";           // room volumes ignore colliders of these objects
inline constexpr const char* kRoomVolumePrefix = "phong";  // room volumes read by the player and the NPCs
// A prefix covers a whole family: "cua10", which kNamedObjects lists as one particular door,
// starts with "cua" and so belongs to the doors as well.
inline constexpr const char* kDoorPrefix = "cua";          // door volumes NPCs open by walking into them
inline constexpr const char* kHingeName = "Rotation";      // a door's hinge; its first child is the leaf
inline constexpr const char* kStairName = "Stair";
inline constexpr const char* kBelowTableName = "below-table";
inline constexpr const char* kBedTriggerName = "Bed_Trigger";
inline constexpr const char* kVictoryZoneName = "victory-zone";
inline constexpr const char* kWindowSillName = "Windows.Col";
inline constexpr const char* kWashingMachineName = "WashingMachine";
inline constexpr const char* kBallShootName = "Ball Shoot";  // the level event the HUD opens by name
inline constexpr const char* kScrewName = "Cylinder.001";    // a screw in a hole of the wooden box

// --- Layers, tags and the body ----------------------------------------------------------------------
inline constexpr int kStaticObjectLayer = 8;  // the house's number for the game's "Static Object" layer
// The tag is text and the layer above is a number, so they are two separate settings of an object.
// Having one says nothing about the other.
inline constexpr const char* kStaticObjectTag = "Static Object";
inline constexpr int kTargetLayer = 9;  // the weapon ray of the ball-shooting event hits only these
inline constexpr int kCeilingLayer = 29;
// Floor and ceiling have different numbers, so a walkable surface left on layer 29 is not seen by
// a probe that hits only layer 30.
inline constexpr int kFloorLayer = 30;  // the player's floor probe hits only these
inline constexpr float kFloorProbeLength = 50;
inline constexpr float kBodyHeight = 4.05f;  // the body's normal height above the floor
inline constexpr float kHandReach = 12;      // the game manager's reach when the level sets none

// --- Routes of the parents ----------------------------------------------------------------------------
inline constexpr std::array<const char*, 3> kMotherRoutes = {"4", "7", "8-Pizza"};  // looked up by name
// This draw goes by position, while kMotherRoutes goes by name, so both the names and the order of
// the routes matter. Indices 0 to 4 need at least five routes. Index 4 is the fifth one and has
// nothing to do with the route called "4"; reordering the routes changes what can be drawn even
// though each name is still found.
inline constexpr size_t kMotherRandomRoutes = 5;  // the garage phase draws one of indices 0 to 4
// The same text as the second entry of kMotherRoutes; a renamed route has to change in both
// places.
inline constexpr const char* kDogRoute = "7";
// Repeats the last entry of kMotherRoutes and has to stay equal to it.
inline constexpr const char* kMotherPizzaRoute = "8-Pizza";
inline constexpr size_t kDogRoutePoints = 30;
// The last valid index of a route with kDogRoutePoints points, counted from 0: 30 - 1 = 29. A
// shorter dog route has no such point, so the two numbers change together.
inline constexpr size_t kBowlPoint = 29;  // where the mother takes the bowl and puts it back
inline constexpr float kBowlReach = 4;
inline constexpr float kDogReach = 8;
inline constexpr float kHomeTolerance = 1.5f;  // point 0 is the parent's home
inline constexpr std::array<const char*, 2> kFatherRoutes = {"2", "5-Pizza"};
// Counted from 0, so the father needs at least three routes. This is the third child whatever its
// name, not the route named "2" in kFatherRoutes.
inline constexpr size_t kFatherLateRouteIndex = 2;  // the attic-stair phase takes the child at index 2
// Repeats the second entry of kFatherRoutes and has to stay equal to it.
inline constexpr const char* kFatherPizzaRoute = "5-Pizza";

// --- Objects found by their exact name ------------------------------------------------------------------
enum class ColliderNeed { None, Trigger, Solid };
// One row of the table below. The strings are plain pointers that the struct does not own, so they
// must outlive it; string literals do.
struct NamedObject {
  const char* name;
  const char* component;  // the component it must carry, or null
  // None asks for no particular collider, Trigger for one that is a trigger, Solid for one that is
  // not.
  ColliderNeed collider;
  // A lower-case clause without a full stop in each row, so a new row should keep that form.
  const char* why;
};
// The compiler counts the rows, so a new one needs no size change, unlike the std::array tables. A
// row can ask for a component only (NPC_Mother), a collider only (Stair) or both (cua10). Several
// names repeat constants from the top of the header as separate literals, so a rename has to be
// made in both places.
inline constexpr NamedObject kNamedObjects[] = {
    {"NPC_Mother", "NPCMother", ColliderNeed::None, "a catch by her picks the mother's chores"},
    {"NPC_Father", "NPCFather", ColliderNeed::None, "a catch by him picks the father's chores"},
    {"cua10", "DoorObject", ColliderNeed::Trigger, "the HUD shows the missions once this door is open"},
    {"Stair", nullptr, ColliderNeed::Trigger, "the boy climbs while he stands in it"},
    {"below-table", nullptr, ColliderNeed::Trigger, "under a table the boy cannot stand up"},
    {"Bed_Trigger", nullptr, ColliderNeed::Trigger, "the boy's model lies on the bed"},
    {"victory-zone", nullptr, ColliderNeed::Trigger, "the way out: the run is won there"},
    {"Windows.Col", nullptr, ColliderNeed::Solid, "touching the sill makes the boy crouch and climb"},
    {"WashingMachine", "WashingMachineObject", ColliderNeed::Trigger, "the mother stops at it"},
    {"Position_1", "TutorialMessage", ColliderNeed::Trigger, "the tutorial's spot at the locked door"},
    {"Position_2", "TutorialMessage", ColliderNeed::Trigger, "the tutorial's spot at the cabinet"},
};

// --- Value names ----------------------------------------------------------------------------------------
inline constexpr std::array<const char*, 9> kRooms = {"None",    "LivingRoom", "MasterBedroom",
                                                      "Kitchen", "Bedroom",    "LockedRoom",
                                                      "Garage",  "Bathroom",   "DryingRoom"};
// The size must equal the number of names. A name too many fails to compile, but one too few
// leaves a null pointer at the end, which In would then turn into a string_view, and that is
// undefined behaviour. Some kinds, such as "Apple" and "RedGem", belong to no class in OwnKinds,
// so KindOf can return them only from an `_ObjectID`.
inline constexpr std::array<const char*, 56> kPoolNames = {"None",
                                                           "Door",
                                                           "Apple",
                                                           "Player",
                                                           "Cabinet",
                                                           "ElectricOven",
                                                           "Fridge",
                                                           "Rubix",
                                                           "Painting",
                                                           "Safe",
                                                           "Key",
                                                           "KeyGarage",
                                                           "Slander",
                                                           "Alarm",
                                                           "Pendulum",
                                                           "Flash",
                                                           "Battery",
                                                           "Computer",
                                                           "Paper",
                                                           "Charger",
                                                           "Laptop",
                                                           "Phone",
                                                           "DogFood",
                                                           "Knife",
                                                           "ChiliPowder",
                                                           "Lighter",
                                                           "ScrewDriver",
                                                           "PaintingKitchen",
                                                           "PaintingPiece",
                                                           "SafeBedRoom",
                                                           "KeyGold",
                                                           "KeySliver",
                                                           "Padlock",
                                                           "MedicineCabinet",
                                                           "SleepingPills",
                                                           "WashingMachine",
                                                           "TVRemote",
                                                           "Medicine",
                                                           "Wine",
                                                           "Cocacola",
                                                           "RedGem",
                                                           "BlueGem",
                                                           "ChestGarret",
                                                           "CrowBar",
                                                           "Window",
                                                           "PaperBox",
                                                           "WoodenBox",
                                                           "CandleSort",
                                                           "Cat",
                                                           "KeyGate",
                                                           "Gate",
                                                           "Switch",
                                                           "PuzzleCabinet",
                                                           "KeyBedRoom",
                                                           "WeddingPicture",
                                                           "DoorRing"};
// Kinds a door, the gate or the bedroom safe can require.
inline constexpr std::array<const char*, 6> kKeyKinds = {"Key",     "KeyGarage", "KeyBedRoom",
                                                         "KeyGold", "KeySliver", "KeyGate"};
inline constexpr std::array<const char*, 5> kSpiceColours = {"Blue", "Green", "Orange", "Red", "Yellow"};

// N is deduced from the table, so one function serves lists of different lengths. It walks the
// list from the front and stops at the first match: "Kitchen" in kRooms is found at the fourth
// entry.
template <size_t N>
bool In(const std::array<const char*, N>& list, std::string_view v) {
  // With a string_view on one side, == compares the characters and not the pointers. The match is
  // exact in length and case, so "kitchen" or "Kitchen2" is no room, and an empty string matches
  // none of the tables here. Each entry must be non-null.
  return std::any_of(list.begin(), list.end(), [&](const char* e) { return v == e; });
}
// "None" is in the table and passes, so a caller that needs an actual room has to rule it out
// separately.
inline bool IsRoom(std::string_view v) {
  return In(kRooms, v);
}
// "None" passes here too, while the empty string KindOf gives for an object without an item class
// does not.
inline bool IsPoolName(std::string_view v) {
  return In(kPoolNames, v);
}
// Takes a kind, not a class name: "KeyGarage" passes and "KeyAndTagObject" does not. Each key kind
// also stands in kPoolNames with the same spelling, so a new one belongs in both tables.
inline bool IsKeyKind(std::string_view v) {
  return In(kKeyKinds, v);
}
// Compares whole type names, so another type that merely ends in "Collider" does not count.
inline bool IsColliderType(std::string_view t) {
  return t == "BoxCollider" || t == "SphereCollider" || t == "CapsuleCollider" || t == "MeshCollider";
}

// --- Kinds of the interactive objects ---------------------------------------------------------------
// The kind each class gives itself when it is created.
inline const std::map<std::string, std::string>& OwnKinds() {
  // Built once, on the first call, and shared by all source files; C++ guarantees that concurrent
  // first calls build it only once. The keys must be unique, because a map silently keeps just one
  // of two equal keys. The values may repeat: DoorObject and DoorCloneObject both give "Door", so
  // a kind cannot be traced back to one class.
  static const std::map<std::string, std::string> kinds = {{"DoorObject", "Door"},
                                                           {"DoorCloneObject", "Door"},
                                                           {"CabinetObject", "Cabinet"},
                                                           {"ElectricOvenObject", "ElectricOven"},
                                                           {"FridgeObject", "Fridge"},
                                                           {"RubixObject", "Rubix"},
                                                           {"PaintingObject", "Painting"},
                                                           {"SafeObject", "Safe"},
                                                           {"KeyAndTagObject", "KeyGarage"},
                                                           {"SlanderObject", "Slander"},
                                                           {"AlarmObject", "Alarm"},
                                                           {"PendulumObject", "Pendulum"},
                                                           {"FlashObject", "Flash"},
                                                           {"BatteryObject", "Battery"},
                                                           {"ComputerObject", "Computer"},
                                                           {"PaperObject", "Paper"},
                                                           {"ChargerObject", "Charger"},
                                                           {"LaptopObject", "Laptop"},
                                                           {"PhoneObject", "Phone"},
                                                           {"DogFoodObject", "DogFood"},
                                                           {"KnifeObject", "Knife"},
                                                           {"ChiliPowderObject", "ChiliPowder"},
                                                           {"LighterObject", "Lighter"},
                                                           {"ScrewDriverObject", "ScrewDriver"},
                                                           {"PaintingKitchenObject", "PaintingKitchen"},
                                                           {"PaintingPieceObject", "PaintingPiece"},
                                                           {"SafeBedRoomObject", "SafeBedRoom"},
                                                           {"PadlockObject", "Padlock"},
                                                           {"MedicineCabinetObject", "MedicineCabinet"},
                                                           {"WashingMachineObject", "WashingMachine"},
                                                           {"TVRemoteObject", "TVRemote"},
                                                           {"MedicineObject", "Medicine"},
                                                           {"WineObject", "Wine"},
                                                           {"ChestGarretObject", "ChestGarret"},
                                                           {"CrowBarObject", "CrowBar"},
                                                           {"WindowObject", "Window"},
                                                           {"PaperBoxObject", "PaperBox"},
                                                           {"WoodenBoxObject", "WoodenBox"},
                                                           {"CandleSortObject", "CandleSort"},
                                                           {"SortKitchenObject", "CandleSort"},
                                                           {"CatObject", "Cat"},
                                                           {"GateObject", "Gate"},
                                                           {"SwitchObject", "Switch"},
                                                           {"PuzzleCabinetHandle", "PuzzleCabinet"},
                                                           {"LockPickObject", "KeyBedRoom"},
                                                           {"RingObject", "DoorRing"}};
  // The map lives until the program ends, so callers may keep the reference or iterators into it.
  return kinds;
}
// Classes whose kind is the designer's `_ObjectID`.
inline bool IsSceneKindClass(std::string_view t) {
  // These classes are left out of OwnKinds on purpose of the lookup: KindOf tries that table
  // first, so a row there would hide the designer's `_ObjectID`.
  return t == "KeyObject" || t == "GemObject" || t == "ViewObject" || t == "NoneObject" ||
         t == "ImplementObject" || t == "InteractObject";
}
inline bool IsItemClass(std::string_view t) {
  // The map is keyed by std::string with the default ordering, which cannot search by string_view,
  // hence the temporary string.
  return OwnKinds().count(std::string(t)) || IsSceneKindClass(t);
}
// Objects that go into the bag when taken.
inline bool IsCarriedClass(std::string_view t) {
  // These are class names, not kinds: "KnifeObject" passes and "Knife" does not. Each is also an
  // item class, either through OwnKinds or, for GemObject, KeyObject and ImplementObject, through
  // IsSceneKindClass. A new carried class needs an entry there as well, or KindOf finds no kind
  // for it.
  static constexpr std::array<const char*, 18> kCarried = {
      "KnifeObject",    "CrowBarObject", "ScrewDriverObject",   "LighterObject",   "ChiliPowderObject",
      "MedicineObject", "ChargerObject", "PaintingPieceObject", "KeyAndTagObject", "LockPickObject",
      "GemObject",      "KeyObject",     "ImplementObject",     "BatteryObject",   "FlashObject",
      "WineObject",     "PaperObject",   "TVRemoteObject"};
  return In(kCarried, t);
}
// Gives the kind of the first component that is an item class; components after it are not looked
// at. With a ViewObject listed before a DoorObject, the result is the ViewObject's `_ObjectID` and
// not "Door".
inline std::string KindOf(const ObjectView& o) {
  for (const auto& c : o.components) {
    if (auto it = OwnKinds().find(c.type); it != OwnKinds().end()) return it->second;
    // A missing `_ObjectID` reads as "None". The explicit std::string makes the fallback, and so
    // the result, a string and not a pointer.
    if (IsSceneKindClass(c.type)) return c.fields.value("_ObjectID", std::string("None"));
  }
  // Empty means that no component is an item class, which differs from "None", the kind of an item
  // whose field is unset. Callers can therefore tell plain scenery from an item without a kind.
  return {};
}

}  // namespace level
