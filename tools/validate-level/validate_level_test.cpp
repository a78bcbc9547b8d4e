// The validator on copies of the shipped house, each broken in one way a designer could break it: the
// copy must be refused with a problem that names the object at fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "platform/storage.h"
#include "validate-level/level_rules.h"

namespace {

namespace fs = std::filesystem;
using level::Json;

// The object description at `path` ("Props/Bathroom/Padlock") inside the template's root, and its parent's
// list of children.
Json* FindObject(Json& root, const std::string& path, Json** siblings = nullptr, size_t* index = nullptr) {
  // Each turn takes one step of the path: "MotherWay/7" gives "MotherWay", then "7", and the first
  // child bearing the name is taken. An empty path returns root itself and leaves siblings and
  // index untouched.
  Json* at = &root;
  size_t start = 0;
  while (start < path.size()) {
    const size_t slash = path.find('/', start);
    const std::string step =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Json* next = nullptr;
    if (at->contains("children"))
      for (size_t i = 0; i < (*at)["children"].size(); ++i)
        if ((*at)["children"][i].value("name", "") == step) {
          // Both are overwritten at every matched step, so after a full walk they describe the
          // last object's place in its parent's list. If a later step fails they keep values from
          // a higher level, so test the returned pointer before using them.
          if (siblings) *siblings = &(*at)["children"];
          if (index) *index = i;
          next = &(*at)["children"][i];
          break;
        }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

// Rewrites, at any depth, the string values that equal `from` as a whole. Object keys stay, and so
// does a longer path that merely begins with `from`, so references to children of a moved object
// need a call of their own.
void MoveReferences(Json& j, const std::string& from, const std::string& to) {
  if (j.is_string() && j.get<std::string>() == from)
    j = to;
  else if (j.is_array() || j.is_object())
    for (auto& e : j) MoveReferences(e, from, to);
}

// Every list entry naming `path` is taken out, as a designer does who deletes the object.
void DropReferences(Json& j, const std::string& path) {
  if (j.is_array()) {
    // Goes from the back because erase shifts the later entries down: in [A, P, P] the entries at
    // 2 and 1 go and A at 0 is still visited. Counting up would skip the second P.
    for (size_t i = j.size(); i-- > 0;)
      if (j[i].is_string() && j[i].get<std::string>() == path) j.erase(i);
  }
  // Descends into what is left. A field that holds the path directly, outside a list, keeps it,
  // because a plain string is neither a list nor an object here.
  if (j.is_array() || j.is_object())
    for (auto& e : j) DropReferences(e, path);
}

// Gives each test its own copy of the assets. A test edits house_ and pending_ in memory, and
// Validate writes them into the copy and runs the rules on it, so the shipped files are never
// written.
class BrokenHouse : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time in separate
    // processes out of each other's directories.
    dir_ = fs::temp_directory_path() / ("validate_level_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same id may have left; a missing directory is no
    // error here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(SNEAKOUT_ASSET_DIR, dir_ / "assets", fs::copy_options::recursive);
    house_ = Json::parse(platform::ReadTextFile(dir_ / "assets/templates/house.json").value());
    pending_ = Json::parse(platform::ReadTextFile(dir_ / "assets/templates/house.pending.json").value());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the (edited) house into the copy and validates the copy.
  level::Report Validate() {
    // Both files are written each time, since an edit may touch either and the validator reads
    // them from disk, not from house_ and pending_.
    platform::WriteTextFile(dir_ / "assets/templates/house.json", house_.dump(1));
    platform::WriteTextFile(dir_ / "assets/templates/house.pending.json", pending_.dump(1));
    // The scene file is passed by its own path, while its templates come from the edited copy. The
    // index -1 is what the command-line tool passes for a scene outside the shipped list.
    return level::ValidateScene(dir_ / "assets", HOUSE_SCENE, -1);
  }

  // One and the same problem must match: the object's path exactly, the message by a part of it.
  // Further problems in the report do not matter, as one breakage can upset several rules.
  static bool Names(const level::Report& r, const std::string& object, const std::string& words) {
    for (const auto& p : r.problems)
      if (p.object == object && p.message.find(words) != std::string::npos) return true;
    return false;
  }
  static std::string All(const level::Report& r) {
    std::string out;
    for (const auto& p : r.problems) out += "  " + p.object + ": " + p.message + "\n";
    return out;
  }

  fs::path dir_;
  Json house_, pending_;
};

TEST_F(BrokenHouse, TheShippedHousePassesAndHasAnEscapeInOrder) {
  const level::Report r = Validate();
  EXPECT_TRUE(r.problems.empty()) << All(r);
  // Must stop the test here, because back() on an empty chain is undefined.
  ASSERT_FALSE(r.chain.empty());
  EXPECT_EQ(r.chain.back(), "reach the victory-zone");
}

// Paths come in three forms: FindObject takes them from inside the template's root
// ("Props/Kitchen"), references in the data start with "./", and the report puts the root's name
// first ("House/Props/Kitchen").
struct Breakage {
  const char* what;
  std::function<void(Json& house, Json& pending)> edit;
  const char* object;  // the object the problem must name
  const char* words;   // and what it must say about it
};

TEST_F(BrokenHouse, EachBreakageIsReportedOnTheObjectAtFault) {
  // A failed ASSERT inside an edit leaves just that lambda, which is why the lambdas return void.
  // The loop below still validates the house as far as it was edited.
  const Breakage cases[] = {
      {"the parents' door loses its key (the lock pick is removed)",
       [](Json& h, Json&) {
         // An object is deleted through its parent's list, hence the siblings and the index.
         Json* siblings = nullptr;
         size_t i = 0;
         ASSERT_NE(FindObject(h, "Props/Bathroom/Medicine Cabinet/Lock Pick", &siblings, &i), nullptr);
         siblings->erase(i);
         // The guidance's list of objects loses it too.
         DropReferences(h, "./Props/Bathroom/Medicine Cabinet/Lock Pick");
       },
       "House/Doors/cua2", "needs KeyBedRoom, but nothing in the level supplies KeyBedRoom"},
      {"the knife no longer says what it is used on",
       [](Json& h, Json&) {
         Json* knife = FindObject(h, "Props/Kitchen/Kitchen Knife");
         ASSERT_NE(knife, nullptr);
         for (Json& c : (*knife)["components"])
           if (c["type"] == "KnifeObject") c.erase("_requireOf");
       },
       "House/Props/Kitchen/Kitchen Knife", "whose _requireOf names nothing"},
      {"the crowbar says it is used on the garden gate",
       [](Json& h, Json&) {
         Json* crowbar = FindObject(h, "Props/DryingRoom/Paper Box/Crowbar");
         ASSERT_NE(crowbar, nullptr);
         for (Json& c : (*crowbar)["components"])
           if (c["type"] == "CrowBarObject") c["_requireOf"] = "./Props/Yard/Garden Gate";
       },
       "House/Props/DryingRoom/Paper Box/Crowbar", "which does not take a CrowBar"},
      {"the mother's dog route is renamed",
       [](Json& h, Json&) {
         // The renamed route still exists but no longer answers to "7", so the problem is expected
         // on the parent in which the name is looked up.
         Json* route = FindObject(h, "MotherWay/7");
         ASSERT_NE(route, nullptr);
         (*route)["name"] = "7b";
       },
       "House/MotherWay", "no route named \"7\""},
      {"Tom's bedroom floor leaves the floor layer",
       [](Json& h, Json&) {
         Json* floor = FindObject(h, "Rooms/Bedroom/Bedroom Floor");
         ASSERT_NE(floor, nullptr);
         (*floor)["layer"] = 0;
       },
       "House/Player", "stands over no floor"},
      {"the garage key is put in the garage it opens",
       [](Json& h, Json&) {
         // The key still exists, so this is not the missing-supplier case above: the door and its
         // key now wait for each other.
         Json* key = FindObject(h, "Props/LockedRoom/Pendulum Clock/Garage Key");
         ASSERT_NE(key, nullptr);
         (*key)["position"] = Json::array({-43, 2, -16.25});  // in the clock's frame: the garage
       },
       "House/Doors/cua8", "needs KeyGarage, which cannot be reached before it"},
      {"an interactive object is moved into its room object",
       [](Json& h, Json& pending) {
         Json* siblings = nullptr;
         size_t i = 0;
         Json* cube = FindObject(h, "Props/Bedroom/Rubix Cube", &siblings, &i);
         ASSERT_NE(cube, nullptr);
         // Copied before the erase, since cube points into the very list that is about to change.
         Json moved = *cube;
         siblings->erase(i);
         (*FindObject(h, "Rooms/Bedroom"))["children"].push_back(moved);
         // References to it follow it, and so do the components that wait for their types.
         MoveReferences(h, "./Props/Bedroom/Rubix Cube", "./Rooms/Bedroom/Rubix Cube");
         MoveReferences(pending, "./Props/Bedroom/Rubix Cube", "./Rooms/Bedroom/Rubix Cube");
         // The pending list names its objects without the leading "./", which MoveReferences,
         // comparing whole strings, does not match.
         for (auto& e : pending["components"])
           if (e["object"] == "Props/Bedroom/Rubix Cube") e["object"] = "Rooms/Bedroom/Rubix Cube";
       },
       "House/Rooms/Bedroom/Rubix Cube", "lies inside the room object House/Rooms/Bedroom"},
      {"the key lies at the front of the top drawer, where the drawer's front hides it",
       [](Json& h, Json&) {
         // Fails at the centre ray, which meets the drawer's front before the key. The check stops
         // there, so the share of the key that shows is never measured.
         Json* key = FindObject(h, "Props/Bedroom/Dresser/Drawer_1/Bedroom Key");
         ASSERT_NE(key, nullptr);
         (*key)["position"] = Json::array({-2, 0.505, 1.3});
       },
       "House/Props/Bedroom/Dresser/Drawer_1/Bedroom Key",
       "reach House/Props/Bedroom/Dresser/Drawer_1/Front_1 instead of it"},
      {"the medicine cabinet's shelf is put just over the lock pick",
       [](Json& h, Json&) {
         // The expected words come from the later measurement of what shows, so the centre ray
         // must still reach the lock pick and less than 60% of it, or fewer than 300 pixels, may
         // show.
         Json* shelf = FindObject(h, "Props/Bathroom/Medicine Cabinet/Shelf");
         ASSERT_NE(shelf, nullptr);
         (*shelf)["position"] = Json::array({0, 0.3, 0.6});
       },
       "House/Props/Bathroom/Medicine Cabinet/Lock Pick",
       "the rest is behind House/Props/Bathroom/Medicine Cabinet/Shelf"},
      {"the top drawer's front is made flush with the dresser's top",
       [](Json& h, Json&) {
         // A pair is reported on the path that sorts first, so Body/Top is named before
         // Drawer_1/Front_1. The colon right after the front's path in the expected words means
         // the pair was found in the closed pose; an open one would add "when the furniture is
         // open" there.
         Json* front = FindObject(h, "Props/Bedroom/Dresser/Drawer_1/Front_1");
         ASSERT_NE(front, nullptr);
         (*front)["position"] = Json::array({0, 0.1, 1.65});
         (*front)["scale"] = Json::array({7.6, 1.5, 0.2});
       },
       "House/Props/Bedroom/Dresser/Body/Top",
       "in one plane with a face of House/Props/Bedroom/Dresser/Drawer_1/Front_1: the two flicker"},
      {"the living-room rug is laid into the floor, level with it",
       [](Json& h, Json&) {
         Json* rug = FindObject(h, "Rooms/LivingRoom/Furniture/Rug");
         ASSERT_NE(rug, nullptr);
         (*rug)["position"] = Json::array({-55, -0.025, -8});
       },
       "House/Rooms/LivingRoom/Furniture/Rug",
       "in one plane with a face of House/Rooms/LivingRoom/LivingRoom Floor"},
      {"two candles' parts share one name, so a tap could pick the candle in the other holder",
       [](Json& h, Json&) {
         Json* part = FindObject(h, "Props/Garret/Candle Holders/Holder 3/4/3-4.candle");
         ASSERT_NE(part, nullptr);
         (*part)["name"] = "2-4.candle";
         // The references follow the new name, so the shared name is the one thing broken.
         MoveReferences(h, "./Props/Garret/Candle Holders/Holder 3/4/3-4.candle",
                        "./Props/Garret/Candle Holders/Holder 3/4/2-4.candle");
       },
       "House/Props/Garret/Candle Holders/Holder 3/4/2-4.candle", "two candles have parts named"},
      {"the wall cupboard's right wing opens flat against the kitchen wall",
       [](Json& h, Json&) {
         Json* cupboard = FindObject(h, "Props/Kitchen/Wall Cupboard");
         ASSERT_NE(cupboard, nullptr);
         // Shows that a CabinetObject was found; without it the house would go on unbroken and the
         // failure would point at the rule instead of the edit.
         bool set = false;
         for (auto& c : (*cupboard)["components"])
           if (c["type"] == "CabinetObject") c["_Infos"][1]["_Target"] = 90, set = true;
         ASSERT_TRUE(set);
       },
       "House/Props/Kitchen/Wall Cupboard/Right Wing/Right Panel",
       "in one plane with a face of House/Rooms/Kitchen/Kitchen Wall E 1 when the furniture is open"},
  };
  for (const Breakage& b : cases) {
    SCOPED_TRACE(b.what);
    // Read afresh from the shipped assets, as the copy holds the previous case's breakage after
    // Validate.
    house_ = Json::parse(platform::ReadTextFile(SNEAKOUT_ASSET_DIR "/templates/house.json").value());
    pending_ =
        Json::parse(platform::ReadTextFile(SNEAKOUT_ASSET_DIR "/templates/house.pending.json").value());
    b.edit(house_, pending_);
    const level::Report r = Validate();
    EXPECT_TRUE(Names(r, b.object, b.words)) << "expected " << b.object << ": " << b.words << ", got\n"
                                             << All(r);
  }
}

}  // namespace

namespace {

// The chore scene, broken the ways a designer could break it.
class BrokenChores : public BrokenHouse {
 protected:
  // Edits the chore scene itself rather than a template: the root object named "MiniGame" is
  // handed to `edit`, so paths inside it start at "Game1". The result stays in the copy until it
  // is replaced.
  level::Report ValidateChores(const std::function<void(Json& root)>& edit) {
    const fs::path file = dir_ / "assets/scenes/minigame.json";
    Json scene = Json::parse(platform::ReadTextFile(file).value());
    for (Json& o : scene["objects"])
      if (o.value("name", "") == "MiniGame") edit(o);
    platform::WriteTextFile(file, scene.dump(1));
    return level::ValidateScene(dir_ / "assets", file, 2);
  }
};

TEST_F(BrokenChores, TheShippedChoresPassAndEachBreakageNamesTheChore) {
  const level::Report shipped = ValidateChores([](Json&) {});
  EXPECT_TRUE(shipped.problems.empty()) << All(shipped);
  struct ChoreBreakage {
    const char* what;
    std::function<void(Json& root)> edit;
    const char* object;
    const char* words;
  };
  // Returns a pointer into the scene, so that an assignment through it changes what is written
  // out, or null when the object or the component is absent.
  auto component = [](Json& root, const std::string& path, const std::string& type) -> Json* {
    Json* o = FindObject(root, path);
    if (!o) return nullptr;
    for (Json& c : (*o)["components"])
      if (c["type"] == type) return &c;
    return nullptr;
  };
  const ChoreBreakage cases[] = {
      {"one stain more counted than the bathroom has",
       [&](Json& root) { (*component(root, "Game1", "MiniGame1"))["NumberOfStain"] = 9; }, "MiniGame/Game1",
       "NumberOfStain is 9 but 8"},
      {"the gate's father marker deleted",
       [](Json& root) {
         Json* siblings = nullptr;
         size_t i = 0;
         ASSERT_NE(FindObject(root, "Game3/Position/Father", &siblings, &i), nullptr);
         siblings->erase(i);
       },
       "MiniGame/Game3/Position", "no marker named \"Father...\""},
      {"a checkpoint renamed",
       [](Json& root) {
         (*FindObject(root, "Game4/Garden/Checkpoints/Checker2"))["name"] = "Gate Post";
         // Keeps the list of checkpoints pointing at the renamed object, so that its name is at
         // issue and not a dangling reference.
         MoveReferences(root, "./Game4/Garden/Checkpoints/Checker2", "./Game4/Garden/Checkpoints/Gate Post");
       },
       "MiniGame/Game4/Garden/Checkpoints/Gate Post", "must start with \"Checker\""},
      {"a shelf object moved off the packing layer",
       [](Json& root) { (*FindObject(root, "Game5/Storeroom/Objects/Globe"))["layer"] = 0; },
       "MiniGame/Game5/Storeroom/Objects/Globe", "cannot hit"},
  };
  for (const ChoreBreakage& b : cases) {
    SCOPED_TRACE(b.what);
    // ValidateChores reads the file it wrote last, so without this the stain count of 9 would
    // carry over into the next case. The target exists already, hence the overwrite option.
    fs::copy_file(SNEAKOUT_ASSET_DIR "/scenes/minigame.json", dir_ / "assets/scenes/minigame.json",
                  fs::copy_options::overwrite_existing);
    const level::Report r = ValidateChores(b.edit);
    EXPECT_TRUE(Names(r, b.object, b.words)) << All(r);
  }
}

}  // namespace
