/*
 * Checks a loaded level against the rules the game depends on and collects every breach as a path
 * and a message in a Report. ValidateScene loads a scene into a LevelView, merges the pending
 * templates into it and hands it to CheckScene, which runs the checks in turn. The checks share
 * one Checker, which carries the view, the report and a lazily built list of solids that block
 * movement. A breach is recorded and the checking goes on; a check returns early only when the
 * object it is built around is missing or duplicated. Some rules apply to any scene, the rest only
 * to the house.
 */
#include "validate-level/level_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <queue>
#include <set>

#include <glm/matrix.hpp>
#include <glm/vector_relational.hpp>

#include "app/game_registry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "validate-level/game_names.h"

namespace level {

namespace {

// A value that is missing or not a string becomes an empty string, so callers can compare names
// without testing the JSON kind first.
std::string Str(const Json& j) {
  return j.is_string() ? j.get<std::string>() : std::string();
}

// The contains test has to come first: operator[] on a const JSON object must not be given a key
// that is absent.
std::string Field(const ComponentView& c, const char* name) {
  return c.fields.contains(name) ? Str(c.fields[name]) : std::string();
}

// Carries what the checks share while one scene is validated. Its view and report are references,
// so both must outlive it, and problems already written stay in the report if a check throws
// halfway.
class Checker {
 public:
  Checker(const LevelView& v, Report& r) : view(v), report(r) {}

  // A null object is allowed and files the problem under "(scene)".
  void Fail(const ObjectView* o, const std::string& message) {
    report.problems.push_back({o ? o->path : "(scene)", message});
  }
  void Fail(const std::string& where, const std::string& message) {
    report.problems.push_back({where, message});
  }

  // A reference field that must point at an object carrying `type` (when given).
  const ObjectView* Need(const ObjectView& o, const ComponentView& c, const char* field,
                         const char* type = nullptr) {
    // The target is returned even when it lacks the wanted type, so a non-null result proves only
    // that the reference resolves. Callers test for null before going on and need not report the
    // failure again.
    const ObjectView* t = view.Ref(c, field);
    if (!t)
      Fail(&o, c.type + "." + field + " is not set to an object of the level");
    else if (type && !t->Has(type))
      Fail(&o, c.type + "." + field + " points at " + t->path + ", which has no " + type);
    return t;
  }
  // Without an argument a collider of either sort will do; true asks for a trigger and false for a
  // solid one. A missing isTrigger counts as solid. Only the object's own components are looked
  // at, so a collider on a child does not help.
  bool HasCollider(const ObjectView& o, std::optional<bool> trigger = std::nullopt) const {
    for (const auto& c : o.components)
      if (IsColliderType(c.type) && (!trigger || c.fields.value("isTrigger", false) == *trigger)) return true;
    return false;
  }

  const LevelView& view;
  Report& report;
  // What stops a walk ([0]) and a parent's route ([1]), with each solid's box in the world: the waypoint
  // and route checks test thousands of segments, and finding out anew for each which solids block was
  // most of a check's time.
  struct Blocker {
    // Points at an element of the view's list of solids, so that list must not change while the
    // Checker is in use.
    const Solid* solid;
    Vec3 min, max;
  };
  // Indexed directly by the npc_route flag: false picks the walk's list, true the parents' list.
  std::vector<Blocker> blockers[2];
  // Kept apart from the lists because a level may have no blockers at all; testing for empty lists
  // would then search the solids again for each segment.
  bool have_blockers = false;
};

// --- Objects the game finds by name ------------------------------------------------------------------

void CheckNames(Checker& k) {
  // A wrong count gives one problem, and whatever players were found still go through the
  // component tests below.
  const auto players = k.view.Named(kPlayerName);
  if (players.size() != 1)
    k.Fail(std::string(kPlayerName),
           "there must be exactly one object named Player, found " + std::to_string(players.size()));
  for (const ObjectView* p : players) {
    if (!p->Has("PlayerHandle")) k.Fail(p, "has no PlayerHandle");
    for (const char* t : {"Rigidbody", "CapsuleCollider", "BoxCollider"})
      if (!p->Has(t)) k.Fail(p, std::string("the boy's body needs a ") + t);
  }
  // Each object bearing the name is tested, not just the first, so a stray duplicate without the
  // right parts is reported too. A null component in the table means that no component is
  // demanded.
  for (const NamedObject& n : kNamedObjects) {
    const auto found = k.view.Named(n.name);
    if (found.empty()) {
      k.Fail(std::string(n.name), std::string("no object is named \"") + n.name + "\" (" + n.why + ")");
      continue;
    }
    for (const ObjectView* o : found) {
      if (n.component && !o->Has(n.component))
        k.Fail(o, std::string("needs a ") + n.component + " (" + n.why + ")");
      if (n.collider == ColliderNeed::Trigger && !k.HasCollider(*o, true))
        k.Fail(o, std::string("needs a trigger collider (") + n.why + ")");
      if (n.collider == ColliderNeed::Solid && !k.HasCollider(*o, false))
        k.Fail(o, std::string("needs a solid collider (") + n.why + ")");
    }
  }
  // NPCs: room volumes ignore colliders whose object name begins with "NPC".
  for (const char* type : {"NPCMother", "NPCFather", "NPCDog"})
    for (const ObjectView* o : k.view.With(type))
      if (o->name.rfind(kNpcPrefix, 0) != 0)
        k.Fail(o, std::string(type) + " on an object whose name does not begin with \"NPC\"");
  if (k.view.With("NPCDog").empty()) k.Fail(std::string("NPCDog"), "the house has no dog (NPCDog)");
  // The game manager knows the boy and the people the mode hides or shows.
  for (const ObjectView* gm : k.view.With("GameManager")) {
    // Dereferenced without a test, which relies on With giving only objects that carry the
    // component. The other checks use the same pairing of With and Get.
    const ComponentView& c = *gm->Get("GameManager");
    const ObjectView* player = k.view.Ref(c, "_PlayerTransform");
    if (!player || player->name != kPlayerName) k.Fail(gm, "GameManager._PlayerTransform must be the Player");
    // An entry that resolves to nothing comes back as null and is reported like a wrong object, so
    // the null test must stay ahead of the name test.
    for (const ObjectView* n : k.view.Refs(c, "_npcs"))
      if (!n || n->name.rfind(kNpcPrefix, 0) != 0)
        k.Fail(gm, "GameManager._npcs holds an object that is not an NPC");
  }
  for (const ObjectView* o : k.view.With("CenterHandle"))
    for (const char* child : {"WEAPON", "SPRAY"})
      if (!o->Child(child)) k.Fail(o, std::string("the centre anchor needs a child named \"") + child + "\"");
}

// --- Volumes ------------------------------------------------------------------------------------------

void CheckVolumes(Checker& k) {
  for (const auto& o : k.view.objects()) {
    // rfind with position 0 can match only at the start, so this asks whether the name begins with
    // the prefix. The same idiom is used for doors, NPCs and screw holes.
    const bool room_volume = o->name.rfind(kRoomVolumePrefix, 0) == 0;
    const ComponentView* local = o->Get("LocalReport");
    if (room_volume && !local) k.Fail(o.get(), "a room volume (\"phong...\") without LocalReport");
    if (local && !room_volume)
      k.Fail(o.get(), "LocalReport on an object whose name does not begin with \"phong\"");
    // Both kinds of volume need a valid RoomId and a trigger collider; an object carrying both
    // components is tested for each.
    for (const char* type : {"LocalReport", "ViewReport"}) {
      const ComponentView* c = o->Get(type);
      if (!c) continue;
      const std::string room = Field(*c, "RoomId");
      if (!IsRoom(room)) k.Fail(o.get(), std::string(type) + ".RoomId '" + room + "' is not a room");
      // "None" gets a test of its own for view volumes, so a room volume may still carry it as
      // long as IsRoom accepts it.
      if (std::string(type) == "ViewReport" && room == "None")
        k.Fail(o.get(), "a view volume must name a room");
      if (!k.HasCollider(*o, true)) k.Fail(o.get(), std::string(type) + " needs a trigger collider");
    }
  }
  // Two room volumes of different rooms must not overlap: the boy's room would flicker between them.
  std::vector<const Solid*> volumes;
  // One entry per collider, not per object: a room volume made of several trigger boxes appears
  // several times, which is why pairs from the same object are skipped below.
  for (const Solid& s : k.view.solids())
    if (s.active && s.trigger && s.object->Has("LocalReport")) volumes.push_back(&s);
  for (size_t i = 0; i < volumes.size(); ++i)
    for (size_t j = i + 1; j < volumes.size(); ++j) {
      const auto* a = volumes[i];
      const auto* b = volumes[j];
      if (a->object == b->object) continue;
      // Volumes of the same room may overlap freely, so one room can be covered by several boxes.
      if (Field(*a->object->Get("LocalReport"), "RoomId") == Field(*b->object->Get("LocalReport"), "RoomId"))
        continue;
      // Overlap test on the world bounds of the two boxes (room volumes are not turned).
      const Vec3 amin = a->object->Point(a->min), amax = a->object->Point(a->max);
      const Vec3 bmin = b->object->Point(b->min), bmax = b->object->Point(b->max);
      // Boxes overlap only if they share more than 0.01 on all three axes; a single axis without
      // that clears the pair. With one box ending at x = 4.0 and the next starting at 3.995, the
      // shared 0.005 counts as touching; a start at 3.9 shares 0.1 and counts as overlap on that
      // axis.
      bool overlap = true;
      for (int d = 0; d < 3; ++d)
        if (std::min(amax[d], bmax[d]) - std::max(amin[d], bmin[d]) <= 0.01f) overlap = false;
      if (overlap) k.Fail(a->object, "overlaps the room volume " + b->object->path + " of another room");
    }
}

// --- Doors and the other objects whose parts the game finds by name ---------------------------------

void CheckDoors(Checker& k) {
  // The name prefix and the DoorObject component must come together, so each is reported without
  // the other. The remaining tests apply to whatever carries DoorObject, even under a wrong name.
  for (const auto& o : k.view.objects()) {
    const bool cua = o->name.rfind(kDoorPrefix, 0) == 0;
    const ComponentView* door = o->Get("DoorObject");
    if (cua && !door)
      k.Fail(o.get(), "a door volume (\"cua...\") without DoorObject: NPCs walking in cannot open it");
    if (!door) continue;
    if (!cua)
      k.Fail(o.get(), "DoorObject on an object whose name does not begin with \"cua\": NPCs cannot open it");
    if (!k.HasCollider(*o, true))
      k.Fail(o.get(), "a door needs a trigger volume for the NPCs and the auto-walk");
    // The leaf is found by position, as the hinge's first child. Putting another object ahead of
    // it under "Rotation" makes that object the one tested as the leaf.
    const ObjectView* hinge = o->Child(kHingeName);
    if (!hinge || hinge->children.empty()) {
      k.Fail(o.get(), "a door needs a child \"Rotation\" (the hinge) with the leaf as its first child");
    } else {
      const ObjectView* leaf = hinge->children.front();
      if (!k.HasCollider(*leaf)) k.Fail(leaf, "the door leaf needs a collider");
      if (!leaf->Has("ListenMessage")) k.Fail(leaf, "the door leaf needs a ListenMessage to be clicked");
      if (leaf->layer != kStaticObjectLayer || leaf->tag != kStaticObjectTag)
        k.Fail(leaf,
               "the door leaf belongs on the \"Static Object\" layer (8) with the tag \"Static Object\"");
    }
    // An empty value or "None" passes without a key test; anything else must be a kind that
    // IsKeyKind knows.
    const std::string key = Field(*door, "_require");
    if (!key.empty() && key != "None" && !IsKeyKind(key))
      k.Fail(o.get(), "DoorObject._require '" + key + "' is not a key");
  }
}

// Starts with rules for any clickable or item object, then takes the puzzle and furniture classes
// one at a time. Those blocks are independent of each other, and a class that is absent from the
// level simply yields nothing to test.
void CheckParts(Checker& k) {
  for (const auto& o : k.view.objects()) {
    if (o->Has("ListenMessage") && !k.HasCollider(*o))
      k.Fail(o.get(), "a clickable part (ListenMessage) needs a collider");
    for (const auto& c : o->components) {
      if (!IsItemClass(c.type)) continue;
      // The list is optional here; only its entries are judged. Classes that need particular parts
      // ask for them by name further down.
      if (c.fields.contains("_ListenMessages"))
        for (const ObjectView* p : k.view.Refs(c, "_ListenMessages"))
          if (!p || !p->Has("ListenMessage"))
            k.Fail(o.get(), c.type + "._ListenMessages holds an object without ListenMessage");
      // The kind is read from the object, not from this component, so several item components on
      // one object are all tested against the same kind.
      const std::string kind = KindOf(*o);
      // An empty kind passes this test on purpose of the split: the next one rejects it, but just
      // for the classes that take their kind from the scene.
      if (!kind.empty() && !IsPoolName(kind))
        k.Fail(o.get(), c.type + "._ObjectID '" + kind + "' is not a kind");
      if (IsSceneKindClass(c.type) && (kind.empty() || kind == "None"))
        k.Fail(o.get(), c.type + " takes its kind from _ObjectID, which is not set");
      if (c.type == "KeyObject" && !IsKeyKind(kind))
        k.Fail(o.get(), "a KeyObject of kind '" + kind + "', which no lock takes");
      if (c.type == "GemObject" && kind != "RedGem" && kind != "BlueGem")
        k.Fail(o.get(), "a gem must be RedGem or BlueGem");
    }
  }
  // Looks for an exact name among the object's clickable parts and passes over entries that do not
  // resolve. Names such as "switcher_button.001" must therefore match to the last character.
  auto part_named = [&](const ComponentView& c, const std::string& name) {
    for (const ObjectView* p : k.view.Refs(c, "_ListenMessages"))
      if (p && p->name == name) return true;
    return false;
  };
  for (const ObjectView* o : k.view.With("MedicineCabinetObject")) {
    const ComponentView& c = *o->Get("MedicineCabinetObject");
    for (const char* part : {"_rotationLeft", "_rotationRight"})
      if (!part_named(c, part))
        k.Fail(o, std::string("the medicine cabinet needs a clickable part named ") + part);
    k.Need(*o, c, "_require", "PadlockObject");
  }
  for (const ObjectView* o : k.view.With("GateObject")) {
    const ComponentView& c = *o->Get("GateObject");
    for (const char* part : {"RotationLeft", "RotationRight"})
      if (!part_named(c, part)) k.Fail(o, std::string("the gate needs a clickable wing named ") + part);
  }
  for (const ObjectView* o : k.view.With("PaintingKitchenObject")) {
    const ComponentView& c = *o->Get("PaintingKitchenObject");
    for (const char* part : {"cadre_Cube.001", "switcher_button.001"})
      if (!part_named(c, part))
        k.Fail(o, std::string("the kitchen painting needs a clickable part named ") + part);
    k.Need(*o, c, "_stairObject", "StairObject");
  }
  for (const ObjectView* o : k.view.With("StairObject")) {
    const ComponentView& c = *o->Get("StairObject");
    // No type is asked for, so any object of the level satisfies the reference; what it has to
    // contain is tested next.
    const ObjectView* ladder = k.Need(*o, c, "_stairTransform");
    // The whole level is searched, because the "Stair" object may sit at any depth below the
    // ladder. It is recognised by name and place.
    bool trigger = false;
    if (ladder)
      for (const auto& other : k.view.objects())
        if (other->name == kStairName && other->IsUnder(*ladder)) trigger = true;
    if (ladder && !trigger)
      k.Fail(o, "the attic stair's _stairTransform holds no \"Stair\" trigger to climb");
  }
  for (const ObjectView* o : k.view.With("PuzzleCabinetHandle")) {
    const ComponentView& c = *o->Get("PuzzleCabinetHandle");
    const ObjectView* door = k.Need(*o, c, "_rotation");
    if (door && !door->Child("xephinh"))
      k.Fail(door, "the puzzle cabinet's door needs a child \"xephinh\" with the tiles");
    int solved = 0, tiles = 0;
    for (const ObjectView* pos : k.view.Refs(c, "_pieces")) {
      // The length test both demands at least one character before ".pos" and keeps the substr
      // start from wrapping below zero. "1.pos" has five characters and passes; ".pos" has four
      // and is refused.
      if (!pos || pos->name.size() < 5 || pos->name.substr(pos->name.size() - 4) != ".pos") {
        k.Fail(o, "every _pieces entry must be a position named \"<number>.pos\"");
        continue;
      }
      for (const ObjectView* tile : pos->children) {
        ++tiles;
        // A tile counts as solved when the position's name begins with the tile's name, as with
        // tile "3" under "3.pos".
        if (pos->name.rfind(tile->name, 0) == 0) ++solved;
      }
    }
    // Without the test for tiles > 0, a cabinet with no tiles would count as solved, since 0
    // equals 0.
    if (tiles > 0 && solved == tiles) k.Fail(o, "the sliding tiles start solved");
  }
  for (const ObjectView* o : k.view.With("WoodenBoxObject")) {
    const ComponentView& c = *o->Get("WoodenBoxObject");
    int screws = 0, holes = 0;
    // Each "_Position..." object marks one hole, and the hole is its parent. A screw in that hole
    // is a sibling of the marker, so the parent is needed to look for it.
    for (const auto& o2 : k.view.objects())
      if (o2->IsUnder(*o) && o2->name.rfind("_Position", 0) == 0 && o2->parent) {
        ++holes;
        if (o2->parent->Child(kScrewName)) ++screws;
      }
    // holes - screws is the number of empty holes, and there must be at least one for each screw.
    // Six holes with three screws leave three empty and pass; five holes with three screws leave
    // two and fail.
    if (holes - screws < screws)
      k.Fail(o, "the wooden box has too few empty holes to take every screw out of the bars");
    if (!c.fields.contains("_barRequires") || c.fields["_barRequires"].empty())
      k.Fail(o, "the wooden box has no bars");
    else
      for (const auto& bar : c.fields["_barRequires"]) {
        // A missing _bar gives a null JSON value, and the result is tested before use. The
        // collider test is separate, so one bar can be reported for both a missing body and an
        // unwanted collider.
        const ObjectView* b = k.view.Resolve(bar.value("_bar", Json()));
        if (!b || !b->Has("Rigidbody")) k.Fail(o, "every bar of the wooden box needs a body (Rigidbody)");
        if (b && k.HasCollider(*b))
          k.Fail(b, "a bar with a collider keeps reporting its room volume while it moves: give it none");
        // Each entry names the hole, not the screw: the screw must be a direct child of the object
        // it resolves to.
        for (const auto& h : bar.value("_requires", Json::array())) {
          const ObjectView* hole = k.view.Resolve(h);
          if (!hole || !hole->Child(kScrewName))
            k.Fail(o, "a bar is held by a hole without a screw (\"Cylinder.001\")");
        }
      }
  }
  for (const ObjectView* o : k.view.With("SortKitchenObject")) {
    const ComponentView& c = *o->Get("SortKitchenObject");
    // Counts layers by name over all the bottles together, because a colour's four layers may be
    // spread among several of them.
    std::map<std::string, int> layers;
    int n = 0;
    for (const ObjectView* bottle : k.view.Refs(c, "bottles")) {
      // Counted before the entry is judged, so numbering starts at 1 and a bad entry still uses up
      // its number. If the second entry is wrong, the third must still be "Bottle_3".
      ++n;
      if (!bottle || bottle->name != "Bottle_" + std::to_string(n)) {
        k.Fail(o, "bottle " + std::to_string(n) + " must be named Bottle_" + std::to_string(n));
        continue;
      }
      if (!bottle->Child(std::to_string(n)))
        k.Fail(bottle, "needs its clickable part named \"" + std::to_string(n) + "\"");
      // Guards the fixed path used just below, first child and then its second child. Skipping the
      // bottle leaves its layers uncounted, so colour problems can follow from this one.
      if (bottle->children.empty() || bottle->children.front()->children.size() < 2) {
        k.Fail(bottle, "its first child must hold the slot container as its second child");
        continue;
      }
      for (const ObjectView* slot : bottle->children.front()->children[1]->children)
        for (const ObjectView* layer : slot->children) layers[layer->name]++;
    }
    if (n < 5) k.Fail(o, "the spice puzzle needs at least five bottles");
    // Looking up a colour that never occurred creates it with a count of 0, so a missing colour
    // fails the same test as a wrong count.
    for (const char* colour : kSpiceColours)
      if (layers[colour] != 4) k.Fail(o, std::string("the spice puzzle needs four layers of ") + colour);
  }
  for (const ObjectView* o : k.view.With("CandleSortObject")) {
    const ComponentView& c = *o->Get("CandleSortObject");
    int total = 0, holders = 0, at_five = 0;
    // Shared by all holders of this object, since a part name must be unique across the whole
    // puzzle and not just within one holder.
    std::set<std::string> part_names;
    for (const ObjectView* h : k.view.Refs(c, "_CandlePositions")) {
      if (!h) continue;
      ++holders;
      if (!h->Child("0")) k.Fail(h, "a candle holder needs its marker \"0\"");
      int sum = 0;
      for (const ObjectView* candle : h->children) {
        if (candle->name == "0") continue;
        // Stays 0 if the name cannot be read as a number or is too large for an int. The candle is
        // then reported, adds nothing to the sum and still has its part tested.
        int size = 0;
        try {
          size = std::stoi(candle->name);
        } catch (...) {
          k.Fail(candle, "a candle holder holds only its marker and candles named by their size");
        }
        sum += size;
        // A tap picks the candle by its part's name: two parts of one name could move the wrong one.
        const ObjectView* part = nullptr;
        // ".candle" has seven characters, so a matching name needs at least one more in front. If
        // several children match, the last one is used.
        for (const ObjectView* child : candle->children)
          if (child->name.size() > 7 && child->name.compare(child->name.size() - 7, 7, ".candle") == 0)
            part = child;
        if (!part)
          k.Fail(candle, "a candle needs a part named ending in \".candle\"");
        else if (!part_names.insert(part->name).second)
          k.Fail(part, "two candles have parts named \"" + part->name + "\"");
      }
      // Both tallies feed the tests after the loop: the total tells whether a solution is
      // possible, at_five whether it is already there.
      total += sum;
      at_five += sum == 5;
    }
    // A solution puts 5 on every holder, and moving candles never changes the total. Three holders
    // therefore need 15 in all, for instance 1+4, 2+3 and 5; a total of 14 could never be shared
    // out.
    if (total != 5 * holders) k.Fail(o, "the candles cannot make every holder total 5");
    if (holders > 0 && at_five == holders) k.Fail(o, "the candle holders start solved");
  }
  for (const ObjectView* o : k.view.With("LaptopObject")) {
    const ObjectView* off = k.Need(*o, *o->Get("LaptopObject"), "_ScreenOff");
    if (off && !off->Child("nobaterry")) k.Fail(off, "the laptop's dark screen needs a child \"nobaterry\"");
  }
  for (const ObjectView* o : k.view.With("PadlockObject")) {
    const auto gears = k.view.Refs(*o->Get("PadlockObject"), "_gears");
    if (gears.size() != 4) k.Fail(o, "the padlock needs four gears");
    for (const ObjectView* g : gears)
      if (!g || g->name.size() < 4 || g->name.substr(g->name.size() - 4) != "Gear" || !k.HasCollider(*g))
        k.Fail(o, "every gear must be a collider whose name ends with \"Gear\"");
  }
  // The order of these tests matters: each length is confirmed before the child behind it is
  // touched.
  for (const ObjectView* o : k.view.With("DogFoodObject"))
    if (o->children.empty() || o->children.front()->children.size() < 2 ||
        !o->children.front()->children[1]->Has("MeshRenderer"))
      k.Fail(o, "the food's renderer must be the second child of the bowl's first child");
  for (const ObjectView* o : k.view.With("ElectricOvenObject"))
    if (o->children.size() < 2) k.Fail(o, "the oven's door is its second child");
  for (const ObjectView* o : k.view.With("WashingMachineObject"))
    if (o->name != kWashingMachineName)
      k.Fail(o, "the mother stops only at an object named exactly \"WashingMachine\"");
}

// --- Rooms and what may live in them ----------------------------------------------------------------------

void CheckRooms(Checker& k) {
  // Everything below reads the one system's fields, so with none or several the check stops after
  // this single problem.
  const auto systems = k.view.With("EnviromentSystem");
  if (systems.size() != 1) {
    k.Fail(std::string("EnviromentSystem"),
           "the house needs exactly one EnviromentSystem, found " + std::to_string(systems.size()));
    return;
  }
  const ObjectView* sys = systems.front();
  const ComponentView& env = *sys->Get("EnviromentSystem");
  std::set<std::string> seen;
  // Filled while the entries are read and used by the last loop, which needs the complete list of
  // objects that can be hidden.
  std::vector<const ObjectView*> room_objects;
  // A missing _RoomInfo is treated as an empty list; each room then shows up as having no entry in
  // the loop over kRooms.
  for (const auto& info : env.fields.value("_RoomInfo", Json::array())) {
    const std::string room = Str(info.value("_Room", Json()));
    if (!IsRoom(room) || room == "None") {
      k.Fail(sys, "_RoomInfo holds '" + room + "', which is not a room");
      continue;
    }
    // A repeated room is reported, but its entry is still examined, so its doors and room object
    // are covered too.
    if (!seen.insert(room).second) k.Fail(sys, "_RoomInfo lists " + room + " twice");
    const ObjectView* obj = k.view.Resolve(info.value("_RoomObject", Json()));
    if (!obj)
      k.Fail(sys, "_RoomInfo of " + room + " has no _RoomObject");
    else
      room_objects.push_back(obj);
    for (const auto& d : info.value("_DoorObjects", Json::array())) {
      const ObjectView* door = k.view.Resolve(d);
      if (!door || !door->Has("DoorObject"))
        k.Fail(sys, "_RoomInfo of " + room + " lists a door without DoorObject");
    }
    // One volume of each sort is enough. Volumes are matched by RoomId across the whole level,
    // wherever they sit in the hierarchy.
    bool volume = false, viewed = false;
    for (const ObjectView* v : k.view.With("LocalReport"))
      if (Field(*v->Get("LocalReport"), "RoomId") == room) volume = true;
    for (const ObjectView* v : k.view.With("ViewReport"))
      if (Field(*v->Get("ViewReport"), "RoomId") == room) viewed = true;
    if (!volume) k.Fail(sys, room + " has no room volume (\"phong...\" with LocalReport)");
    if (!viewed) k.Fail(sys, room + " has no view volume: it can never be seen from outside");
  }
  for (const char* room : kRooms)
    if (std::string(room) != "None" && !seen.count(room))
      k.Fail(sys, std::string("_RoomInfo has no entry for ") + room);
  for (const auto& e : env.fields.value("_Events", Json::array()))
    if (!k.view.Resolve(e)) k.Fail(sys, "_Events holds an object that is not in the level");
  bool ball = false;
  // Entries that do not resolve were reported by the loop before and are passed over here. The
  // event is known by its name, and each of its direct children counts as a target.
  for (const auto& e : env.fields.value("_Events", Json::array()))
    if (const ObjectView* ev = k.view.Resolve(e); ev && ev->name == kBallShootName) {
      ball = true;
      for (const ObjectView* t : ev->children)
        if (t->layer != kTargetLayer || !k.HasCollider(*t))
          k.Fail(t, "a target of the ball-shooting event needs a collider on layer 9");
    }
  if (!ball) k.Fail(sys, "_Events has no \"Ball Shoot\" event object");

  // The visibility pass switches room objects off, and interactive objects reset when they come back:
  // nothing interactive, and no volume, may live inside a room object.
  for (const auto& o : k.view.objects()) {
    // Gathers the signs that an object must stay active: these components, any item class, or one
    // of the names below, which need no component to count.
    bool interactive = o->Has("ListenMessage") || o->Has("DoorObject") || o->Has("LocalReport") ||
                       o->Has("ViewReport") || o->Has("TutorialMessage") || o->Has("PointNode");
    for (const auto& c : o->components) interactive = interactive || IsItemClass(c.type);
    for (const char* name : {kStairName, kBelowTableName, kBedTriggerName, kVictoryZoneName})
      interactive = interactive || o->name == name;
    if (!interactive) continue;
    // Looks at any depth below the room object, so hiding an interactive object deeper in the
    // furniture does not avoid the rule.
    for (const ObjectView* room : room_objects)
      if (o->IsUnder(*room))
        k.Fail(o.get(), "lies inside the room object " + room->path + ", which the visibility pass hides");
  }
}

// --- Floors --------------------------------------------------------------------------------------------

// Distance down to the first floor (a solid collider on layer 30), or -1.
float FloorBelow(const LevelView& view, const Vec3& p) {
  // -1 doubles as "nothing found yet", which is why the comparison below accepts the first hit
  // when best is negative. Callers test the result with < 0.
  float best = -1;
  const Vec3 end = p - Vec3(0, kFloorProbeLength, 0);
  for (const Solid& s : view.solids()) {
    if (!s.active || s.trigger || s.object->layer != kFloorLayer) continue;
    // SegmentEntry gives the point of entry as a fraction of the probe, so multiplying by the
    // probe's length turns it into a distance: 0.25 means a quarter of that length. The smallest
    // wins, since solids come in no particular order.
    if (auto t = SegmentEntry(s, p, end); t && (best < 0 || *t * kFloorProbeLength < best))
      best = *t * kFloorProbeLength;
  }
  return best;
}

// Solid things a walk or a route runs into: not triggers, not the parts of what opens on the way (doors
// NPCs open, the forced window, the gate), not the people themselves.
bool Blocks(const Solid& s, bool npc_route) {
  if (!s.active || s.trigger || s.object->layer == kFloorLayer || s.object->layer == kCeilingLayer)
    return false;
  // Climbs through all the parents, so a handle or panel deep inside a door is let through along
  // with the door itself.
  for (const ObjectView* o = s.object; o; o = o->parent) {
    if (o->name.rfind(kNpcPrefix, 0) == 0 || o->name == kPlayerName) return false;
    if (o->Has("DoorObject")) return false;
    // Windows and gates are passable for a walk but still block a parent's route, which is the
    // only difference between the two lists.
    if (!npc_route && (o->Has("WindowObject") || o->Has("GateObject"))) return false;
  }
  return true;
}

// Goes through the solids once and sorts each into the walk's list, the route's list, both or
// neither.
void FindBlockers(Checker& k) {
  for (const Solid& s : k.view.solids())
    for (const bool npc_route : {false, true}) {
      if (!Blocks(s, npc_route)) continue;
      // A solid's min and max are in its own space. Its corners are taken back to the world and
      // enclosed in an upright box, which holds the solid even when it is turned.
      const platform::Mat4 to_world = glm::inverse(s.to_local);
      // Starts inside out so that the first corner sets both ends. lowest() is needed for the
      // upper end, because min() of a float is a tiny positive number and would be wrong for
      // negative coordinates.
      Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
      // The three bits of corner choose min or max for x, y and z. Corner 5 is binary 101 and
      // gives max.x, min.y, max.z; counting from 0 to 7 covers all eight.
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 c = to_world * glm::vec4(corner & 1 ? s.max.x : s.min.x, corner & 2 ? s.max.y : s.min.y,
                                                 corner & 4 ? s.max.z : s.min.z, 1.0f);
        lo = glm::min(lo, Vec3(c));
        hi = glm::max(hi, Vec3(c));
      }
      // A little wider than the box, so that rounding in the inverse never turns away a segment that
      // only grazes it.
      k.blockers[npc_route].push_back({&s, lo - Vec3(1e-3f), hi + Vec3(1e-3f)});
    }
  // Set after the loop, so the lists are marked ready only when they are complete.
  k.have_blockers = true;
}

// Gives a solid in the way between two points, or null when the way is free. With several in the
// way, it is the first in list order, not the nearest to a, so use it to name an obstacle and not
// to measure a distance.
const Solid* FirstBlock(Checker& k, const Vec3& a, const Vec3& b, bool npc_route) {
  if (!k.have_blockers) FindBlockers(k);
  // The segment is tried at heights 1 and 3 above the given points, so a low object that stays
  // below the first line does not count as an obstacle.
  for (float h : {1.0f, 3.0f}) {
    const Vec3 from = a + Vec3(0, h, 0), to = b + Vec3(0, h, 0);
    const Vec3 lo = glm::min(from, to), hi = glm::max(from, to);
    for (const Checker::Blocker& blocker : k.blockers[npc_route]) {
      // If the segment's own box and the solid's box are apart on any one axis, they cannot meet.
      // This cheap test spares the exact one for most pairs that lie far from each other.
      if (glm::any(glm::lessThan(hi, blocker.min)) || glm::any(glm::greaterThan(lo, blocker.max))) continue;
      if (SegmentEntry(*blocker.solid, from, to)) return blocker.solid;
    }
  }
  return nullptr;
}

// --- Routes of the parents -------------------------------------------------------------------------------

std::vector<Vec3> RoutePoints(const ObjectView& route) {
  // Gives the points in world space. A route without a LineRenderer yields an empty list, which
  // CheckRoute reports as too few points. Entries that are not arrays of three are left out, so
  // indexes count the points that remain.
  std::vector<Vec3> out;
  const ComponentView* line = route.Get("LineRenderer");
  if (!line) return out;
  // A missing useWorldSpace is taken as true. Otherwise the points are relative to the route
  // object and must go through its transform before being compared with anything else.
  const bool world = line->fields.value("useWorldSpace", true);
  for (const auto& p : line->fields.value("positions", Json::array()))
    if (p.is_array() && p.size() == 3) {
      const Vec3 v{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
      out.push_back(world ? v : route.Point(v));
    }
  return out;
}

// Distance on the ground, ignoring height, so an origin at body height can be compared with a
// point on the floor. From (0, 5, 0) to (3, 0, 4) it is 5.
float Flat(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// npc may be null, and then just the test of the starting point is left out.
void CheckRoute(Checker& k, const ObjectView& route, const ObjectView* npc) {
  const auto points = RoutePoints(route);
  if (points.size() < 2) {
    k.Fail(&route, "a route needs a LineRenderer with at least two points");
    return;
  }
  if (npc && Flat(points.front(), npc->Position()) > kHomeTolerance)
    k.Fail(&route, "point 0 must be the home of " + npc->name + ", it is " +
                       std::to_string(Flat(points.front(), npc->Position())) + " away");
  // Stops at the first blocked leg, so a route gives at most one such problem; after a correction
  // a later leg may be reported in its turn.
  for (size_t i = 1; i < points.size(); ++i)
    if (const Solid* s = FirstBlock(k, points[i - 1], points[i], true)) {
      k.Fail(&route, "points " + std::to_string(i - 1) + " to " + std::to_string(i) + " run through " +
                         s->object->path);
      break;
    }
  // The probe starts 0.5 higher, so that a point lying right on the floor, or slightly sunk into
  // it, still has the surface below the start. Waypoints and the parents are probed the same way.
  for (size_t i = 0; i < points.size(); ++i)
    if (FloorBelow(k.view, points[i] + Vec3(0, 0.5f, 0)) < 0) {
      k.Fail(&route, "point " + std::to_string(i) + " has no floor (layer 30) under it");
      break;
    }
}

void CheckRoutes(Checker& k) {
  const auto managers = k.view.With("LocationManager");
  if (managers.size() != 1) {
    k.Fail(std::string("LocationManager"), "the house needs exactly one LocationManager");
    return;
  }
  const ObjectView& lm = *managers.front();
  const ComponentView& c = *lm.Get("LocationManager");
  const ObjectView* mother_way = k.Need(lm, c, "MotherWay");
  const ObjectView* father_way = k.Need(lm, c, "FatherWay");
  // A parent that is absent leaves a null pointer; the routes are still checked, without the
  // comparison to a home.
  const auto mothers = k.view.Named(kMotherName), fathers = k.view.Named(kFatherName);
  const ObjectView* mother = mothers.empty() ? nullptr : mothers.front();
  const ObjectView* father = fathers.empty() ? nullptr : fathers.front();
  if (mother_way) {
    const auto& r = mother_way->children;
    for (const char* name : kMotherRoutes)
      if (!mother_way->Child(name)) k.Fail(mother_way, std::string("no route named \"") + name + "\"");
    // The two extra places are for the dog route and the pizza route, which the loop below keeps
    // out of the random range.
    if (r.size() < kMotherRandomRoutes + 2)
      k.Fail(mother_way, "needs at least " + std::to_string(kMotherRandomRoutes + 2) + " routes");
    // The smaller of the two counts is used, because a list that is too short has been reported
    // but is still examined.
    for (size_t i = 0; i < std::min<size_t>(kMotherRandomRoutes, r.size()); ++i)
      if (r[i]->name == kDogRoute || r[i]->name == kMotherPizzaRoute)
        k.Fail(r[i], "the routes at index 0 to 4 are drawn at random in the garage phase; \"" + r[i]->name +
                         "\" cannot be one");
    if (!r.empty() && r.back()->name != kMotherPizzaRoute)
      k.Fail(mother_way, "the last route is never drawn at random: it must be \"8-Pizza\"");
    for (const ObjectView* route : r) CheckRoute(k, *route, mother);
    if (const ObjectView* seven = mother_way->Child(kDogRoute)) {
      const auto p = RoutePoints(*seven);
      // The length is tested again before p[kBowlPoint] is read below; a short route must not
      // reach that index.
      if (p.size() < kDogRoutePoints)
        k.Fail(seven, "route 7 needs at least 30 points (the bowl is taken at point 29)");
      const ComponentView* m = mother ? mother->Get("NPCMother") : nullptr;
      // Empty when there is no mother or she has no NPCMother, which the next test reports in the
      // same way as a missing bowl.
      const auto items = m ? k.view.Refs(*m, "items") : std::vector<const ObjectView*>{};
      if (items.empty() || !items.front())
        k.Fail(mother ? mother : seven, "NPCMother.items[0] must be the dog's bowl");
      else if (p.size() >= kDogRoutePoints && Flat(p[kBowlPoint], items.front()->Position()) > kBowlReach)
        k.Fail(seven, "point 29 of route 7 must be beside the dog's bowl (" + items.front()->path + ")");
      const auto dogs = k.view.With("NPCDog");
      if (!dogs.empty() && !p.empty() && Flat(p.back(), dogs.front()->Position()) > kDogReach)
        k.Fail(seven, "route 7 must end at the dog (" + dogs.front()->path + ")");
    }
  }
  if (father_way) {
    const auto& r = father_way->children;
    for (const char* name : kFatherRoutes)
      if (!father_way->Child(name)) k.Fail(father_way, std::string("no route named \"") + name + "\"");
    // The length test comes first so that the index in the else branch exists.
    if (r.size() <= kFatherLateRouteIndex)
      k.Fail(father_way, "needs a route at index 2 (the attic-stair phase)");
    else if (r[kFatherLateRouteIndex]->name == kFatherPizzaRoute)
      k.Fail(r[kFatherLateRouteIndex], "the route at index 2 is an ordinary route, not the pizza route");
    for (const ObjectView* route : r) CheckRoute(k, *route, father);
  }
}

// --- The waypoint graph
// ---------------------------------------------------------------------------------------

void CheckWaypoints(Checker& k) {
  const auto graphs = k.view.With("GraphManager");
  if (graphs.size() != 1) {
    k.Fail(std::string("GraphManager"), "the house needs exactly one GraphManager");
    return;
  }
  const ObjectView& gm = *graphs.front();
  const ComponentView& g = *gm.Get("GraphManager");
  // Used as a strict limit below: with the default of 5, a link of 4.99 passes and one of exactly
  // 5 is reported.
  const float reach = g.fields.value("connectionDistance", 5.0f);
  const auto points = k.view.Refs(g, "points");
  // Maps a waypoint to its place in the points list. Entries that are not waypoints are left out,
  // so a neighbour found here is known to have a PointNode and can be read without a further test.
  std::map<const ObjectView*, size_t> index;
  for (size_t i = 0; i < points.size(); ++i) {
    if (!points[i] || !points[i]->Has("PointNode")) {
      k.Fail(&gm, "points[" + std::to_string(i) + "] is not a waypoint (PointNode)");
      continue;
    }
    // A waypoint listed twice keeps the later index.
    index[points[i]] = i;
  }
  // Sized by the whole points list, not by the valid waypoints, so the indexes need no
  // translation. Slots of rejected entries stay empty.
  std::vector<std::vector<size_t>> links(points.size());
  std::map<std::string, const ObjectView*> targets;
  // The map is ordered by address, so the order of the problems reported here can differ from run
  // to run.
  for (const auto& [p, i] : index) {
    const ComponentView& node = *p->Get("PointNode");
    for (const ObjectView* n : k.view.Refs(node, "neighbors")) {
      if (!n || !index.count(n)) {
        k.Fail(p, "has a neighbour that is not in GraphManager.points");
        continue;
      }
      // Recorded before the link is judged: a link that is one-way, too long or blocked is
      // reported, yet still counts when the graph is searched for connections.
      links[i].push_back(index[n]);
      const auto back = k.view.Refs(*n->Get("PointNode"), "neighbors");
      if (std::find(back.begin(), back.end(), p) == back.end())
        k.Fail(p, "links to " + n->path + ", which does not link back");
      if (glm::distance(p->Position(), n->Position()) >= reach)
        k.Fail(p, "links to " + n->path + " farther than the connection distance");
      // Links should run both ways, so each pair is traced once, from the lower index; between
      // waypoints 2 and 7 that happens at 2. This halves the costly segment tests.
      if (index[n] > i)
        if (const Solid* s = FirstBlock(k, p->Position(), n->Position(), false))
          k.Fail(p, "the link to " + n->path + " runs through " + s->object->path);
    }
    for (const auto& t : node.fields.value("targets", Json::array())) {
      const std::string name = Str(t);
      if (k.view.Named(name).empty())
        k.Fail(p, "targets '" + name + "', which is not an object of the level");
      // emplace leaves an existing entry alone, so a name that several waypoints target stays with
      // the one met first.
      targets.emplace(name, p);
    }
    if (FloorBelow(k.view, p->Position() + Vec3(0, 0.5f, 0)) < 0)
      k.Fail(p, "has no floor (layer 30) under it");
  }
  // Connected: every waypoint with a target is reachable from the one nearest to the boy.
  const auto players = k.view.Named(kPlayerName);
  // Without a player or a waypoint there is nowhere to start the search, and the rest of this
  // check, including the way line test, is skipped.
  if (players.empty() || index.empty()) return;
  size_t start = 0;
  float best = 1e30f;
  // The nearest is measured in a straight line with height included, so a waypoint on another
  // floor is less likely to be chosen.
  for (const auto& [p, i] : index)
    if (float d = glm::distance(p->Position(), players.front()->Position()); d < best) best = d, start = i;
  // A breadth-first search from the start. Each waypoint is marked when it enters the queue, not
  // when it leaves, so none is queued twice and loops in the graph come to an end.
  std::vector<bool> seen(points.size(), false);
  std::queue<size_t> q;
  q.push(start);
  seen[start] = true;
  while (!q.empty()) {
    const size_t i = q.front();
    q.pop();
    for (size_t j : links[i])
      if (!seen[j]) seen[j] = true, q.push(j);
  }
  for (const auto& [name, p] : targets)
    if (!seen[index[p]])
      k.Fail(p, "the waypoint of '" + name + "' is not connected to the graph around the boy");
  // Every door and every interactive object can be found by the way line.
  for (const ObjectView* ds : k.view.With("DirectionSystem")) {
    const ComponentView& d = *ds->Get("DirectionSystem");
    for (const char* list : {"_allOfObjects", "_allOfDoors"})
      for (const ObjectView* o : k.view.Refs(d, list))
        if (!o)
          k.Fail(ds, std::string("DirectionSystem.") + list + " holds an object that is not in the level");
        else if (!targets.count(o->name))
          k.Fail(o, "no waypoint has it as a target");
  }
}

// --- The player's start -----------------------------------------------------------------------------------

void CheckStart(Checker& k) {
  for (const ObjectView* p : k.view.Named(kPlayerName)) {
    // Probed from the player's own position without the 0.5 lift, because here the distance itself
    // matters. With a body height of 4.05, as the message gives it, 4.2 is off by 0.15 and passes,
    // while 4.4 is off by 0.35 and fails.
    const float d = FloorBelow(k.view, p->Position());
    if (d < 0)
      k.Fail(p, "stands over no floor (layer 30)");
    else if (std::fabs(d - kBodyHeight) > 0.25f)
      k.Fail(p, "stands " + std::to_string(d) + " above the floor; the body rests 4.05 above it");
  }
  // For the parents it is enough that a floor lies below; how high they stand above it is not
  // judged.
  for (const char* name : {kMotherName, kFatherName})
    for (const ObjectView* n : k.view.Named(name))
      if (FloorBelow(k.view, n->Position() + Vec3(0, 0.5f, 0)) < 0)
        k.Fail(n, "stands over no floor (layer 30)");
}

}  // namespace

// Runs the checks that suit any scene first and the house rules only when house is set. Each check
// appends to the same report, so this order is also the order of the problems. The blocker list is
// built at the first segment test and then reused for the waypoints.
void CheckScene(const LevelView& view, bool house, Report& report) {
  Checker k(view, report);
  CheckVolumes(k);
  CheckDoors(k);
  CheckParts(k);
  CheckChores(view, report);
  if (!house) return;
  CheckNames(k);
  CheckRooms(k);
  CheckStart(k);
  CheckRoutes(k);
  CheckWaypoints(k);
  CheckEscapeChain(view, report);
  CheckItemsInSight(view, report);
  CheckCoplanarFaces(view, report);
}

// Reads the scene list and returns the paths in the order of the index. Failures go to problems,
// and the result may then be empty or partial. Whether the listed files exist is not tested here.
std::vector<std::filesystem::path> ShippedScenes(const std::filesystem::path& assets,
                                                 std::vector<Problem>& problems) {
  std::vector<std::filesystem::path> out;
  const auto index = assets / "scenes" / "index.json";
  std::string why;
  auto text = platform::ReadTextFile(index, &why);
  if (!text) {
    problems.push_back({index.string(), why});
    return out;
  }
  // Text that does not parse throws before anything is added, so the result stays empty in that
  // case; an entry of the wrong kind costs only itself.
  try {
    const Json j = Json::parse(*text);
    for (const auto& e : j)
      if (e.is_string())
        out.push_back(assets / "scenes" / e.get<std::string>());
      else
        problems.push_back({index.string(), "every entry must be a file name"});
  } catch (const Json::exception& e) {
    problems.push_back({index.string(), std::string("not valid JSON: ") + e.what()});
  }
  return out;
}

// index is the scene's place in the list, and 1 marks the one that must be the house. A scene that
// cannot be loaded returns with that single problem and no further checks.
Report ValidateScene(const std::filesystem::path& assets, const std::filesystem::path& scene, int index) {
  Report report;
  // Declared ahead of the view so that it is destroyed after it. The types and the scene catalog
  // are set up before Load, which is given this engine.
  platform::Engine engine(1);
  sneakout::RegisterAllTypes(engine.registry());
  engine.SetSceneCatalog(platform::SceneCatalog::FromAssetDir(assets));
  LevelView view;
  std::string error;
  {
    platform::log::Capture quiet;  // the components' start-up chatter is not the validator's output
    if (!view.Load(engine, scene, &error)) {
      report.problems.push_back({scene.string(), error});
      return report;
    }
  }
  std::vector<std::pair<std::string, std::string>> pending_problems;
  // With an error code, a missing templates directory gives an empty iteration instead of an
  // exception, so having no pending templates is no problem.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(assets / "templates", ec)) {
    const auto& p = entry.path();
    // ".pending.json" has 13 characters, so a shorter name cannot contain it.
    if (p.filename().string().size() < 13 || p.filename().string().find(".pending.json") == std::string::npos)
      continue;
    // A file that cannot be read becomes empty text, which fails to parse and is reported through
    // the same catch. One bad template does not keep the others from being added.
    auto text = platform::ReadTextFile(p);
    try {
      // Has to happen before CheckScene, so that the checks see the pending components as part of
      // the level.
      view.AddPending(Json::parse(text.value_or("")), p.filename().string(), pending_problems);
    } catch (const Json::exception& e) {
      pending_problems.push_back({p.string(), std::string("not valid JSON: ") + e.what()});
    }
  }
  for (auto& [o, m] : pending_problems) report.problems.push_back({o, m});
  // Either sign is enough: the scene's place in the list, or a root object with the house's name.
  // A scene at another place that contains the house therefore gets the full set of rules.
  bool house = index == 1;
  for (const ObjectView* r : view.roots())
    if (r->name == kHouseRootName) house = true;
  if (index == 1 && !view.Find(kHouseRootName))
    report.problems.push_back(
        {scene.string(), "the Ingame scene holds no House (add {\"template\": \"templates/house\"})"});
  // The exception ends CheckScene at the point where it was thrown. Problems found before it stay
  // in the report, but the checks after it do not run, so correcting the field can bring up new
  // ones.
  try {
    CheckScene(view, house, report);
  } catch (const Json::exception& e) {
    // A field of the wrong kind in a pending component: say so rather than stop.
    report.problems.push_back(
        {scene.string(), std::string("a component field has the wrong kind of value: ") + e.what()});
  }
  return report;
}

}  // namespace level
