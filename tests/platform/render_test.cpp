/*
 * Checks how a mesh renderer arrives at the colour and texture it draws with, starting from a
 * shared material, a private copy or a property block. It then checks how scene text turns into
 * those materials, into render textures and into line settings. The scene tests share one engine
 * and hand text to a builder, which ends with Commit when the text is accepted and with Abort when
 * it is refused. The last test covers line points held in an object's local space.
 */
#include "platform/render.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_file.h"

namespace platform {
namespace {

// Neither colour is white, which a new Material is expected to have, so a check against them
// cannot pass on an untouched default.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST(RenderTest, MaterialCopiesOnFirstUseAndLeavesTheSharedOneAlone) {
  Engine engine;
  auto wood = std::make_shared<Material>("Wood");
  wood->color = kBlue;
  auto* a = engine.CreateObject("A")->AddComponent<MeshRenderer>();
  auto* b = engine.CreateObject("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(wood);
  b->SetSharedMaterial(wood);

  // The first call gives this renderer its own copy, so the writes through own reach neither wood
  // nor b.
  Material* own = a->material();
  own->color = kRed;
  own->SetFloat("_Glossiness", 0.8f);
  EXPECT_EQ(a->material(), own) << "a second call must not copy again";

  EXPECT_EQ(wood->color, kBlue);
  EXPECT_FALSE(wood->HasProperty("_Glossiness"));
  EXPECT_EQ(b->sharedMaterial(), wood);
  // Once the copy exists, sharedMaterial() returns it too, so code that still needs the original
  // must hold its own pointer, as wood does here.
  EXPECT_EQ(a->sharedMaterial().get(), own);
  EXPECT_EQ(own->name, "Wood (Instance)");
  EXPECT_EQ(a->EffectiveColor(), kRed);
  EXPECT_EQ(b->EffectiveColor(), kBlue);

  // Assigning a shared material ends the use of the copy. The test does not touch own after this,
  // because nothing here keeps the copy alive.
  a->SetSharedMaterial(wood);
  EXPECT_FALSE(a->hasInstanceMaterial());
  EXPECT_EQ(a->EffectiveColor(), kBlue);
}

TEST(RenderTest, PropertyBlockOverridesOneRendererWithoutCopying) {
  Engine engine;
  auto paint = std::make_shared<Material>("Paint");
  paint->mainTexture = std::make_shared<Texture>("textures/wall.png");
  auto* r = engine.CreateObject("Wall")->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(paint);

  MaterialPropertyBlock block;
  // Overrides are matched by property name: _Color stands over the material's color and _MainTex
  // over its mainTexture.
  block.SetColor("_Color", kRed);
  auto poster = std::make_shared<Texture>("textures/poster.png");
  block.SetTexture("_MainTex", poster);
  r->SetPropertyBlock(block);

  EXPECT_EQ(r->EffectiveColor(), kRed);
  EXPECT_EQ(r->EffectiveMainTexture(), poster);
  EXPECT_EQ(r->sharedMaterial(), paint);
  EXPECT_FALSE(r->hasInstanceMaterial());
  EXPECT_EQ(paint->color, Color::White());

  // An empty block clears the earlier overrides, so the texture goes back from poster.png to the
  // material's wall.png.
  r->SetPropertyBlock(MaterialPropertyBlock());
  EXPECT_EQ(r->EffectiveMainTexture(), paint->mainTexture);
}

TEST(RenderTest, MaterialNamesReachTheFixedFields) {
  Material m;
  m.SetColor("_Color", kRed);
  m.SetColor("_EmissionColor", kBlue);
  m.SetColor("_RimColor", kBlue);
  EXPECT_EQ(m.color, kRed);
  EXPECT_EQ(m.emissionColor, kBlue);
  EXPECT_EQ(m.GetColor("_RimColor"), kBlue);
  // Only _RimColor lands in the map. _Color and _EmissionColor went to their fields, so a size of
  // 3 would mean they were stored twice.
  EXPECT_EQ(m.colors.size(), 1u);
}

// Renderers that a scene file gives the same definition share one material, as renderers given the
// same material asset do; a copy of a live object keeps sharing it.
class RenderSceneTest : public testing::Test {
 protected:
  // The component types have to be registered before a scene is built, since scene text refers to
  // them by name.
  void SetUp() override { RegisterRenderTypes(engine_.registry()); }

  // Adds the text's objects to those already in the engine, so a test may call it more than once.
  // A refusal records a failure and returns false; callers wrap it in ASSERT_TRUE so that they
  // stop before using objects that were not built.
  bool Build(const std::string& text) {
    SceneBuilder builder(engine_);
    std::string error;
    if (!builder.BuildText(text, "test.scene", &error)) {
      ADD_FAILURE() << error;
      builder.Abort();
      return false;
    }
    builder.Commit();
    return true;
  }
  // Returns null both when the object is missing and when it has no MeshRenderer.
  MeshRenderer* RendererOf(const char* name) {
    GameObject* o = engine_.Find(name);
    return o ? o->GetComponent<MeshRenderer>() : nullptr;
  }

  Engine engine_;
};

TEST_F(RenderSceneTest, SameDefinitionSharesOneMaterial) {
  // All three materials are called Wall, but Floor differs in colour and has an extra float. The
  // name alone therefore must not decide what is shared.
  ASSERT_TRUE(Build(R"({"objects": [
    {"name": "WallA", "components": [{"type": "MeshRenderer", "mesh": "Cube",
      "material": {"name": "Wall", "color": "#808080", "mainTexture": "textures/brick.png"}}]},
    {"name": "WallB", "components": [{"type": "MeshRenderer", "mesh": "Cube",
      "material": {"name": "Wall", "color": "#808080", "mainTexture": "textures/brick.png"}}]},
    {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Plane", "castShadows": false,
      "material": {"name": "Wall", "color": "#806040", "mainTexture": "textures/brick.png",
                   "floats": [{"name": "_Glossiness", "value": 0.25}]}}]}
  ]})"));
  MeshRenderer* a = RendererOf("WallA");
  MeshRenderer* b = RendererOf("WallB");
  MeshRenderer* floor = RendererOf("Floor");
  ASSERT_TRUE(a && b && floor);
  ASSERT_TRUE(a->sharedMaterial());
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
  EXPECT_NE(a->sharedMaterial(), floor->sharedMaterial());
  EXPECT_EQ(a->sharedMaterial()->mainTexture, floor->sharedMaterial()->mainTexture) << "one texture per path";
  EXPECT_EQ(floor->mesh, PrimitiveMesh::Plane);
  EXPECT_FALSE(floor->castShadows);
  EXPECT_FLOAT_EQ(floor->sharedMaterial()->GetFloat("_Glossiness"), 0.25f);

  GameObject* copy = engine_.Instantiate(engine_.Find("WallA"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), a->sharedMaterial());

  // Recoloured since: the definition no longer describes it, so a new reader gets its own.
  a->sharedMaterial()->color = kRed;
  // WallA stays in the engine during this second build, so a is still valid for the comparison
  // below.
  ASSERT_TRUE(Build(R"({"objects": [{"name": "WallC", "components": [{"type": "MeshRenderer",
      "material": {"name": "Wall", "color": "#808080", "mainTexture": "textures/brick.png"}}]}]})"));
  EXPECT_NE(RendererOf("WallC")->sharedMaterial(), a->sharedMaterial());
  // The hex pair 80 is 128, so red is 128 / 255, about 0.502. A result of 1 would mean WallC had
  // picked up the recoloured material.
  EXPECT_NEAR(RendererOf("WallC")->sharedMaterial()->color.r, 128 / 255.0f, 1e-4f);
}

TEST_F(RenderSceneTest, BadMaterialFieldsRefuseTheScene) {
  // Each text has one mistake: a material given as a string, an unknown key, an unknown mesh name,
  // and a number where a texture path belongs.
  const char* cases[] = {
      R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "material": "Wall"}]}]})",
      R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "material": {"colour": "#fff"}}]}]})",
      R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]}]})",
      R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "material": {"mainTexture": 3}}]}]})",
  };
  for (const char* text : cases) {
    SceneBuilder builder(engine_);
    std::string error;
    EXPECT_FALSE(builder.BuildText(text, "bad.scene", &error)) << text;
    EXPECT_NE(error.find("bad.scene"), std::string::npos) << error;
    // Every refused build is aborted before the next one uses the same engine, and the check after
    // the loop confirms that no X was left behind.
    builder.Abort();
  }
  EXPECT_EQ(engine_.Find("X"), nullptr);
}

// A component that keeps the picture a camera draws into, as the minimap's manager does.
struct PictureHolder : Component {
  std::shared_ptr<RenderTexture> picture;
  template <class F>
  static void Reflect(F& f) {
    // The string is the key that scene text uses for this member.
    f.Field("picture", &PictureHolder::picture);
  }
};

TEST_F(RenderSceneTest, ARenderTextureFieldIsANamedSizeAndBadOnesRefuseTheScene) {
  engine_.registry().Add<PictureHolder>("PictureHolder");
  ASSERT_TRUE(Build(R"({"objects": [
    {"name": "Map", "components": [{"type": "PictureHolder", "picture": {"name": "Minimap", "width": 1024, "height": 512}}]},
    {"name": "Way", "components": [{"type": "LineRenderer", "alignment": "TransformZ", "textureMode": "Tile"}]}
  ]})"));
  // This is a reference to the component's own member, so it is good only while the Map object
  // lives.
  const auto& picture = engine_.Find("Map")->GetComponent<PictureHolder>()->picture;
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->name(), "Minimap");
  EXPECT_EQ(picture->width(), 1024);
  EXPECT_EQ(picture->height(), 512);
  const auto* way = engine_.Find("Way")->GetComponent<LineRenderer>();
  EXPECT_EQ(way->alignment, LineAlignment::TransformZ);
  EXPECT_EQ(way->textureMode, LineTextureMode::Tile);

  // The picture cases are a bare string, a zero width, a height of 9000 and an unknown key. The
  // last case is an alignment name that does not exist.
  const char* cases[] = {
      R"({"objects": [{"name": "X", "components": [{"type": "PictureHolder", "picture": "Minimap"}]}]})",
      R"({"objects": [{"name": "X", "components": [{"type": "PictureHolder", "picture": {"width": 0}}]}]})",
      R"({"objects": [{"name": "X", "components": [{"type": "PictureHolder", "picture": {"height": 9000}}]}]})",
      R"({"objects": [{"name": "X", "components": [{"type": "PictureHolder", "picture": {"size": 3}}]}]})",
      R"({"objects": [{"name": "X", "components": [{"type": "LineRenderer", "alignment": "Floor"}]}]})",
  };
  for (const char* text : cases) {
    SceneBuilder builder(engine_);
    std::string error;
    EXPECT_FALSE(builder.BuildText(text, "bad.scene", &error)) << text;
    EXPECT_NE(error.find("bad.scene"), std::string::npos) << error;
    // The message has to name the field at fault: picture in the first four cases, alignment in
    // the last.
    EXPECT_TRUE(error.find("picture") != std::string::npos || error.find("alignment") != std::string::npos)
        << error;
    builder.Abort();
  }
  EXPECT_EQ(engine_.Find("X"), nullptr);
}

TEST(LineRendererTest, LocalPointsFollowTheObject) {
  Engine engine;
  GameObject* o = engine.CreateObject("Laser");
  o->transform()->SetPosition({0, 1, 0});
  o->transform()->SetEulerAngles({0, 90, 0});
  auto* line = o->AddComponent<LineRenderer>();
  // The count comes first because SetPosition accepts only indices below it, here 0 and 1.
  line->SetPositionCount(2);
  line->SetPosition(1, {0, 0, 2});
  // With this off, WorldPosition puts the point through the object's transform. The 90 degree turn
  // about y takes (0, 0, 2) to (2, 0, 0), and the object's position (0, 1, 0) then makes it (2, 1,
  // 0).
  line->useWorldSpace = false;
  const Vec3 end = line->WorldPosition(1);
  EXPECT_NEAR(end.x, 2, 1e-5f);
  EXPECT_NEAR(end.y, 1, 1e-5f);
  EXPECT_NEAR(end.z, 0, 1e-5f);

  log::Capture capture;
  // With two points, index 2 is one past the end. The call must log once and leave the line at two
  // points instead of growing it.
  line->SetPosition(2, {9, 9, 9});
  EXPECT_EQ(capture.Count("position index 2"), 1u);
  EXPECT_EQ(line->positionCount(), 2);
}

}  // namespace
}  // namespace platform
