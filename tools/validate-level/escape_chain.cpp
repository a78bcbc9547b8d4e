// The escape chain of a level: starting in the boy's room, take every item that can be reached, use it
// on what it opens, and go on until nothing more opens. The level passes when every item is taken, every
// lock opened and the way out reached; the order found is the chain. The missions must follow it.

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include "validate-level/game_names.h"
#include "validate-level/level_rules.h"

namespace level {

namespace {

// Plays the level through on paper until a full round changes nothing. Collect turns the scene
// into items and locks; Run then takes items, opens locks and enters regions, and records each
// step as an event that lists the earlier events it depended on. Conclude reports what was left
// untaken, shut or unreached. CheckMissions maps missions to those events and follows the
// dependencies backwards to find groups in the wrong order. The event numbers tie it all together,
// so events are only appended and the checks come after the simulation.
enum class Opens { Nothing, Passage, Container, Reveal, Stair };

// One row per component class. The rule is shared by every lock of that class; what differs per
// object, such as a door's key, is kept in Lock.
struct LockRule {
  const char* type;
  std::vector<const char*> needs;  // the kinds it takes from the bag (a door's come from `_require`)
  Opens opens;
  std::vector<const char*> reveal;  // fields naming what it shows once open
};

// What takes which item, and what it opens ("Where the items are used"), then the puzzles that open
// without an item. An item inside one of these (a child of it, or named in its reveal fields) can only
// be taken once it is open.
const LockRule kLocks[] = {
    {"DoorObject", {}, Opens::Passage, {}},
    {"WindowObject", {"CrowBar"}, Opens::Passage, {}},
    {"GateObject", {"KeyGate"}, Opens::Passage, {}},
    {"SafeBedRoomObject", {"KeyGold", "KeySliver"}, Opens::Container, {}},
    {"WoodenBoxObject", {"ScrewDriver"}, Opens::Container, {}},
    {"PaperBoxObject", {"Knife"}, Opens::Container, {}},
    {"ChestGarretObject", {"RedGem", "BlueGem"}, Opens::Container, {}},
    {"CandleSortObject", {"Lighter"}, Opens::Reveal, {"_GemObject"}},
    {"CatObject", {"Battery"}, Opens::Reveal, {"_gem"}},
    {"PaintingKitchenObject", {"PaintingPiece"}, Opens::Stair, {}},
    {"LaptopObject", {"Charger"}, Opens::Nothing, {}},
    {"DogFoodObject", {"Medicine"}, Opens::Nothing, {}},
    {"WashingMachineObject", {"ChiliPowder"}, Opens::Nothing, {}},
    {"SafeObject", {}, Opens::Container, {}},
    {"PadlockObject", {}, Opens::Nothing, {}},
    {"MedicineCabinetObject", {}, Opens::Container, {}},  // once its padlock is open
    {"PendulumObject", {}, Opens::Reveal, {"_keyObject"}},
    {"PuzzleCabinetHandle", {}, Opens::Container, {}},
    {"SortKitchenObject", {}, Opens::Reveal, {"_awserObjects"}},
    {"CabinetObject", {}, Opens::Container, {}},
    {"FridgeObject", {}, Opens::Container, {}},
    {"InteractObject", {}, Opens::Container, {}},
    {"ElectricOvenObject", {}, Opens::Container, {}},
};

// Carried kinds whose whole purpose is to be used on something.
const std::set<std::string> kMustBeUsed = {
    "Key",     "KeyGarage",     "KeyBedRoom", "KeyGate",     "KeyGold", "KeySliver",
    "CrowBar", "ChiliPowder",   "Medicine",   "ScrewDriver", "Lighter", "RedGem",
    "BlueGem", "PaintingPiece", "Charger",    "Knife",       "Battery"};
// Classes whose claim is announced to the missions, (kind, ["claim"]).
const std::set<std::string> kClaimReported = {
    "KnifeObject",       "ChargerObject",  "CrowBarObject",  "KeyAndTagObject",
    "LighterObject",     "LockPickObject", "MedicineObject", "PaintingPieceObject",
    "ScrewDriverObject", "KeyObject",      "GemObject"};

// One lock component found on a scene object. The two sides are filled in for passages and stairs
// and stay empty for other locks; reveals may hold null entries, which Around skips.
struct Lock {
  const ObjectView* obj;
  const LockRule* rule;
  std::vector<std::string> needs;
  std::vector<const ObjectView*> reveals;
  const struct Lock* after = nullptr;  // the medicine cabinet waits for its padlock
  std::string side_a, side_b;          // the regions a passage joins
  bool open = false;
};
// One carried item in the scene. Once taken it stays taken; being used up is tracked in bag_, not
// here.
struct Item {
  const ObjectView* obj;
  std::string kind;
  bool taken = false;
};

class Chain {
 public:
  Chain(const LevelView& v, Report& r) : view_(v), report_(r) {}

  // Repeats rounds until one makes no progress. It ends because each sign of progress takes an
  // item, opens a lock or enters a region, none of which is ever undone, and the scene holds a
  // finite number of them. Collect has to run first, since RegionOf aside, every step works on its
  // lists.
  void Run() {
    Collect();
    const auto players = view_.Named(kPlayerName);
    if (players.empty()) return;  // reported by the name checks
    const std::string start = RegionOf(players.front()->Position());
    // The start is event 0 and has no dependencies, so every backward walk can end there.
    Enter(start, Add("start in " + Label(start), "", {}));
    for (bool progress = true; progress;) {
      progress = false;
      for (Item& item : items_)
        if (!item.taken && Reachable(item.obj)) {
          item.taken = true;
          const int e = Add(
              "take " + item.obj->name + " (" + item.kind + ") in " + Label(RegionOf(item.obj->Position())),
              "take:" + item.kind, Access(item.obj));
          // The bag keeps the event number of the taking, not the item, so that the lock using it
          // can name that event as a dependency.
          bag_[item.kind].push_back(e);
          progress = true;
        }
      for (Lock& lock : locks_) {
        // Locks opened earlier in this same pass already count here, so a cabinet listed after its
        // padlock can open in the same round; listed before it, the cabinet waits for the next
        // one.
        if (lock.open || !LockReachable(lock) || (lock.after && !lock.after->open) || !Have(lock.needs))
          continue;
        std::vector<int> deps;
        // A passage depends on the side that was entered first, as that is how the boy came to it.
        // With side_a entered at event 4 and side_b not yet entered, the result is min(4, 1 << 30)
        // = 4. The large number marks an unentered side, and Add drops it if it is left over.
        if (IsPassage(lock)) {
          deps.push_back(std::min(reached_.count(lock.side_a) ? region_event_[lock.side_a] : 1 << 30,
                                  reached_.count(lock.side_b) ? region_event_[lock.side_b] : 1 << 30));
        } else {
          deps = Access(lock.obj);
        }
        if (lock.after) deps.push_back(lock_event_[lock.after]);
        // Each need uses up one item of its kind, the one taken earliest. Have has just confirmed
        // there are enough, so front() finds an entry.
        for (const std::string& k : lock.needs) {
          deps.push_back(bag_[k].front());
          bag_[k].pop_front();
        }
        lock.open = true;
        progress = true;
        std::string what = lock.needs.empty() ? "open " + lock.obj->name
                                              : "use " + Join(lock.needs) + " on " + lock.obj->name;
        if (lock.rule->opens == Opens::Passage && !lock.needs.empty())
          what += ": " + Label(lock.side_a) + " to " + Label(lock.side_b);
        const std::string type = lock.rule->type;
        // Plain doors and furniture would clutter the printed chain, so they get no line. They
        // still get an event, because missions and other events may depend on their opening.
        const bool quiet = lock.needs.empty() && (lock.rule->opens == Opens::Passage ||
                                                  type == "CabinetObject" || type == "FridgeObject" ||
                                                  type == "InteractObject" || type == "ElectricOvenObject");
        // The lock's address is the key, which works because locks_ no longer changes size once
        // Collect is done.
        lock_event_[&lock] = Add(quiet ? "" : what, "open:" + lock.obj->path, deps);
      }
      // Open passages let the boy into the regions beyond them.
      for (const Lock& lock : locks_)
        if (lock.open && IsPassage(lock) && (reached_.count(lock.side_a) != reached_.count(lock.side_b))) {
          Enter(lock.side_a, lock_event_[&lock]);
          Enter(lock.side_b, lock_event_[&lock]);
          progress = true;
        }
      // Notes the first moment each item-class object could be reached, for missions about things
      // that are neither taken nor opened. It sets no progress, as reaching something opens
      // nothing by itself.
      for (const auto& o : view_.objects())
        if (!reach_event_.count(o.get()) && IsItemClass(KindClass(*o)) && Reachable(o.get()))
          reach_event_[o.get()] = Add("", "reach:" + o->path, Access(o.get()));
    }
    Conclude();
    CheckMissions();
  }

 private:
  // One step of the simulated play. The act is "take:" with a kind, "open:" or "reach:" with an
  // object path, or empty for the start. Dependencies are indexes of earlier events, so the graph
  // has no cycles.
  struct Event {
    std::string act;
    std::vector<int> deps;  // the events it needed
  };

  // A stair joins two regions just as a door does, so both kinds let the boy through once open.
  // They differ in how they are reached; see LockReachable.
  static bool IsPassage(const Lock& l) {
    return l.rule->opens == Opens::Passage || l.rule->opens == Opens::Stair;
  }
  // Gives the first item class among the components, or an empty string when there is none.
  static std::string KindClass(const ObjectView& o) {
    for (const auto& c : o.components)
      if (IsItemClass(c.type)) return c.type;
    return {};
  }
  static std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : " and ") + s;
    return out;
  }

  // Appends an event and returns its index. An empty line keeps it out of the printed chain, and
  // an empty act keeps it from being looked up.
  int Add(const std::string& line, const std::string& act, std::vector<int> deps) {
    if (!line.empty()) report_.chain.push_back(line);
    // Callers may pass markers for "no event"; they must go, because CheckMissions uses every
    // dependency as an index into events_.
    deps.erase(std::remove_if(deps.begin(), deps.end(), [](int d) { return d < 0 || d == 1 << 30; }),
               deps.end());
    events_.push_back({act, std::move(deps)});
    const int e = static_cast<int>(events_.size()) - 1;
    // The first event of an act wins: with two knives taken at events 3 and 8, "take:Knife" stays
    // 3, the earliest point at which a mission could be fulfilled.
    if (!act.empty() && !act_event_.count(act)) act_event_[act] = e;
    return e;
  }
  void Enter(const std::string& region, int via) {
    // Only the first way in is kept. A second door opened into the same region later does not
    // change what getting there required.
    if (reached_.insert(region).second) region_event_[region] = via;
  }
  // What it took to stand next to an object: getting into its region and opening what it lies in.
  std::vector<int> Access(const ObjectView* o) {
    // Callers have checked that the object is reachable, so its region has an event and the lookup
    // does not create a false entry of 0.
    std::vector<int> deps{region_event_[RegionOf(o->Position())]};
    for (const Lock* l : Around(o))
      if (l->open) deps.push_back(lock_event_[l]);
    return deps;
  }

  // A region is the path of the first active LocalReport trigger that holds the point; where
  // volumes overlap, their order decides. A point in none of them belongs to "outside", which is
  // then treated as a region like any other.
  std::string RegionOf(const Vec3& p) const {
    for (const Solid& s : view_.solids())
      if (s.active && s.trigger && s.object->Has("LocalReport") && Contains(s, p)) return s.object->path;
    return "outside";
  }
  std::string Label(const std::string& region) const {
    const ObjectView* o = view_.Find(region);
    if (!o) return region;
    // The unchecked Get relies on the region having come from RegionOf, which hands out paths of
    // LocalReport objects or "outside".
    const std::string room = o->Get("LocalReport")->fields.value("RoomId", std::string());
    const std::string name = o->name.rfind(kRoomVolumePrefix, 0) == 0 ? o->name.substr(5) : o->name;
    return room == "None" || room.empty() ? name : name + " (" + room + ")";
  }

  // Fills items_ and locks_ in scene order, which is also the order in which each round tries
  // them. Links between locks are made last, when all of them are known.
  void Collect() {
    std::map<const ObjectView*, Lock*> by_object;
    for (const auto& o : view_.objects()) {
      // An inactive object is left out unless some puzzle reveals it; otherwise a hidden leftover
      // would be reported as an item nobody can take.
      if (!o->active && !RevealedSomewhere(*o)) continue;
      for (const auto& c : o->components) {
        if (IsCarriedClass(c.type)) items_.push_back({o.get(), KindOf(*o)});
        for (const LockRule& rule : kLocks) {
          if (c.type != rule.type) continue;
          Lock lock{o.get(), &rule};
          for (const char* n : rule.needs) lock.needs.push_back(n);
          // A door names its key kind in its own data: _require "KeyBedRoom" gives the needs
          // {"KeyBedRoom"}, while "None", an empty string or a missing field gives a door that
          // opens without a key.
          if (c.type == "DoorObject") {
            const std::string key = c.fields.value("_require", std::string("None"));
            if (key != "None" && !key.empty()) lock.needs.push_back(key);
          }
          for (const char* f : rule.reveal) {
            if (!c.fields.contains(f)) continue;
            const Json& v = c.fields[f];
            // A reveal field may hold a single reference or a list of them, and both end up in the
            // same vector.
            if (v.is_array())
              for (const auto& e : v) lock.reveals.push_back(view_.Resolve(e));
            else
              lock.reveals.push_back(view_.Resolve(v));
          }
          if (rule.opens == Opens::Passage) {
            // The object's own position may lie in the wall between two rooms, so each side is
            // sampled 3 units away along z, in opposite directions, at height 2.
            lock.side_a = RegionOf(o->Point({0, 2, 3}));
            lock.side_b = RegionOf(o->Point({0, 2, -3}));
          }
          if (rule.opens == Opens::Stair) {
            // Follows the references from the painting to the stair object and on to the ladder.
            // Each step may come out null, and the sides then stay empty.
            const ObjectView* stair = view_.Resolve(c.fields.value("_stairObject", Json()));
            const ComponentView* so = stair ? stair->Get("StairObject") : nullptr;
            const ObjectView* ladder =
                so ? view_.Resolve(so->fields.value("_stairTransform", Json())) : nullptr;
            for (const Solid& s : view_.solids())
              if (ladder && s.object->name == kStairName && s.object->IsUnder(*ladder)) {
                // Samples above the middle of the trigger's bottom face: with x from -1 to 3 the
                // middle is 1. The 2 units upwards are added after the conversion by Point.
                lock.side_a =
                    RegionOf(s.object->Point({(s.min.x + s.max.x) / 2, s.min.y, (s.min.z + s.max.z) / 2}) +
                             Vec3(0, 2, 0));
                // Does the same from the top face, but 2 units downwards.
                lock.side_b =
                    RegionOf(s.object->Point({(s.min.x + s.max.x) / 2, s.max.y, (s.min.z + s.max.z) / 2}) -
                             Vec3(0, 2, 0));
              }
            // The ladder and its trigger are hidden until the stair is let down: look at them even so.
            if (ladder && lock.side_a.empty()) ladder_missing_.push_back(o.get());
          }
          locks_.push_back(lock);
        }
      }
    }
    // The cola takes the wine.
    for (const auto& o : view_.objects())
      if (o->Has("NoneObject") && KindOf(*o) == "Cocacola") {
        // Static because Lock keeps a pointer to its rule, which has to outlive this function.
        static const LockRule cola{"NoneObject", {"Wine"}, Opens::Nothing, {}};
        locks_.push_back(Lock{o.get(), &cola, {"Wine"}});
      }
    // When an object has several locks, the last one collected stands for it here.
    for (Lock& l : locks_) by_object[l.obj] = &l;
    // Done in a second pass so that a cabinet may come before its padlock in the scene. If
    // _require leads to no known lock, after stays null and the cabinet does not wait for
    // anything.
    for (Lock& l : locks_)
      if (l.rule->type == std::string("MedicineCabinetObject"))
        if (const ObjectView* pad =
                view_.Resolve(l.obj->Get("MedicineCabinetObject")->fields.value("_require", Json()));
            pad && by_object.count(pad))
          l.after = by_object[pad];
  }

  // Hidden objects count when something shows them (a gem behind a puzzle, the chili after the spices).
  bool RevealedSomewhere(const ObjectView& o) const {
    // Tests the object and its parents against each reveal field in the scene, so a gem inside a
    // revealed group counts as well. It reads the components directly, as Collect calls it before
    // locks_ is complete.
    for (const auto& other : view_.objects())
      for (const auto& c : other->components)
        for (const LockRule& rule : kLocks)
          if (c.type == rule.type)
            for (const char* f : rule.reveal) {
              if (!c.fields.contains(f)) continue;
              const Json& v = c.fields[f];
              // Wraps a single reference in an array so that one loop handles both forms.
              for (const auto& e : v.is_array() ? v : Json::array({v}))
                if (const ObjectView* t = view_.Resolve(e); t && o.IsUnder(*t)) return true;
            }
    return false;
  }

  // The locks around an object: containers it lies in, puzzles that reveal it.
  std::vector<const Lock*> Around(const ObjectView* o) const {
    std::vector<const Lock*> out;
    for (const Lock& l : locks_) {
      // A lock is not an obstacle to itself; otherwise a container could be required to be open
      // before it may be opened.
      if (l.obj == o) continue;
      if (l.rule->opens == Opens::Container && o->IsUnder(*l.obj)) out.push_back(&l);
      for (const ObjectView* r : l.reveals)
        if (r && o->IsUnder(*r)) out.push_back(&l);
    }
    return out;
  }
  bool Reachable(const ObjectView* o) const {
    // The region must have been entered, and every container or puzzle around the object must be
    // open, however deeply they are nested.
    if (!reached_.count(RegionOf(o->Position()))) return false;
    for (const Lock* l : Around(o))
      if (!l->open) return false;
    return true;
  }
  bool LockReachable(const Lock& l) const {
    // A door can be worked from either room, so one entered side is enough and the object's own
    // position is not consulted. Other locks, stairs included, are reached like any object.
    if (l.rule->opens == Opens::Passage) return reached_.count(l.side_a) || reached_.count(l.side_b);
    return Reachable(l.obj);
  }
  bool Have(const std::vector<std::string>& needs) const {
    // Counts repeated kinds, so needs of {"Key", "Key"} take two keys in the bag. A kind whose
    // items are all used up leaves an empty queue and fails the test; an empty list of needs
    // passes.
    std::map<std::string, int> want;
    for (const auto& k : needs) want[k]++;
    for (const auto& [k, n] : want)
      if (auto it = bag_.find(k); it == bag_.end() || static_cast<int>(it->second.size()) < n) return false;
    return true;
  }

  void Conclude() {
    // Index both directions by kind: which items supply it and which locks take it. Unreached ones
    // are included, so the messages can tell a missing item from one that is locked away.
    std::map<std::string, std::vector<const Item*>> suppliers;
    for (const Item& i : items_) suppliers[i.kind].push_back(&i);
    std::map<std::string, std::vector<const Lock*>> users;
    for (const Lock& l : locks_)
      for (const auto& k : l.needs) users[k].push_back(&l);

    for (const ObjectView* o : ladder_missing_)
      Fail(o, "the stair it lets down has no \"Stair\" trigger to climb");
    for (const Lock& l : locks_) {
      if (l.open) continue;
      // The reasons are tried from the outside in: getting to the lock, then its padlock, then its
      // items. The first two end the report for this lock, as the needs would say little about one
      // that cannot be worked.
      if (!LockReachable(l)) {
        std::string why = "cannot be reached";
        for (const Lock* a : Around(l.obj))
          if (!a->open) why += ": it lies in " + a->obj->path + ", which never opens";
        if (l.rule->opens == Opens::Passage) why += " from either side";
        Fail(l.obj, why);
        continue;
      }
      if (l.after && !l.after->open) {
        Fail(l.obj, "stays shut: " + l.after->obj->path + " never opens");
        continue;
      }
      for (const auto& k : l.needs) {
        // With no supplier the level lacks the item altogether. Otherwise the item exists, and the
        // message lists every place it lies.
        if (suppliers[k].empty()) {
          Fail(l.obj, "needs " + k + ", but nothing in the level supplies " + k);
        } else {
          std::string where;
          for (const Item* i : suppliers[k]) where += (where.empty() ? "" : ", ") + i->obj->path;
          Fail(l.obj, "needs " + k + ", which cannot be reached before it (" + where + ")");
        }
      }
    }
    for (const Item& i : items_) {
      if (i.taken) continue;
      std::string why = "cannot be reached";
      for (const Lock* a : Around(i.obj))
        if (!a->open) why += ": " + a->obj->path + " never opens";
      if (!reached_.count(RegionOf(i.obj->Position())))
        why += ": nobody gets into " + Label(RegionOf(i.obj->Position()));
      Fail(i.obj, why);
    }
    const auto exits = view_.Named(kVictoryZoneName);
    bool out = false;
    // One entered exit is enough. A level without any exit object is not reported here.
    for (const ObjectView* e : exits)
      if (reached_.count(RegionOf(e->Position()))) out = true;
    if (!exits.empty() && !out) Fail(exits.front(), "the way out cannot be reached");
    if (!exits.empty() && out) report_.chain.push_back("reach the victory-zone");
    // The lookups above may have added kinds with an empty list. Those kinds came from a lock's
    // needs, so users is not empty for them and front() is not called on an empty list.
    for (const auto& [kind, list] : suppliers)
      if (kMustBeUsed.count(kind) && users[kind].empty())
        Fail(list.front()->obj, "a " + kind + " that nothing in the level takes");
    CheckUsedOn();
    // Two doors on one key kind: restoring a save unlocks a door once "the" key of its kind is used up.
    std::map<std::string, std::vector<const Lock*>> door_keys;
    for (const Lock& l : locks_)
      if (l.rule->type == std::string("DoorObject"))
        for (const auto& k : l.needs) door_keys[k].push_back(&l);
    // Reported once per kind, on the second door, even when three doors share it.
    for (const auto& [k, doors] : door_keys)
      if (doors.size() > 1)
        Fail(doors[1]->obj,
             "takes " + k + " like " + doors[0]->obj->path + ": a restored save would unlock both");
  }

  // The missions follow the chain when no act of a group needs, before it, an act of a later group:
  // the player doing what one group asks would otherwise complete a later group's mission early.
  void CheckMissions() {
    for (const ObjectView* ms : view_.With("MissionSystem")) {
      const ComponentView& c = *ms->Get("MissionSystem");
      const Json groups = c.fields.value("missionDatas", Json::array());
      if (groups.empty()) Fail(ms, "MissionSystem has no mission groups");
      struct Act {
        int event;
        size_t group;
        std::string who;
      };
      std::vector<Act> acts;
      // Maps an event to the group that asks for it. When several missions share an event, emplace
      // keeps the earliest group, so a later repeat does not count as being out of order.
      std::map<int, size_t> owner;
      for (size_t gi = 0; gi < groups.size(); ++gi) {
        const std::string group = groups[gi].value("MissionID", std::string());
        for (const auto& m : groups[gi].value("Missions", Json::array())) {
          const std::string who = "mission '" + m.value("MissionID", std::string()) + "' (" + group + ")";
          const int e = ActEvent(*ms, who, m);
          // ActEvent has already reported the reason, so the mission is just left out of the
          // comparison.
          if (e < 0) continue;
          acts.push_back({e, gi, who});
          owner.emplace(e, gi);
        }
      }
      for (const Act& a : acts) {
        // Dependencies often meet again, as two items from one room both lead back to its door;
        // the set keeps each event from being expanded twice.
        std::set<int> seen;
        std::vector<int> todo{a.event};
        while (!todo.empty()) {
          const int e = todo.back();
          todo.pop_back();
          if (!seen.insert(e).second) continue;
          // Only a strictly later group is a fault. If a mission of group 0 has event 9, which
          // depends on event 5 owned by group 1, it is reported; missions of one group may depend
          // on each other freely.
          if (e != a.event)
            if (auto it = owner.find(e); it != owner.end() && it->second > a.group) {
              const Act* later = nullptr;
              for (const Act& b : acts)
                if (b.event == e) later = &b;
              Fail(ms, a.who + " needs " + (later ? later->who : "a later mission") +
                           " done first: the groups do not follow the chain");
              // One conflict per mission is enough; the walk for this mission stops here.
              break;
            }
          for (int d : events_[static_cast<size_t>(e)].deps) todo.push_back(d);
        }
      }
    }
  }

  // The chain's event of a mission's act; -1 when the mission is malformed or its act never happens.
  int ActEvent(const ObjectView& ms, const std::string& who, const Json& m) {
    const std::string target = m.value("MissionTarget", std::string());
    std::vector<std::string> params;
    // An entry that is not a string becomes an empty one, which keeps the number and the positions
    // of the parameters.
    for (const auto& p : m.value("MissionParams", Json::array()))
      params.push_back(p.is_string() ? p.get<std::string>() : "");
    auto first_with = [&](const char* type) -> const ObjectView* {
      const auto all = view_.With(type);
      return all.empty() ? nullptr : all.front();
    };
    // The parameters must match in number, order and exact text.
    auto words = [&](std::initializer_list<const char*> expected) {
      if (params.size() != expected.size()) return false;
      size_t i = 0;
      for (const char* e : expected)
        if (params[i++] != e) return false;
      return true;
    };
    // Used for acts that consist of getting to an object; a missing entry means the simulation
    // never got there.
    auto reached = [&](const ObjectView* o) {
      if (auto it = reach_event_.find(o); it != reach_event_.end()) return it->second;
      Fail(&ms, who + ": " + o->path + " cannot be reached");
      return -1;
    };
    std::string act;
    if (!IsPoolName(target)) {
      Fail(&ms, who + ": '" + target + "' is not a kind");
      return -1;
    }
    if (target == "Door") {
      const auto doors = params.empty() ? std::vector<const ObjectView*>{} : view_.Named(params[0]);
      if (params.size() != 3 || doors.empty() || !doors.front()->Has("DoorObject") ||
          !IsPoolName(params[1]) ||
          (params[2] != "None" && params[2] != "Using" && params[2] != "Changing")) {
        Fail(&ms, who + ": a door reports [its name, the kind it requires, its state]");
        return -1;
      }
      // The key is gone by the time the door reports that it opens, so "Using" goes with the kind
      // "None" only.
      if (params[2] == "Using" && params[1] != "None") {
        Fail(&ms, who + ": a door that opens has used its key and reports \"None\" as its kind");
        return -1;
      }
      // All three states lead to the same event, the opening of the door, because the simulation
      // knows no finer steps.
      act = "open:" + doors.front()->path;
    } else {
      // For each of these kinds, the class that reports it and the one text it reports.
      const std::map<std::string, std::pair<const char*, const char*>> own_words = {
          {"Gate", {"GateObject", "open gate"}},
          {"Window", {"WindowObject", "open windows"}},
          {"PaintingKitchen", {"PaintingKitchenObject", "open stair"}},
          {"Laptop", {"LaptopObject", "open laptop"}},
          {"DogFood", {"DogFoodObject", "import medicine"}},
          {"Phone", {"PhoneObject", "call father to pizza"}},
          {"DoorRing", {"RingObject", "ringggg"}}};
      if (auto it = own_words.find(target); it != own_words.end()) {
        if (!words({it->second.second})) {
          Fail(&ms, who + ": " + target + " reports [\"" + it->second.second + "\"]");
          return -1;
        }
        const ObjectView* o = first_with(it->second.first);
        if (!o) {
          Fail(&ms, who + ": the level has no " + it->second.first);
          return -1;
        }
        // Neither class has a row in kLocks, so no "open:" event exists for them; reaching the
        // object counts as the act. This also returns before the way line check below.
        if (target == "Phone" || target == "DoorRing") return reached(o);
        act = "open:" + o->path;
      } else if (words({"claim"})) {
        bool reported = false;
        // One item of the kind with an announcing class is enough, even if others of that kind
        // stay silent.
        for (const Item& i : items_)
          if (i.kind == target)
            for (const auto& c : i.obj->components) reported = reported || kClaimReported.count(c.type);
        if (!reported) {
          Fail(&ms, who + ": no " + target + " in the level announces its claim");
          return -1;
        }
        act = "take:" + target;
      } else if (words({""})) {
        // A single empty parameter stands for looking at a ViewObject, and the first one of the
        // kind decides.
        for (const ObjectView* o : view_.With("ViewObject"))
          if (KindOf(*o) == target) return reached(o);
        Fail(&ms, who + ": no ViewObject of kind " + target);
        return -1;
      } else {
        Fail(&ms, who + ": no object reports (" + target + ", " + Join(params) + ")");
        return -1;
      }
      // The way line finds a non-door target through the direction system's object list.
      bool listed = false;
      for (const ObjectView* ds : view_.With("DirectionSystem"))
        for (const auto& e : ds->Get("DirectionSystem")->fields.value("_allOfObjects", Json::array()))
          if (const ObjectView* o = view_.Resolve(e); o && KindOf(*o) == target) listed = true;
      // Reported without returning: the event is still valid, so the order of the groups can be
      // checked as well.
      if (!listed)
        Fail(&ms, who + ": DirectionSystem lists no object of kind " + target + " for the way line");
    }
    auto it = act_event_.find(act);
    // The act is well formed but was never recorded, for example because its lock stayed shut.
    if (it == act_event_.end()) {
      Fail(&ms, who + ": its act never becomes possible in the escape chain");
      return -1;
    }
    return it->second;
  }

  // The object must not be null here, as its path is read directly.
  void Fail(const ObjectView* o, const std::string& m) { report_.problems.push_back({o->path, m}); }

  // A tap on a carried item in the item bar points the target marker at what it is used on
  // (`_requireOf`): every item that has a use names a thing that takes its kind.
  void CheckUsedOn() {
    for (const Item& i : items_) {
      if (!kMustBeUsed.count(i.kind)) continue;
      const ComponentView* carried = nullptr;
      for (const auto& c : i.obj->components)
        if (IsCarriedClass(c.type)) carried = &c;
      // A missing carried component and an unresolved reference are treated alike, as neither
      // gives the marker anything to point at.
      const ObjectView* target = carried ? view_.Ref(*carried, "_requireOf") : nullptr;
      if (!target) {
        Fail(i.obj, "a " + i.kind + " whose _requireOf names nothing: the item bar cannot point at its use");
        continue;
      }
      bool takes = false;
      // An object may have several locks, and it is enough that one of them takes the kind.
      for (const Lock& l : locks_)
        if (l.obj == target) takes |= std::find(l.needs.begin(), l.needs.end(), i.kind) != l.needs.end();
      if (!takes) Fail(i.obj, "_requireOf names " + target->path + ", which does not take a " + i.kind);
    }
  }

  const LevelView& view_;
  Report& report_;
  // A deque because Conclude and the locks hold pointers to elements, and appending does not move
  // them.
  std::deque<Item> items_;
  std::deque<Lock> locks_;  // a deque: locks point at each other
  std::vector<const ObjectView*> ladder_missing_;
  std::set<std::string> reached_;
  // Append-only: the maps below and the bag store indexes into it.
  std::vector<Event> events_;
  std::map<std::string, int> region_event_;  // the event that first let the boy into a region
  std::map<const Lock*, int> lock_event_;
  std::map<std::string, std::deque<int>> bag_;  // take events of the items not used up yet, by kind
  std::map<std::string, int> act_event_;
  std::map<const ObjectView*, int> reach_event_;
};

}  // namespace

// A fresh Chain for each call, so nothing carries over from one level to the next; the results
// remain in the report.
void CheckEscapeChain(const LevelView& view, Report& report) {
  Chain(view, report).Run();
}

}  // namespace level
