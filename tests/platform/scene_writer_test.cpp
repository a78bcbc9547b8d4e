// Live objects written as scene-file JSON and read back (src/platform/scene_writer.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene_writer.h"
#include "support/engine_fixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Has a reference to an object, to a transform, to a component and a list of references, since the
// writer must turn each kind into a path. The defaults matter too: a field that still equals its
// default is not written, which is why kLevel sets count to 3 and leaves label out.
class Wiring : public Component {
 public:
  template <class F>
  static void Reflect(F& f) {
    f.Field("count", &Wiring::count);
    f.Field("label", &Wiring::label);
    f.Field("target", &Wiring::target);
    f.Field("self", &Wiring::self);
    f.Field("lamp", &Wiring::lamp);
    f.Field("doors", &Wiring::doors);
  }
  int count = 1;
  std::string label = "wire";
  Handle<GameObject> target;
  Handle<Transform> self;
  Handle<Light> lamp;
  std::vector<Handle<Transform>> doors;
};

// Never registered and reflects no fields, so the writer has no type name to write for it.
class Unlisted : public Component {};

// Wiring refers both into Level and out to Outside/Lamp, so both forms of path get written. Light
// has a field called type, which clashes with the key that names the component, so its value sits
// under "fields".
constexpr const char* kLevel = R"({
  "objects": [
    { "name": "Level", "tag": "Room", "layer": 4, "components": [
        { "type": "Wiring", "count": 3, "target": "Level/Hall/Door", "self": "Level", "lamp": "Outside/Lamp",
          "doors": ["Level/Hall/Door", "Level/Hall", null] } ],
      "children": [
        { "name": "Hall", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 1, 2], "children": [
          { "name": "Door", "active": false, "components": [
            { "type": "BoxCollider", "isTrigger": true, "size": [4, 7, 1] },
            { "type": "MeshRenderer", "enabled": false, "material": { "name": "Oak", "color": "#A06A40" } } ] } ] },
        { "name": "Light", "components": [ { "type": "Light", "fields": { "type": "Directional" }, "intensity": 0.5 } ] }
      ] },
    { "name": "Outside", "children": [ { "name": "Lamp", "components": [ { "type": "Light" } ] } ] }
  ]
})";

class SceneWriterTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    engine().registry().Add<Wiring>("Wiring");
    // Tests in one process share this name, but they run one after another and TearDown removes
    // the folder each time.
    dir_ = fs::temp_directory_path() / ("sneakout_scene_writer_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Loads `text` as the scene and writes its object `name` back.
  Json LoadAndWrite(const std::string& text, const std::string& name, std::vector<std::string>* problems) {
    const fs::path file = dir_ / "level.json";
    std::ofstream(file) << text;
    std::string error;
    // The function returns a value, so a failed load cannot stop the test with ASSERT. It is
    // recorded here, and a missing object then gives a JSON null.
    EXPECT_TRUE(engine().LoadSceneFile(file, &error)) << error;
    GameObject* root = engine().FindByPath(name);
    if (!root) return nullptr;
    return WriteSceneObject(*root, engine().registry(), problems);
  }

  fs::path dir_;
};

TEST_F(SceneWriterTest, WrittenObjectsReadBackAsTheSameObjects) {
  std::vector<std::string> problems;
  const Json level = LoadAndWrite(kLevel, "Level", &problems);
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);

  // References inside the written object are relative to it, others go by their path from the top.
  const Json& wiring = level["components"][0];
  EXPECT_EQ(wiring["target"], "./Hall/Door");
  EXPECT_EQ(wiring["self"], ".");
  EXPECT_EQ(wiring["lamp"], "Outside/Lamp");
  // The null entry is written as well, so the other doors keep their places in the list.
  EXPECT_EQ(wiring["doors"], Json::parse(R"(["./Hall/Door", "./Hall", null])"));
  EXPECT_FALSE(wiring.contains("label")) << "a field left at its default is not written";
  const Json& door = level["children"][0]["children"][0];
  EXPECT_EQ(door["active"], false);
  EXPECT_EQ(door["components"][0],
            Json::parse(R"({"type": "BoxCollider", "isTrigger": true, "size": [4, 7, 1]})"));
  EXPECT_EQ(door["components"][1]["enabled"], false);
  EXPECT_EQ(level["children"][1]["components"][0]["fields"], Json::parse(R"({"type": "Directional"})"))
      << "a field named like an entry key goes in \"fields\"";

  // Read back beside the same outside object and written again: nothing is lost or changed.
  Json scene = Json::object();
  // Only Level was written, and its lamp reference leads to Outside. Without an Outside object
  // beside it the reference would not resolve and the load would be refused.
  scene["objects"] = Json::array({level, Json::parse(R"({"name": "Outside", "children": [
      {"name": "Lamp", "components": [{"type": "Light"}]}]})")});
  const Json again = LoadAndWrite(scene.dump(), "Level", &problems);
  // Comparing the two JSON values covers every field that was written. The checks after it look at
  // the live objects, where a reference could still have ended up on the wrong one.
  EXPECT_EQ(again, level);
  GameObject* hall = engine().FindByPath("Level/Hall");
  ASSERT_NE(hall, nullptr);
  // Compares the angle between the two rotations, because going through Euler angles and back can
  // change the last digits.
  EXPECT_NEAR(QuatAngle(hall->transform()->localRotation(), QuatFromEuler({0, 90, 0})), 0, 1e-3);
  auto* read = engine().FindByPath("Level")->GetComponent<Wiring>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->target.Get(), engine().FindByPath("Level/Hall/Door"));
  EXPECT_EQ(read->lamp.Get(), engine().FindByPath("Outside/Lamp")->GetComponent<Light>());
  EXPECT_EQ(read->count, 3);
}

TEST_F(SceneWriterTest, NamesWhatCannotBeReadBack) {
  std::vector<std::string> problems;
  // Called only to load the scene, so the JSON is dropped and no problem list is passed.
  LoadAndWrite(R"({"objects": [{"name": "Level", "children": [{"name": "Twin"}, {"name": "Twin"}]}]})",
               "Level", nullptr);
  GameObject* level = engine().FindByPath("Level");
  ASSERT_NE(level, nullptr);
  level->AddComponent<Unlisted>();
  // Targets the second Twin. Both children have the path "./Twin", so a reader could not tell
  // which one is meant, and the writer has to report it.
  level->AddComponent<Wiring>()->target = level->transform()->GetChild(1)->gameObject();
  const Json written = WriteSceneObject(*level, engine().registry(), &problems);
  ASSERT_EQ(problems.size(), 2u);
  // Problems come in the order of the components, and Unlisted was added before Wiring.
  EXPECT_NE(problems[0].find("Unlisted"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("./Twin"), std::string::npos) << problems[1];
  // The component that cannot be written is left out, and the rest of the object is still written.
  ASSERT_EQ(written["components"].size(), 1u);
  EXPECT_EQ(written["components"][0]["type"], "Wiring");
}

}  // namespace
