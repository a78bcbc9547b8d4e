/*
 * Checks that scene and template JSON becomes live objects with their fields and references filled
 * in, and that bad input is refused without disturbing the scene already loaded. A test component
 * with many kinds of field is the target of most of the text. Each test writes its files into a
 * temporary folder of its own, loads them through the engine or the template loader, and inspects
 * the result. Later tests cover scene changes by index, copies of live objects, and template files
 * that are shared or edited between reads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_file.h"
#include "support/engine_fixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

enum class Kind { None, Key, Door };
// The unnamed parameter only selects the overload for Kind. The table is static, so the returned
// span stays valid after the call.
std::span<const EnumEntry<Kind>> EnumTable(Kind) {
  static constexpr EnumEntry<Kind> table[] = {{Kind::None, "None"}, {Kind::Key, "Key"}, {Kind::Door, "Door"}};
  return table;
}

// A plain record, not a component. Its own Reflect lets a list of records be read field by field,
// and lets an error name both the element and the field inside it.
struct Slot {
  std::string label;
  // Scene text gives a path to an object and the handle ends up on that object's transform; null
  // leaves it empty.
  Handle<Transform> place;
  template <class F>
  static void Reflect(F& f) {
    f.Field("label", &Slot::label);
    f.Field("place", &Slot::place);
  }
};

// Test component with a member for each sort of value the tests read: numbers, text, flag, enum,
// vector, colour, references, a list of records and a template. Reflect ties each JSON key to its
// member, and a key that is not listed there makes the load fail.
class Probe : public Component {
 public:
  template <class F>
  static void Reflect(F& f) {
    f.Field("count", &Probe::count);
    f.Field("speed", &Probe::speed);
    f.Field("title", &Probe::title);
    f.Field("open", &Probe::open);
    f.Field("kind", &Probe::kind);
    f.Field("offset", &Probe::offset);
    f.Field("tint", &Probe::tint);
    f.Field("target", &Probe::target);
    f.Field("other", &Probe::other);
    f.Field("slots", &Probe::slots);
    f.Field("spawn", &Probe::spawn);
  }
  // awake_count is not in Reflect, so scene text cannot set it and it shows only what count held
  // when Awake ran.
  void Awake() override { awake_count = count; }  // fields are set before Awake

  int count = 0;
  float speed = 1;
  std::string title;
  bool open = false;
  Kind kind = Kind::None;
  Vec3 offset{0, 0, 0};
  Color tint;
  Handle<GameObject> target;
  // The path in the scene names an object, and the handle refers to the Probe on it. An object
  // without a Probe is an error.
  Handle<Probe> other;
  std::vector<Slot> slots;
  std::shared_ptr<const Prefab> spawn;
  // Starts at -1, so an Awake that never ran can be told from one that saw a count of 0.
  int awake_count = -1;
};

class SceneFileTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    engine().registry().Add<Probe>("Probe");
    // The process id and test name keep tests that run at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("sneakout_scene_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, so stale files cannot
    // affect the result.
    fs::remove_all(dir_);
    // This also creates dir_ itself, which Write needs because opening a file does not create its
    // folder.
    fs::create_directories(dir_ / "scenes");
    fs::create_directories(dir_ / "templates");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Replaces any earlier content of the file. The temporary stream is destroyed at the end of its
  // statement, so the text is flushed and closed before the path is returned.
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p;
  }

  fs::path dir_;
};

// Door refers to House/Hall and Bedroom Key, which both come later in the text, so references can
// be resolved only after all the objects exist. The template's "./Mesh" is relative to the object
// that holds the component.
constexpr const char* kGoodScene = R"({
  "templates": {
    "Key": {
      "name": "Key", "tag": "Item", "layer": 9,
      "components": [ { "type": "Probe", "kind": "Key", "target": "./Mesh" } ],
      "children": [ { "name": "Mesh" } ]
    }
  },
  "objects": [
    { "name": "House", "children": [
      { "name": "Kitchen", "position": [1, 2, 3], "rotation": [0, 90, 0], "children": [
        { "name": "Door", "components": [
          { "type": "Probe", "count": 3, "speed": 2.5, "title": "Kitchen door", "open": true, "kind": "Door",
            "offset": [0, 1, 0], "tint": "#FF000080", "target": "House/Hall", "other": "Bedroom Key",
            "slots": [ { "label": "left", "place": "House/Hall" }, { "label": "right", "place": null } ],
            "spawn": "Key" } ] } ] },
      { "name": "Hall", "active": false }
    ] },
    { "template": "Key", "name": "Bedroom Key", "position": [5, 0, 0],
      "components": [ { "type": "Probe", "count": 7 } ] }
  ]
})";

}  // namespace

TEST_F(SceneFileTest, LoadsObjectsFieldsReferencesAndTemplates) {
  ASSERT_TRUE(engine().LoadSceneFile(Write("good.json", kGoodScene)));
  GameObject* door = engine().FindByPath("House/Kitchen/Door");
  ASSERT_NE(door, nullptr);
  auto* p = door->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->awake_count, 3);
  EXPECT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->title, "Kitchen door");
  EXPECT_TRUE(p->open);
  EXPECT_EQ(p->kind, Kind::Door);
  EXPECT_EQ(p->offset, Vec3(0, 1, 0));
  // The last hex pair of #FF000080 is the alpha: 80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(p->tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(p->target.Get(), engine().FindByPath("House/Hall"));
  // Hall is inactive in the scene, so this also shows that references and path lookups reach
  // inactive objects.
  EXPECT_FALSE(p->target->activeSelf());
  ASSERT_EQ(p->slots.size(), 2u);
  EXPECT_EQ(p->slots[0].place.Get(), engine().FindByPath("House/Hall")->transform());
  EXPECT_FALSE(p->slots[1].place);
  // Door has no position of its own, so it sits at the Kitchen's origin, where x is 1. The
  // Kitchen's rotation does not move a child with a zero offset.
  EXPECT_NEAR(door->transform()->position().x, 1.0f, 1e-5f);

  // The template instance: the template's own component with the instance's override, and a relative
  // reference that points inside the instance.
  GameObject* key = engine().FindByPath("Bedroom Key");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->tag(), "Item");
  EXPECT_EQ(key->layer(), 9);
  // One Probe, not two: the instance's entry is merged into the template's component of the same
  // type. Count 7 comes from the instance, while kind Key is kept from the template.
  ASSERT_EQ(key->GetComponents<Probe>().size(), 1u);
  EXPECT_EQ(key->GetComponent<Probe>()->count, 7);
  EXPECT_EQ(key->GetComponent<Probe>()->kind, Kind::Key);
  EXPECT_EQ(key->GetComponent<Probe>()->target.Get(), engine().FindByPath("Bedroom Key/Mesh"));
  EXPECT_EQ(p->other.Get(), key->GetComponent<Probe>());

  // A template field makes copies that refer inside themselves.
  ASSERT_TRUE(p->spawn);
  GameObject* copy = engine().Instantiate(*p->spawn, Vec3(0, 0, 9), QuatIdentity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Key(Clone)");
  // The search starts at the copy's own transform because Bedroom Key has a child called Mesh as
  // well.
  EXPECT_EQ(copy->GetComponent<Probe>()->target.Get(), copy->transform()->Find("Mesh")->gameObject());
  EXPECT_EQ(copy->transform()->position().z, 9.0f);
}

TEST_F(SceneFileTest, BrokenFilesAreRefusedWithFileObjectAndFieldAndNothingIsLoaded) {
  ASSERT_TRUE(engine().LoadSceneFile(Write("good.json", kGoodScene)));
  // Taken with the good scene loaded, this is the number every refused load must leave unchanged.
  const size_t objects_before = engine().LiveObjectCount();
  struct Case {
    const char* what;
    std::string text;
    // Pieces of text that must all appear in the error message, so that it leads an author to the
    // file, object and field.
    std::vector<std::string> mentions;
  };
  // Several numbers sit just past a type's range. 4294967297 is 2^32 + 1 and would become 1 if cut
  // to 32 bits, a valid layer and also Kind::Key; 4294967296 would become 0 and name child B. 1e39
  // fits a double but not a float, whose largest value is about 3.4e38, and 1e400 does not fit a
  // double either.
  std::vector<Case> cases = {
      {"bad JSON", R"({"objects": [ {"name": "A", } ]})", {"broken.json", "JSON"}},
      {"unknown component", R"({"objects": [ {"name": "A", "children": [ {"name": "B", "components": [ {"type": "Nope"} ]} ]} ]})",
       {"broken.json", "A/B", "Nope"}},
      {"unknown field", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "cuont": 1} ]} ]})",
       {"broken.json", "'A'", "Probe", "cuont"}},
      {"wrong type", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "count": "three"} ]} ]})",
       {"broken.json", "'A'", "count", "whole number"}},
      {"bad enum name", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "kind": "Keyy"} ]} ]})",
       {"broken.json", "kind", "Keyy"}},
      {"unresolved reference", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "target": "A/Missing"} ]} ]})",
       {"broken.json", "'A'", "target", "A/Missing"}},
      {"reference to the wrong component", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "other": "B"} ]}, {"name": "B"} ]})",
       {"broken.json", "other", "no Probe"}},
      {"ambiguous reference", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "target": "B"} ]}, {"name": "B"}, {"name": "B"} ]})",
       {"broken.json", "target", "ambiguous"}},
      {"field inside a record", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "slots": [ {"label": 4} ]} ]} ]})",
       {"broken.json", "slots", "element 0", "label"}},
      {"unknown template", R"({"objects": [ {"name": "A", "template": "Ghost"} ]})", {"broken.json", "'A'", "Ghost"}},
      {"unknown object key", R"({"objects": [ {"name": "A", "posiiton": [0, 0, 0]} ]})", {"broken.json", "posiiton"}},
      {"vector of the wrong size", R"({"objects": [ {"name": "A", "position": [0, 0]} ]})", {"broken.json", "position"}},
      {"layer out of range", R"({"objects": [ {"name": "A", "layer": 40} ]})", {"broken.json", "layer"}},
      {"template that uses itself", R"({"templates": {"T": {"name": "T", "template": "T"}}, "objects": [ {"name": "A", "template": "T"} ]})",
       {"broken.json", "template"}},
      {"name that is not a text", R"({"objects": [ {"name": 5} ]})", {"broken.json", "name"}},
      {"number beyond a double", R"({"objects": [ {"name": "A", "position": [1e400, 0, 0]} ]})", {"broken.json"}},
      {"held-object reference with a bad index", R"({"objects": [ {"name": "A", "template": "#held:x"} ]})",
       {"broken.json", "'A'", "#held:x"}},
      {"held-object reference beyond the integer range", R"({"objects": [ {"name": "A", "template": "#held:99999999999999999999"} ]})",
       {"broken.json", "'A'", "#held"}},
      {"position beyond a float", R"({"objects": [ {"name": "A", "position": [1e39, 0, 0]} ]})", {"broken.json", "position"}},
      {"template outside the assets folder", R"({"objects": [ {"name": "A", "template": "../../etc/passwd"} ]})",
       {"broken.json", "'A'", "assets folder"}},
      {"template by an absolute path", R"({"objects": [ {"name": "A", "template": "/tmp/t"} ]})",
       {"broken.json", "'A'", "assets folder"}},
      {"layer beyond the integer range", R"({"objects": [ {"name": "A", "layer": 4294967297} ]})", {"broken.json", "layer"}},
      {"whole number out of its field's range", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "count": 1e12} ]} ]})",
       {"broken.json", "'A'", "count"}},
      // Numbers that, cut down to their type, would name a value or a child they do not name.
      {"value number beyond the enum's range", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "kind": 4294967297} ]} ]})",
       {"broken.json", "'A'", "kind", "4294967297"}},
      {"child index beyond the integer range",
       R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "target": {"child": [4294967296]}} ], )"
       R"("children": [ {"name": "B"} ]} ]})",
       {"broken.json", "'A'", "target", "no child"}},
  };
  std::string deep = R"({"name": "A"})";
  // Each pass wraps the text in one more parent, giving 3001 nested objects. The error must
  // mention the depth, so a limit has to stop the load.
  for (int i = 0; i < 3000; ++i) deep = R"({"name": "A", "children": [)" + deep + "]}";
  cases.push_back({"objects nested thousands deep", R"({"objects": [)" + deep + "]}", {"broken.json", "deeper"}});
  // The brackets balance, so the syntax is valid. The message must be about nesting, not about
  // position having the wrong shape.
  cases.push_back({"lists nested thirty thousand deep",
                   R"({"objects": [ {"name": "A", "position": )" + std::string(30000, '[') + std::string(30000, ']') + "} ]}",
                   {"broken.json", "nests deeper"}});
  for (const auto& c : cases) {
    // A new capture for each case, in place before the load, so a message logged for an earlier
    // case cannot satisfy the check.
    log::Capture capture;
    std::string error;
    EXPECT_FALSE(engine().LoadSceneFile(Write("broken.json", c.text), &error)) << c.what;
    for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(capture.Contains(error)) << c.what << ": the refusal is logged";
    // An equal count shows that objects built before the error was found are gone again, and that
    // none of the old scene's objects were lost.
    EXPECT_EQ(engine().LiveObjectCount(), objects_before) << c.what;
    EXPECT_NE(engine().FindByPath("House/Kitchen/Door"), nullptr) << c.what << ": the current scene stays";
    EXPECT_EQ(engine().FindByPath("A"), nullptr) << c.what;
  }
}

TEST_F(SceneFileTest, LoadingByIndexReplacesTheSceneAndKeepsSurvivors) {
  // A file's place in this list is its scene index: first.json is 0 and second.json is 1.
  Write("scenes/index.json", R"(["first.json", "second.json"])");
  Write("scenes/first.json", R"({"objects": [ {"name": "Old"}, {"name": "Keeper"} ]})");
  // This file does not define Keeper, so the reference can resolve only to the object that
  // survived from the first scene.
  Write("scenes/second.json", R"({"objects": [ {"name": "New", "components": [ {"type": "Probe", "target": "Keeper"} ]} ]})");
  engine().SetSceneCatalog(SceneCatalog::FromAssetDir(dir_));
  ASSERT_TRUE(engine().LoadSceneNow(0));
  engine().DontDestroyOnLoad(engine().Find("Keeper"));
  std::vector<int> loaded;
  // Added after scene 0 was loaded, so only the load of scene 1 is recorded.
  engine().AddSceneLoadedListener([&](int index) { loaded.push_back(index); });

  engine().LoadScene(1);  // asked during a frame: happens at its end
  EXPECT_NE(engine().Find("Old"), nullptr);
  // The requested load takes place within this frame; until then Old is still there.
  RunFrames(1);
  EXPECT_EQ(engine().Find("Old"), nullptr);
  ASSERT_NE(engine().Find("New"), nullptr);
  EXPECT_EQ(engine().Find("New")->GetComponent<Probe>()->target.Get(), engine().Find("Keeper"));
  EXPECT_EQ(engine().activeSceneIndex(), 1);
  EXPECT_EQ(loaded, std::vector<int>{1});
  // The catalog has two scenes, so index 5 is refused, and New must still be there afterwards.
  EXPECT_FALSE(engine().LoadSceneNow(5));
  EXPECT_NE(engine().Find("New"), nullptr);
}

TEST_F(SceneFileTest, CopiesOfLiveObjectsRemapInnerReferencesAndKeepOuterOnes) {
  ASSERT_TRUE(engine().LoadSceneFile(Write("good.json", kGoodScene)));
  GameObject* key = engine().FindByPath("Bedroom Key");
  auto* original = key->GetComponent<Probe>();
  // Points other at an object outside the one to be copied, while target still points at the key's
  // own Mesh. The copy then has one reference of each sort.
  original->other = engine().FindByPath("House/Kitchen/Door")->GetComponent<Probe>();
  // Differs from the 7 in the file, so the checks below show that the copy takes the live value
  // and not the one that was loaded.
  original->count = 11;

  GameObject* copy = engine().Instantiate(key);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Bedroom Key(Clone)");
  auto* p = copy->GetComponent<Probe>();
  EXPECT_EQ(p->count, 11);
  // The copied fields are in place before the copy's Awake runs, just as with a loaded object.
  EXPECT_EQ(p->awake_count, 11);
  EXPECT_EQ(p->target.Get(), copy->transform()->Find("Mesh")->gameObject()) << "inner reference follows the copy";
  EXPECT_EQ(p->other.Get(), original->other.Get()) << "outer reference stays";
  EXPECT_EQ(copy->transform()->position(), key->transform()->position());
}

TEST_F(SceneFileTest, TemplatesLoadFromAssetFilesOnceAndKeepTheirIdentity) {
  Write("templates/Crate.json", R"({"name": "Crate", "components": [ {"type": "Probe", "title": "crate"} ]})");
  Write("scenes/index.json", R"(["s.json"])");
  // No templates block defines this name, so it is looked up as a path below the asset folder,
  // without the .json ending.
  Write("scenes/s.json", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "spawn": "templates/Crate"} ]},
                                           {"name": "B", "components": [ {"type": "Probe", "spawn": "templates/Crate"} ]} ]})");
  engine().SetSceneCatalog(SceneCatalog::FromAssetDir(dir_));
  ASSERT_TRUE(engine().LoadSceneNow(0));
  auto a = engine().Find("A")->GetComponent<Probe>()->spawn;
  auto b = engine().Find("B")->GetComponent<Probe>()->spawn;
  ASSERT_TRUE(a);
  // Both fields hold the very same template object, so code may compare templates by pointer.
  EXPECT_EQ(a.get(), b.get());
  GameObject* crate = engine().Instantiate(*a);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->GetComponent<Probe>()->title, "crate");
}

// Every engine of a process reads the same template files; a file changed in between is read as it is
// now, and a broken one is refused, naming the file, on every read.
TEST_F(SceneFileTest, ATemplateFileChangedOrBrokenSinceTheLastReadIsReadAsItIsNow) {
  const fs::path file = Write("templates/Crate.json", R"({"name": "Crate", "components": [ {"type": "Probe", "title": "one"} ]})");
  const auto first = LoadPrefabFile(file);
  ASSERT_TRUE(first);
  EXPECT_EQ(LoadPrefabFile(file).get(), first.get()) << "the same text is not parsed again";
  // Other text of the same length, as an edit in place leaves it.
  Write("templates/Crate.json", R"({"name": "Crate", "components": [ {"type": "Probe", "title": "two"} ]})");
  // Both titles have three letters, so the file size is unchanged and cannot be what reveals the
  // edit.
  const auto second = LoadPrefabFile(file);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->object["components"][0]["title"], "two");
  Write("templates/Crate.json", R"({"name": "Crate", "components": [ )");
  // Read twice, so that neither the last good template nor a remembered failure without a message
  // can be returned the second time.
  for (int read = 0; read < 2; ++read) {
    std::string why;
    EXPECT_FALSE(LoadPrefabFile(file, &why)) << "read " << read;
    EXPECT_NE(why.find(file.string()), std::string::npos) << why;
  }
  Write("templates/Crate.json", R"({"name": "Crate", "components": [ {"type": "Probe", "title": "one"} ]})");
  // A refusal must not stick: once the file is whole again it loads. Only the content is checked
  // here, not whether the pointer equals first.
  const auto back = LoadPrefabFile(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->object["components"][0]["title"], "one");
}
