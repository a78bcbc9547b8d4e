// Which game component each object of the house gets, and with which values.
//
// The objects themselves (names, shapes, parts) are built in house_objects.cpp, house_doors.cpp and
// house_people.cpp. Components the game has not registered yet are written to
// assets/templates/house.pending.json instead of the template; once a type is registered, running the
// generator again moves its rows into the template (and reports any field the type does not know).
//
// Added by the builders rather than listed here, because they follow from the shapes: ListenMessage and
// Outline on every clickable part, `_ListenMessages` of their owners, LocalReport and ViewReport on the
// volumes, PointNode on the waypoints, and the lists of the managers (BuildManagers, below). The room
// doors get theirs, and their DoorObject, from the level-preparation tool (prepare_doors.cpp); their
// rows below give that DoorObject its values.

#include <set>

#include "house/builder.h"

namespace house {

namespace {

// One row of the component table. ApplyGameComponents takes the rows in order, finds the object,
// parses the field text and either adds the component or merges the fields into one of the same
// type. An object can have several rows, as "Player" does for its handle, its sounds and its
// camera shake. Two rows of one type on one object would end as a single component, with the later
// row winning where both set a field.
struct Planned {
  // Written without a leading "./", because it goes straight to Find on the root: "Doors/cua10"
  // here, but "./Doors/cua10/Minimap" for a reference inside `fields`. An object that is renamed
  // or moved in a builder has to be renamed here too, and in the references of other rows that
  // pass through it.
  const char* object;  // path under the House root
  // Matched by its exact spelling, both against components the object already has and against
  // ItemTypeSet. An item class missing from that set still gets its component from the row, but is
  // not treated as an item by the code that builds the lists.
  const char* type;
  // Held as text, so a slip in the JSON does not stop the compiler; it comes out when the
  // generator runs, as an error naming the row. "{}" adds a component with no values of its own,
  // or leaves an existing one's values as they were. Of the paths in a row, ApplyGameComponents
  // looks up just `object`, so the references in this text need care when objects move.
  const char* fields;  // JSON object, references relative to the House root
};

// clang-format off
const Planned kGameComponents[] = {
  // --- Doors ------------------------------------------------------------------------------------------
  {"Doors/cua10", "DoorObject", R"({"_require": "Key", "_requireObject": "./Doors/cua10/Rotation/Lock", "_minimapDoor": "./Doors/cua10/Minimap"})"},
  {"Doors/cua1", "DoorObject", R"({"_require": "None", "_minimapDoor": "./Doors/cua1/Minimap"})"},
  {"Doors/cua2", "DoorObject", R"({"_require": "KeyBedRoom", "_requireObject": "./Doors/cua2/Rotation/Lock", "_minimapDoor": "./Doors/cua2/Minimap"})"},
  {"Doors/cua3", "DoorObject", R"({"_require": "None", "_minimapDoor": "./Doors/cua3/Minimap"})"},
  {"Doors/cua4", "DoorObject", R"({"_require": "None", "_minimapDoor": "./Doors/cua4/Minimap"})"},
  {"Doors/cua5", "DoorObject", R"({"_require": "None", "_minimapDoor": "./Doors/cua5/Minimap"})"},
  {"Doors/cua6", "DoorObject", R"({"_require": "None", "_minimapDoor": "./Doors/cua6/Minimap"})"},
  {"Doors/cua7", "DoorObject", R"({"_require": "None", "_minimapDoor": "./Doors/cua7/Minimap"})"},
  {"Doors/cua8", "DoorObject", R"({"_require": "KeyGarage", "_requireObject": "./Doors/cua8/Rotation/Lock", "_minimapDoor": "./Doors/cua8/Minimap"})"},
  {"Doors/cua10", "MissionDoorSupport", "{}"}, {"Doors/cua1", "MissionDoorSupport", "{}"},
  {"Doors/cua2", "MissionDoorSupport", "{}"}, {"Doors/cua3", "MissionDoorSupport", "{}"},
  {"Doors/cua4", "MissionDoorSupport", "{}"}, {"Doors/cua5", "MissionDoorSupport", "{}"},
  {"Doors/cua6", "MissionDoorSupport", "{}"}, {"Doors/cua7", "MissionDoorSupport", "{}"},
  {"Doors/cua8", "MissionDoorSupport", "{}"},
  {"Doors/Front Door", "DoorCloneObject", R"({"_minimapDoor": "./Doors/Front Door/Minimap"})"},
  {"Doors/Study Door", "DoorCloneObject", R"({"_minimapDoor": "./Doors/Study Door/Minimap"})"},

  // --- Tom's bedroom: the tutorial ---------------------------------------------------------------------
  {"Props/Bedroom/Dresser", "CabinetObject", R"({"_Infos": [
      {"_State": "None", "_Type": "Drawer", "_Direction": "Z", "_Cabinet": "./Props/Bedroom/Dresser/Drawer_1/Front_1",
       "_Handle": "./Props/Bedroom/Dresser/Drawer_1", "_Default": 0, "_Target": 2.5},
      {"_State": "None", "_Type": "Drawer", "_Direction": "Z", "_Cabinet": "./Props/Bedroom/Dresser/Drawer_2/Front_2",
       "_Handle": "./Props/Bedroom/Dresser/Drawer_2", "_Default": 0, "_Target": 2.5}]})"},
  {"Props/Bedroom/Dresser/Drawer_1/Bedroom Key", "KeyObject", R"({"_ObjectID": "Key", "firebase_message": "key_bedroom", "isRemove": true})"},
  {"Props/Bedroom/Computer", "ComputerObject", R"({"_requirePassword": "6071"})"},
  {"Props/Bedroom/Birthday Card", "PaperObject", "{}"},
  {"Props/Bedroom/Alarm Clock", "AlarmObject", "{}"},
  {"Props/Bedroom/Rubix Cube", "RubixObject", "{}"},
  {"Volumes/Bedroom/Position_1", "TutorialMessage", "{}"},
  {"Volumes/Bedroom/Position_2", "TutorialMessage", "{}"},

  // --- Bathroom -----------------------------------------------------------------------------------------
  {"Props/Bathroom/Medicine Cabinet", "MedicineCabinetObject", R"({"_rotationLeft": "./Props/Bathroom/Medicine Cabinet/_rotationLeft",
      "_rotationRight": "./Props/Bathroom/Medicine Cabinet/_rotationRight", "_require": "./Props/Bathroom/Padlock"})"},
  {"Props/Bathroom/Padlock", "PadlockObject", R"({"_gears": ["./Props/Bathroom/Padlock/1Gear", "./Props/Bathroom/Padlock/2Gear",
      "./Props/Bathroom/Padlock/3Gear", "./Props/Bathroom/Padlock/4Gear"], "_requirePasswordConvert": "7049",
      "_distanceFromCamera": -0.8})"},  // held 1.2 in front of the eyes: nearer than the cabinet it hangs on
  {"Props/Bathroom/Medicine Cabinet/Lock Pick", "LockPickObject", "{}"},
  {"Props/Bathroom/Medicine Cabinet/Medicine", "MedicineObject", "{}"},
  {"Props/Bathroom/Sleeping Pills", "ViewObject", R"({"_ObjectID": "SleepingPills", "firebase_message": "sleeping_pills",
      "_offsetYFromCamera": 0})"},

  // --- Parents' bedroom ---------------------------------------------------------------------------------
  {"Props/MasterBedroom/Wedding Picture", "ViewObject", R"({"_ObjectID": "WeddingPicture", "firebase_message": "wedding_picture",
      "_offsetYFromCamera": 0})"},  // held in the middle of the view, where it can be read
  {"Props/MasterBedroom/Puzzle Cabinet", "PuzzleCabinetHandle", R"({"_collider": "./Props/MasterBedroom/Puzzle Cabinet",
      "_rotation": "./Props/MasterBedroom/Puzzle Cabinet/Door", "_pieces": [
      "./Props/MasterBedroom/Puzzle Cabinet/Door/xephinh/1.pos", "./Props/MasterBedroom/Puzzle Cabinet/Door/xephinh/2.pos",
      "./Props/MasterBedroom/Puzzle Cabinet/Door/xephinh/3.pos", "./Props/MasterBedroom/Puzzle Cabinet/Door/xephinh/4.pos",
      "./Props/MasterBedroom/Puzzle Cabinet/Door/xephinh/5.pos", "./Props/MasterBedroom/Puzzle Cabinet/Door/xephinh/6.pos",
      "./Props/MasterBedroom/Puzzle Cabinet/Door/xephinh/7.pos", "./Props/MasterBedroom/Puzzle Cabinet/Door/xephinh/8.pos",
      "./Props/MasterBedroom/Puzzle Cabinet/Door/xephinh/9.pos"], "_distanceFromCamera": 6})"},
  {"Props/MasterBedroom/Puzzle Cabinet/Silver Key", "KeyObject", R"({"_ObjectID": "KeySliver", "firebase_message": "key_silver"})"},
  {"Props/MasterBedroom/Bedroom Safe", "SafeBedRoomObject", R"({"_rotation": "./Props/MasterBedroom/Bedroom Safe/Door",
      "_sliverKey": "./Props/MasterBedroom/Bedroom Safe/Door/Silver Key Slot", "_goldKey": "./Props/MasterBedroom/Bedroom Safe/Door/Gold Key Slot"})"},
  {"Props/MasterBedroom/Bedroom Safe/Lighter", "LighterObject", "{}"},

  // --- Living room ---------------------------------------------------------------------------------------
  {"Props/LivingRoom/Wall Safe", "SafeObject", R"({"_password": "4712", "_rotation": "./Props/LivingRoom/Wall Safe/Door",
      "_lockRotation": "./Props/LivingRoom/Wall Safe/Door/Bolt", "_passwordText": "./Props/LivingRoom/Wall Safe/Door/Display Text",
      "_offSet": [0, 180, 0], "_offSetDistance": 1.8, "_offSetHieght": 0})"},
  {"Props/LivingRoom/Wall Safe/Gold Key", "KeyObject", R"({"_ObjectID": "KeyGold", "firebase_message": "key_gold"})"},
  {"Props/LivingRoom/Living Room Painting", "PaintingObject", R"({"_Object": "./Props/LivingRoom/Living Room Painting/Frame"})"},
  {"Props/LivingRoom/Phone", "PhoneObject", R"({"_require": "+1202", "_pizzaAfter": 25, "_textNumberPhone": "./Props/LivingRoom/Phone/Display Text"})"},
  {"Props/LivingRoom/TV", "TVObject", R"({"_remoteObject": "./Props/LivingRoom/TV Remote"})"},
  {"Props/LivingRoom/TV Remote", "TVRemoteObject", "{}"},
  {"Props/LivingRoom/Cola", "NoneObject", R"({"_ObjectID": "Cocacola"})"},

  // --- Kitchen -----------------------------------------------------------------------------------------
  {"Props/Kitchen/Fridge", "FridgeObject", R"({"_DoorInfos": [
      {"_State": "None", "_DoorTarget": "./Props/Kitchen/Fridge/Top Door/Top Door Panel", "_DoorRotation": "./Props/Kitchen/Fridge/Top Door"},
      {"_State": "None", "_DoorTarget": "./Props/Kitchen/Fridge/Bottom Door/Bottom Door Panel", "_DoorRotation": "./Props/Kitchen/Fridge/Bottom Door"}]})"},
  // Used on the cola, the bottle stands where the cola stood on the coffee table (its top at 1.3).
  {"Props/Kitchen/Fridge/Wine", "WineObject", R"({"_placeHeight": 1.85})"},
  {"Props/Kitchen/Oven", "ElectricOvenObject", "{}"},
  {"Props/Kitchen/Kitchen Drawers/Position", "InteractObject", R"({"_ObjectID": "Cabinet", "openSound": "OpenCabinet",
      "closeSound": "CloseCabinet", "_isReverse": true, "_interactType": "Drawer", "_interactDirection": "Z", "_offsetPosition": 2})"},
  {"Props/Kitchen/Kitchen Drawers/Position/Battery", "BatteryObject", "{}"},
  {"Props/Kitchen/Wall Cupboard", "CabinetObject", R"({"_Infos": [
      {"_State": "None", "_Type": "Wings", "_Cabinet": "./Props/Kitchen/Wall Cupboard/Left Wing/Left Panel",
       "_Handle": "./Props/Kitchen/Wall Cupboard/Left Wing", "_Default": 0, "_Target": -100},
      {"_State": "None", "_Type": "Wings", "_Cabinet": "./Props/Kitchen/Wall Cupboard/Right Wing/Right Panel",
       "_Handle": "./Props/Kitchen/Wall Cupboard/Right Wing", "_Default": 0, "_Target": 100}]})"},
  {"Props/Kitchen/Cutting Board/Slander", "InteractObject", R"({"_ObjectID": "Cabinet", "openSound": "OpenCabinet",
      "closeSound": "CloseCabinet", "_interactDirection": "Z"})"},
  {"Props/Kitchen/Kitchen Knife", "KnifeObject", "{}"},
  {"Props/Kitchen/Apple", "ImplementObject", R"({"_ObjectID": "Apple", "_offsetDistance": 2})"},
  {"Props/Kitchen/Spice Rack", "SortKitchenObject", R"({"_awserObjects": ["./Props/Kitchen/Chili Powder"], "bottles": [
      "./Props/Kitchen/Spice Rack/Bottle_1", "./Props/Kitchen/Spice Rack/Bottle_2", "./Props/Kitchen/Spice Rack/Bottle_3",
      "./Props/Kitchen/Spice Rack/Bottle_4", "./Props/Kitchen/Spice Rack/Bottle_5", "./Props/Kitchen/Spice Rack/Bottle_6",
      "./Props/Kitchen/Spice Rack/Bottle_7"], "_collider": "./Props/Kitchen/Spice Rack",
      "_position": "./Props/Kitchen/Spice Rack/Panel", "_distanceFromCamera": 4.5})"},
  {"Props/Kitchen/Chili Powder", "ChiliPowderObject", "{}"},
  {"Props/Kitchen/Kitchen Painting", "PaintingKitchenObject", R"({"_paintingPiece": "./Props/Kitchen/Kitchen Painting/cadre_Cube.001/Missing Piece",
      "_stairObject": "./Props/Hall/Attic Stair", "_panting": "./Props/Kitchen/Kitchen Painting/cadre_Cube.001",
      "_switchObject": "./Props/Kitchen/Kitchen Painting/switcher_button.001"})"},

  // --- Drying room --------------------------------------------------------------------------------------
  {"Props/DryingRoom/WashingMachine", "WashingMachineObject", R"({"_rotationDoor": "./Props/DryingRoom/WashingMachine/Door",
      "_washingDrum": "./Props/DryingRoom/WashingMachine/Drum"})"},
  {"Props/DryingRoom/Paper Box", "PaperBoxObject", R"({"_rotations": ["./Props/DryingRoom/Paper Box/Flap 0",
      "./Props/DryingRoom/Paper Box/Flap 1", "./Props/DryingRoom/Paper Box/Flap 2", "./Props/DryingRoom/Paper Box/Flap 3"]})"},
  {"Props/DryingRoom/Paper Box/Crowbar", "CrowBarObject", "{}"},
  {"Props/DryingRoom/Dog Bowl", "DogFoodObject", "{}"},
  {"Props/DryingRoom/Sliding Shelf", "SlanderObject", R"({"_slander": "./Props/DryingRoom/Sliding Shelf/Slide"})"},
  {"Props/DryingRoom/Linen Cupboard/Rotation", "InteractObject", R"({"_ObjectID": "Cabinet", "openSound": "OpenCabinet",
      "closeSound": "CloseCabinet", "_interactType": "Wings", "_interactDirection": "Y"})"},

  // --- The study (LockedRoom) ---------------------------------------------------------------------------
  {"Props/LockedRoom/Study Window", "WindowObject", R"({"_rotation1": "./Props/LockedRoom/Study Window/Wing1",
      "_rotation2": "./Props/LockedRoom/Study Window/Wing2"})"},
  {"Props/LockedRoom/Pendulum Clock", "PendulumObject", R"({"_angleWithMinute": 6, "_angleWithHour": 0.5,
      "_rotationHour": "./Props/LockedRoom/Pendulum Clock/Hour Hand", "_rotationMinute": "./Props/LockedRoom/Pendulum Clock/Minute Hand",
      "_door": "./Props/LockedRoom/Pendulum Clock/Door Slot/Cover", "_keyObject": "./Props/LockedRoom/Pendulum Clock/Garage Key",
      "_offSet": [0, 180, 0], "_offSetDistance": 3, "_offSetHieght": -6.3})"},
  {"Props/LockedRoom/Pendulum Clock/Garage Key", "KeyAndTagObject", "{}"},
  {"Props/LockedRoom/Laptop", "LaptopObject", R"({"_requirePassword": "1998", "_Power": "./Props/LockedRoom/Laptop/Power",
      "_Screen": "./Props/LockedRoom/Laptop/Screen", "_ScreenOff": "./Props/LockedRoom/Laptop/Screen Off"})"},
  {"Props/LockedRoom/Screwdriver", "ScrewDriverObject", "{}"},

  // --- Garage -----------------------------------------------------------------------------------------
  {"Props/Garage/Wooden Box", "WoodenBoxObject", R"({"_rotation": "./Props/Garage/Wooden Box/Lid", "_barRequires": [
      {"_bar": "./Props/Garage/Wooden Box/Bar A", "_requires": ["./Props/Garage/Wooden Box/Hole 1", "./Props/Garage/Wooden Box/Hole 2"]},
      {"_bar": "./Props/Garage/Wooden Box/Bar B", "_requires": ["./Props/Garage/Wooden Box/Hole 3", "./Props/Garage/Wooden Box/Hole 4"]}],
      "_offSet": [40, 180, 0], "_offSetDistance": 4, "_offSetHieght": -1.5})"},
  {"Props/Garage/Wooden Box/Painting Piece", "PaintingPieceObject", "{}"},
  {"Props/Garage/Charger", "ChargerObject", "{}"},
  {"Props/Garage/Flashlight", "FlashObject", R"({"_MergeId": "None"})"},
  {"Props/Garage/Light Switch", "SwitchObject", R"({"_actives": ["./Props/Garage/Garage Lamps"]})"},

  // --- Garret -----------------------------------------------------------------------------------------
  {"Props/Garret/Candle Holders", "CandleSortObject", R"({"_GemObject": "./Props/Garret/Red Gem", "_CandlePositions": [
      "./Props/Garret/Candle Holders/Holder 1", "./Props/Garret/Candle Holders/Holder 2", "./Props/Garret/Candle Holders/Holder 3"],
      "_lights": ["./Props/Garret/Candle Holders/Holder 1/1/Flame", "./Props/Garret/Candle Holders/Holder 1/2/Flame",
      "./Props/Garret/Candle Holders/Holder 2/3/Flame", "./Props/Garret/Candle Holders/Holder 2/4/Flame",
      "./Props/Garret/Candle Holders/Holder 3/4/Flame", "./Props/Garret/Candle Holders/Holder 3/1/Flame"],
      "_colider": "./Props/Garret/Candle Holders", "_offSet": [-30, 0, 0], "_offSetDistance": 3, "_offSetHieght": -0.5})"},
  {"Props/Garret/Red Gem", "GemObject", R"({"_ObjectID": "RedGem"})"},
  {"Props/Garret/Toy Cat", "CatObject", R"({"_gem": "./Props/Garret/Blue Gem"})"},
  {"Props/Garret/Blue Gem", "GemObject", R"({"_ObjectID": "BlueGem"})"},
  {"Props/Garret/Garret Chest", "ChestGarretObject", R"({"_redGem": "./Props/Garret/Garret Chest/Red Socket Gem",
      "_blueGem": "./Props/Garret/Garret Chest/Blue Socket Gem", "_rotation": "./Props/Garret/Garret Chest/Lid"})"},
  {"Props/Garret/Garret Chest/Gate Key", "KeyObject", R"({"_ObjectID": "KeyGate", "firebase_message": "key_gate"})"},

  // --- Hall, foyer and yard ---------------------------------------------------------------------------
  {"Props/Hall/Door Bell", "RingObject", R"({"lights": ["./Props/Hall/Porch Lamp L", "./Props/Hall/Porch Lamp R"]})"},
  {"Props/Hall/Attic Stair", "StairObject", R"({"_stairTransform": "./Props/Hall/Attic Stair/Ladder", "_stairMove": "./Props/Hall/Attic Stair/Hatch"})"},
  {"Props/Yard/Garden Gate", "GateObject", R"({"_rotationLeft": "./Props/Yard/Garden Gate/RotationLeft",
      "_rotationRight": "./Props/Yard/Garden Gate/RotationRight", "_lock": "./Props/Yard/Garden Gate/Lock", "_targetRotation": 80})"},

  // --- The boy, the parents and the dog ---------------------------------------------------------------
  {"Player", "PlayerHandle", R"({"_TransformModel": "./Player/Model", "_CameraTransform": "./Player/Main Camera",
      "_CameraLook": "./Player/Main Camera", "_audioSource": "./Player", "_animator": "./Player",
      "_playerSoundHandle": "./Player", "_cameraStoop": -0.3, "_cameraErect": 0})"},
  // Index 1 of the voice lines is never played.
  {"Player", "PlayerSoundHandle", R"({"_audioSource": "./Player/Voice", "_clips": ["sounds/voice/Tom_Crouch.ogg", null,
      "sounds/voice/Tom_TaskOpen.ogg", "sounds/voice/Tom_Bedroom.ogg", "sounds/voice/Tom_TaskDone.ogg"],
      "_clipSlap": "sounds/voice/Tom_Caught.ogg"})"},
  {"Player", "CameraShakeOnMove", R"({"character": "./Player", "cameraTransform": "./Player/Main Camera"})"},
  {"Player/Main Camera", "CameraLook", R"({"_Rotation": "./Player", "_CameraShakeOnMove": "./Player"})"},
  {"Center Anchor", "CenterHandle", "{}"},
  {"NPCs/NPC_Mother", "NPCMother", R"({"_viewCenter": "./NPCs/NPC_Mother/Eyes", "_audioSource": "./NPCs/NPC_Mother",
      "animator": "./NPCs/NPC_Mother", "items": ["./Props/DryingRoom/Dog Bowl"], "outlines": ["./NPCs/NPC_Mother/Figure"],
      "_clips": ["sounds/voice/MomVoice0.ogg", "sounds/voice/MomVoice1.ogg", "sounds/voice/MomVoice2.ogg",
      "sounds/voice/MomVoice3.ogg", "sounds/voice/MomVoice4.ogg", "sounds/voice/MomVoice5.ogg", "sounds/voice/MomVoice6.ogg",
      "sounds/voice/MomVoice7.ogg", "sounds/voice/MomVoice8.ogg", "sounds/voice/MomVoice9.ogg"]})"},
  {"NPCs/NPC_Father", "NPCFather", R"({"_viewCenter": "./NPCs/NPC_Father/Eyes", "_audioSource": "./NPCs/NPC_Father",
      "animator": "./NPCs/NPC_Father", "outlines": ["./NPCs/NPC_Father/Figure"],
      "_clips": ["sounds/voice/DadVoice0.ogg", "sounds/voice/DadVoice1.ogg", "sounds/voice/DadVoice2.ogg",
      "sounds/voice/DadVoice3.ogg", "sounds/voice/DadVoice4.ogg", "sounds/voice/DadVoice5.ogg", "sounds/voice/DadVoice6.ogg",
      "sounds/voice/DadVoice7.ogg", "sounds/voice/DadVoice8.ogg", "sounds/voice/DadVoice9.ogg"]})"},
  {"NPCs/NPC_Dog", "NPCDog", R"({"_viewCenter": "./NPCs/NPC_Dog/Eyes", "animator": "./NPCs/NPC_Dog"})"},
};
// clang-format on

const std::set<std::string>& ItemTypeSet() {
  // Built on the first call and kept for the rest of the run. A new item class has to be added
  // here as well as to the table. DoorObject and DoorCloneObject are left out on purpose of the
  // lists: FinishParts accepts them by name and BuildManagers lists doors separately. TVObject and
  // StairObject have rows in the table but are not in this set, so they do not bring their objects
  // into DirectionSystem's item list, and FinishParts does not accept them as the component that
  // holds clickable parts.
  static const std::set<std::string> types = {"AlarmObject",
                                              "BatteryObject",
                                              "CabinetObject",
                                              "CandleSortObject",
                                              "CatObject",
                                              "ChargerObject",
                                              "ChestGarretObject",
                                              "ChiliPowderObject",
                                              "ComputerObject",
                                              "CrowBarObject",
                                              "DogFoodObject",
                                              "ElectricOvenObject",
                                              "FlashObject",
                                              "FridgeObject",
                                              "GateObject",
                                              "GemObject",
                                              "ImplementObject",
                                              "InteractObject",
                                              "KeyAndTagObject",
                                              "KeyObject",
                                              "KnifeObject",
                                              "LaptopObject",
                                              "LighterObject",
                                              "LockPickObject",
                                              "MedicineCabinetObject",
                                              "MedicineObject",
                                              "NoneObject",
                                              "PadlockObject",
                                              "PaintingKitchenObject",
                                              "PaintingObject",
                                              "PaintingPieceObject",
                                              "PaperBoxObject",
                                              "PaperObject",
                                              "PendulumObject",
                                              "PhoneObject",
                                              "PuzzleCabinetHandle",
                                              "RingObject",
                                              "RubixObject",
                                              "SafeBedRoomObject",
                                              "SafeObject",
                                              "ScrewDriverObject",
                                              "SlanderObject",
                                              "SortKitchenObject",
                                              "SwitchObject",
                                              "TVRemoteObject",
                                              "ViewObject",
                                              "WashingMachineObject",
                                              "WindowObject",
                                              "WineObject",
                                              "WoodenBoxObject"};
  return types;
}

}  // namespace

// An exact, case-sensitive lookup; an unknown or empty name gives false. Three places depend on
// the answer: FinishParts picks the component that receives `_ListenMessages`, ApplyUsedOn picks
// the one that receives `_requireOf`, and BuildManagers decides what goes into `_allOfObjects`.
// Changing the set therefore changes all three results together.
bool IsItemType(const std::string& type) {
  return ItemTypeSet().count(type) > 0;
}

namespace {

// What each carried item of the escape chain is used on (docs/house.md): a tap on it in the item bar
// points the target marker there.
const std::pair<const char*, const char*> kUsedOn[] = {
    {"Props/Bedroom/Dresser/Drawer_1/Bedroom Key", "./Doors/cua10"},
    {"Props/Bathroom/Medicine Cabinet/Lock Pick", "./Doors/cua2"},
    {"Props/Bathroom/Medicine Cabinet/Medicine", "./Props/DryingRoom/Dog Bowl"},
    {"Props/Kitchen/Kitchen Knife", "./Props/DryingRoom/Paper Box"},
    {"Props/Kitchen/Chili Powder", "./Props/DryingRoom/WashingMachine"},
    {"Props/DryingRoom/Paper Box/Crowbar", "./Props/LockedRoom/Study Window"},
    {"Props/LockedRoom/Screwdriver", "./Props/Garage/Wooden Box"},
    {"Props/LockedRoom/Pendulum Clock/Garage Key", "./Doors/cua8"},
    {"Props/Garage/Charger", "./Props/LockedRoom/Laptop"},
    {"Props/Garage/Wooden Box/Painting Piece", "./Props/Kitchen/Kitchen Painting"},
    {"Props/LivingRoom/Wall Safe/Gold Key", "./Props/MasterBedroom/Bedroom Safe"},
    {"Props/MasterBedroom/Puzzle Cabinet/Silver Key", "./Props/MasterBedroom/Bedroom Safe"},
    {"Props/MasterBedroom/Bedroom Safe/Lighter", "./Props/Garret/Candle Holders"},
    {"Props/Kitchen/Kitchen Drawers/Position/Battery", "./Props/Garret/Toy Cat"},
    {"Props/Garret/Red Gem", "./Props/Garret/Garret Chest"},
    {"Props/Garret/Blue Gem", "./Props/Garret/Garret Chest"},
    {"Props/Garret/Garret Chest/Gate Key", "./Props/Yard/Garden Gate"},
};

// Writes the target of each pair in kUsedOn into the item's component as `_requireOf`. It runs
// after the component table has been applied, because it searches for the item components those
// rows add; run earlier, it would report items whose component was still to come. A pair that
// fails either check is reported and skipped, and the remaining pairs are still handled.
void ApplyUsedOn(Builder& b) {
  // Several items may share a target, as the gold and silver keys both lead to the bedroom safe
  // and the two gems to the garret chest. The reverse does not work: a second pair for the same
  // item would overwrite the target written by the first.
  for (const auto& [item, target] : kUsedOn) {
    Node* n = b.root().Find(item);
    Component* carried = nullptr;
    // A path that finds no object leaves `carried` null, so it gets the same report as an object
    // that has no item component. The loop runs to the end, so with several item components on one
    // object the last one is taken, whereas FinishParts stops at the first. With a single item
    // component the two agree.
    if (n)
      for (auto& c : n->components)
        if (IsItemType(c.type)) carried = &c;
    // Also reached when the object and its component exist but the component's type is not in
    // ItemTypeSet, so for a path that looks right the set is the next place to look.
    if (!carried) {
      b.errors.push_back(std::string("used-on table: no carried item at '") + item + "'");
      continue;
    }
    // Find works from the root and takes a path without the "./" that references carry, so the
    // first two characters are dropped: "./Doors/cua10" is looked up as "Doors/cua10". Each target
    // in the table must keep that prefix, or the cut would remove the start of the real name and
    // the lookup would miss.
    if (!b.root().Find(std::string(target).substr(2))) {
      b.errors.push_back(std::string("used-on table: ") + item + " is used on '" + target +
                         "', which is not there");
      continue;
    }
    // The target is stored whole, with its "./", in the form the other references have; the
    // shortened path served the check alone. A `_requireOf` value set by the item's table row
    // would be replaced here.
    carried->fields["_requireOf"] = target;
  }
}

}  // namespace

// Applies the component table, then the used-on pairs, then checks the doors' locks. The doors,
// props, volumes and people named in the rows must be in the tree already. BuildManagers and
// FinishParts come later, because both search for item components that are added here. Problems
// are collected in `errors` and the work goes on, so one run can report several bad rows.
void ApplyGameComponents(Builder& b) {
  for (const Planned& p : kGameComponents) {
    // Looked up afresh for each row, so several rows for one object do not have to stand next to
    // each other: the DoorObject and MissionDoorSupport rows of "Doors/cua10" are apart.
    Node* n = b.root().Find(p.object);
    if (!n) {
      // The type is part of the message because an object can have more than one row; with a wrong
      // path for "Player", each of its rows would be reported under its own type.
      b.errors.push_back(std::string("component table: no object '") + p.object + "' for " + p.type);
      continue;
    }
    // Declared outside the try block because the parsed value is still needed after it, for the
    // merge or for the new component.
    Json fields;
    try {
      // Malformed text throws, and the catch below turns that into a report with the object, the
      // type and the parser's own message. The row is then skipped before the object is touched,
      // so a component that was there already keeps its old values.
      fields = Json::parse(p.fields);
    } catch (const Json::parse_error& e) {
      b.errors.push_back(std::string("component table: ") + p.object + " " + p.type + ": " + e.what());
      continue;
    }
    // A component the object has already (each room door has the DoorObject the door preparation gave
    // it) takes the table's values; the table's fields come first, as they read here.
    if (Component* existing = n->Get(p.type)) {
      // Copies across just the keys the row does not set, so the table wins where both have a
      // value. For "Doors/cua1" the row's `_require` and `_minimapDoor` stay, and whatever else
      // the door preparation stored is added behind them. The merge goes one level deep: a list or
      // object under a key the row sets is taken whole from the row, not combined with the old
      // one.
      for (const auto& [key, value] : existing->fields.items())
        if (!fields.contains(key)) fields[key] = value;
      // Replaced after the loop has finished reading the old fields. The component itself stays in
      // place on the object with a new set of values, so the door does not end up with a second
      // DoorObject.
      existing->fields = std::move(fields);
      continue;
    }
    // Reached when the object has no component of this type yet, which makes the row the source of
    // all the values it starts with.
    n->Add(p.type, std::move(fields));
  }
  ApplyUsedOn(b);
  // A door drawn with a lock must need a key, and one that needs a key must show its lock.
  for (const auto& d : b.doors->children()) {
    // Children of the Doors group without a DoorObject are passed over. The table gives "Front
    // Door" and "Study Door" a DoorCloneObject, whose row names no key, so there is nothing to
    // compare for them.
    Component* door = d->Get("DoorObject");
    if (!door) continue;
    // A DoorObject with no `_require` field counts as "None", that is, as a door that needs no
    // key. "Doors/cua8" with "KeyGarage" gives true; "Doors/cua3" with "None" gives false.
    const bool needs_key = door->fields.value("_require", "None") != "None";
    // Compares two yes-or-no answers and reports when they differ, in either direction. cua2
    // requires "KeyBedRoom", so it must have a "Rotation/Lock" child, which its `_requireObject`
    // also refers to; cua3 requires nothing, so a lock on it would be reported. Which key is
    // required plays no part, and the door is left as it is.
    if (needs_key != (d->Find("Rotation/Lock") != nullptr))
      b.errors.push_back(d->Path() + ": its lock visual and its required key disagree");
  }
}

// --- The level's managers and the mission groups -------------------------------------------------------

namespace {

// One mission of a group, written out by BuildManagers as an object with MissionID, MissionTarget
// and MissionParams. Missions() fills it by position, so the order of these members must match the
// order of the values in the braces there; swapping the two strings would still compile and would
// exchange the text and the target.
struct MissionDef {
  // The sentence is written out as the MissionID, so rewording it changes the mission's ID as
  // well.
  const char* line;
  // The word the reporting object uses, spelled as it spells it. For keys and gems it is the
  // `_ObjectID` of their table row: "KeySliver" has that spelling both there and here, and
  // correcting it in one place alone would break the match.
  const char* target;
  // Written out in the order given here. A claimed item has the single word "claim"; a door has
  // three entries, with its object name first, as in "cua10", "None", "Using". Renaming a door in
  // the Doors group means changing that first entry too.
  std::vector<const char*> params;
};
// A named run of missions, also filled by position. The order of the groups, and of the missions
// in each, is carried unchanged into the MissionSystem data.
struct GroupDef {
  // Written out under the key MissionID, the same key that holds a mission's sentence one level
  // down.
  const char* name;
  std::vector<MissionDef> missions;
};

// The groups follow the escape chain (docs/house.md). Every mission is an act some object reports:
// a claimed item (kind, "claim"), a door opened with its key (name, "None", "Using"), and the window,
// the laptop, the stair switch and the gate with their own words.
const std::vector<GroupDef>& Missions() {
  // Built once, on the first call. Some targets are the word a door asks for, not the item's name:
  // taking the lock pick is reported as "KeyBedRoom", which is what cua2 requires, and the garage
  // key as "KeyGarage", which is what cua8 requires. The three door missions name cua10, cua2 and
  // cua8, the doors whose table rows require a key, so a change to a door's key has to be followed
  // through here.
  static const std::vector<GroupDef> groups = {
      {"Tutorial",
       {{"Find the key in the dresser", "Key", {"claim"}},
        {"Open your bedroom door", "Door", {"cua10", "None", "Using"}}}},
      {"Bathroom",
       {{"Open the medicine cabinet and take the lock pick", "KeyBedRoom", {"claim"}},
        {"Take the medicine", "Medicine", {"claim"}}}},
      {"Parents' bedroom", {{"Pick the lock of your parents' bedroom", "Door", {"cua2", "None", "Using"}}}},
      {"Kitchen", {{"Take the knife from the kitchen", "Knife", {"claim"}}}},
      {"Drying room",
       {{"Cut open the paper box and take the crowbar", "CrowBar", {"claim"}},
        {"Mix the medicine into the dog's food", "DogFood", {"import medicine"}}}},
      {"The locked room",
       {{"Force the study window open", "Window", {"open windows"}},
        {"Take the screwdriver", "ScrewDriver", {"claim"}},
        {"Set the clock to half past seven and take the garage key", "KeyGarage", {"claim"}}}},
      {"Garage",
       {{"Open the garage", "Door", {"cua8", "None", "Using"}},
        {"Take the laptop charger", "Charger", {"claim"}},
        {"Unscrew the wooden box and take the painting piece", "PaintingPiece", {"claim"}}}},
      {"Father's laptop", {{"Charge and unlock father's laptop", "Laptop", {"open laptop"}}}},
      {"Two keys",
       {{"Open the safe behind the living-room painting", "KeyGold", {"claim"}},
        {"Solve the puzzle cabinet", "KeySliver", {"claim"}}}},
      {"Bedroom safe", {{"Open your parents' safe and take the lighter", "Lighter", {"claim"}}}},
      {"Attic",
       {{"Finish the kitchen painting and let the attic stair down", "PaintingKitchen", {"open stair"}}}},
      {"Garret",
       {{"Light the candles", "RedGem", {"claim"}},
        {"Wake up the toy cat", "BlueGem", {"claim"}},
        {"Open the chest", "KeyGate", {"claim"}}}},
      {"Escape", {{"Unlock the garden gate and run", "Gate", {"open gate"}}}},
  };
  return groups;
}

}  // namespace

// Gathers references from the finished tree into the managers' fields. It has to run after
// ApplyGameComponents, since the item list is found by component type, and after BuildWaypoints,
// since the Builder's constructor leaves `waypoints` null and it is dereferenced below. Objects
// added to these groups later would be absent from the lists.
void BuildManagers(Builder& b) {
  Node& m = *b.managers;
  // Rooms: the object the visibility pass hides, and the doors it can be seen through. The study has
  // none (its hall door never opens): it shows while the boy stands at its window.
  const std::pair<const char*, std::vector<const char*>> rooms[] = {{"LivingRoom", {"cua3", "cua4"}},
                                                                    {"MasterBedroom", {"cua2"}},
                                                                    {"Kitchen", {"cua5", "cua4"}},
                                                                    {"Bedroom", {"cua10"}},
                                                                    {"LockedRoom", {}},
                                                                    {"Garage", {"cua8"}},
                                                                    {"Bathroom", {"cua1"}},
                                                                    {"DryingRoom", {"cua6", "cua7"}}};
  Json infos = Json::array();
  // The room name does two jobs: it is the `_Room` value and the last part of the object path, so
  // "Kitchen" also gives "./Rooms/Kitchen". A door between two listed rooms appears under both, as
  // cua4 does for the living room and the kitchen.
  for (const auto& [room, doors] : rooms) {
    // Started as an array and not as a plain Json, so that the study, which has no doors, gets an
    // empty list instead of null.
    Json d = Json::array();
    // The short names are children of the Doors group: "cua5" becomes "./Doors/cua5". The path is
    // put together without a lookup, so a renamed door has to be changed in the list above by
    // hand.
    for (const char* door : doors) d.push_back(std::string("./Doors/") + door);
    infos.push_back(
        Json{{"_Room", room}, {"_RoomObject", std::string("./Rooms/") + room}, {"_DoorObjects", d}});
  }
  // `_Events` is a list even with its single entry, so another event is added as a further path
  // inside the same Json::array.
  m.Add("EnviromentSystem",
        Json{{"_RoomInfo", infos}, {"_Events", Json::array({"./Props/Hall/Ball Shoot"})}});
  m.Add("LocationManager", Json{{"FatherWay", "./FatherWay"}, {"MotherWay", "./MotherWay"}});

  Json objects = Json::array(), doors = Json::array();
  // A std::function, because the lambda calls itself by name and a plain auto variable cannot be
  // used inside its own initializer. It captures by reference, which is what lets it see itself
  // and append to `objects`. A node is handled before its children, so the list follows the tree
  // from the top down.
  std::function<void(const Node&)> collect = [&](const Node& n) {
    for (const auto& c : n.components)
      if (IsItemType(c.type)) {
        // Adds the node once, however many item components it has; the break below ends the scan
        // at the first match. What is stored is the object's reference, with no mention of which
        // component matched.
        objects.push_back(n.Ref());
        break;
      }
    // Goes on below a node that is itself an item, because items lie inside other items: the
    // fridge is listed and then the wine in it, the puzzle cabinet and then its silver key.
    for (const auto& child : n.children()) collect(*child);
  };
  // The search covers the Props group alone, where the table's item rows all have their objects.
  // An item component placed under another group would not reach DirectionSystem.
  collect(*b.props);
  // Takes the direct children of Doors without looking at their components, so "Front Door" and
  // "Study Door" are listed beside the doors that have a DoorObject. A helper object placed
  // straight under this group would be listed as a door too.
  for (const auto& d : b.doors->children()) doors.push_back(d->Ref());
  m.Add("DirectionSystem", Json{{"_allOfObjects", objects}, {"_allOfDoors", doors}});

  Json points = Json::array();
  // Each direct child of the waypoint group counts as a point, in the order in which the group
  // holds them, so that group should hold nothing else at its top level.
  for (const auto& w : b.waypoints->children()) points.push_back(w->Ref());
  m.Add("GraphManager", Json{{"points", points}, {"connectionDistance", 5}});
  // The reference names the object that carries the GraphManager, which is the same Managers
  // object this component is added to; moving the GraphManager elsewhere means changing this path.
  m.Add("AStarPathfinder", Json{{"graphManager", "./Managers"}});

  Json groups = Json::array();
  // Turns the nested C++ lists into nested JSON of the same shape: a group holds missions and a
  // mission holds its parameters, each level in an array started empty and filled in order.
  for (const GroupDef& g : Missions()) {
    Json missions = Json::array();
    for (const MissionDef& d : g.missions) {
      Json params = Json::array();
      for (const char* p : d.params) params.push_back(p);
      // The second tutorial mission comes out with MissionID "Open your bedroom door",
      // MissionTarget "Door" and MissionParams "cua10", "None", "Using".
      missions.push_back(Json{{"MissionID", d.line}, {"MissionTarget", d.target}, {"MissionParams", params}});
    }
    // Added after the inner loop has filled `missions`, because the list is copied into the group
    // here. The "Tutorial" group carries two missions, "Kitchen" one.
    groups.push_back(Json{{"MissionID", g.name}, {"Missions", missions}});
  }
  // Goes on an object of its own right under the root, not on Managers with the other systems, so
  // a reference to it has to start at "./Missions".
  b.root().Child("Missions").Add("MissionSystem", Json{{"missionDatas", groups}});
}

}  // namespace house
