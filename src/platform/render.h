#pragma once
// What the scene looks like, as data: meshes, materials, textures, outlines, lines and lights. Nothing
// here draws; the desktop host reads these each frame and the headless host ignores them.
//
// Primitive meshes have the familiar editor's sizes, in local units before the transform's scale:
//   Cube      1 x 1 x 1, centred on the origin
//   Plane     10 x 10 in XZ, facing +Y, centred on the origin
//   Quad      1 x 1 in XY, its visible side facing -Z (towards a camera that looks along +Z at it)
//   Cylinder  diameter 1, height 2 along Y, centred
//   Sphere    diameter 1, centred
//   Capsule   diameter 1, height 2 along Y (ends included), centred
//
// In scene files a material is written inline on the renderer as an object of Material's fields.
// Identical definitions read while the first is still in use give one shared Material, so recolouring
// `sharedMaterial()` recolours every renderer that was given the same definition, as with a material
// asset in the familiar editor.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace platform {

enum class PrimitiveMesh { Cube, Plane, Quad, Cylinder, Sphere, Capsule };

inline std::span<const EnumEntry<PrimitiveMesh>> EnumTable(PrimitiveMesh) {
  static constexpr EnumEntry<PrimitiveMesh> kTable[] = {
      {PrimitiveMesh::Cube, "Cube"},     {PrimitiveMesh::Plane, "Plane"},
      {PrimitiveMesh::Quad, "Quad"},     {PrimitiveMesh::Cylinder, "Cylinder"},
      {PrimitiveMesh::Sphere, "Sphere"}, {PrimitiveMesh::Capsule, "Capsule"},
  };
  return kTable;
}

// The size of the mesh's bounding box in local units (see the table above).
Vec3 PrimitiveMeshSize(PrimitiveMesh mesh);

// An image under assets/, by its path there. Its pixels stay in the host, which fills in the size once
// it has read the file; until then width and height are 0.
class Texture {
 public:
  explicit Texture(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool isLoaded() const { return width_ > 0 && height_ > 0; }
  void SetLoadedSize(int width, int height);

 private:
  std::string path_;
  int width_ = 0;
  int height_ = 0;
};

// An image a camera draws into. The host allocates the pixels and reallocates them when the revision
// changes.
class RenderTexture {
 public:
  RenderTexture(int width, int height, std::string name = "RenderTexture");
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  int revision() const { return revision_; }
  void SetSize(int width, int height);  // each side clamped to 1..8192

 private:
  int width_;
  int height_;
  std::string name_;
  int revision_ = 0;
};

struct MaterialFloat {
  std::string name;
  float value = 0;
  template <class F>
  static void Reflect(F& f) {
    f.Field("name", &MaterialFloat::name);
    f.Field("value", &MaterialFloat::value);
  }
  friend bool operator==(const MaterialFloat&, const MaterialFloat&) = default;
};

struct MaterialColor {
  std::string name;
  Color value;
  template <class F>
  static void Reflect(F& f) {
    f.Field("name", &MaterialColor::name);
    f.Field("value", &MaterialColor::value);
  }
  friend bool operator==(const MaterialColor&, const MaterialColor&) = default;
};

// Named values beside the fixed fields. "_Color", "_EmissionColor" and "_MainTex" name the fixed
// fields, so code written against the familiar shader names reaches the same data.
class Material {
 public:
  Material() = default;
  explicit Material(std::string material_name) : name(std::move(material_name)) {}

  std::string name = "Material";
  std::string shader = "Standard";  // the host's name for how to draw it: Standard, Unlit, Transparent
  Color color = Color::White();
  std::shared_ptr<Texture> mainTexture;
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  Color emissionColor = Color::Black();
  std::vector<MaterialFloat> floats;
  std::vector<MaterialColor> colors;

  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;  // 0 when not set
  void SetColor(std::string_view property, const Color& value);
  Color GetColor(std::string_view property) const;  // white when not set
  bool HasProperty(std::string_view property) const;

  // RenderAssets tells definitions apart by these fields (render.cpp's SameDefinition): a new field
  // goes there too.
  template <class F>
  static void Reflect(F& f) {
    f.Field("name", &Material::name);
    f.Field("shader", &Material::shader);
    f.Field("color", &Material::color);
    f.Field("mainTexture", &Material::mainTexture);
    f.Field("mainTextureOffset", &Material::mainTextureOffset);
    f.Field("mainTextureScale", &Material::mainTextureScale);
    f.Field("emissionColor", &Material::emissionColor);
    f.Field("floats", &Material::floats);
    f.Field("colors", &Material::colors);
  }
};

// Per-renderer overrides that leave the material shared: the host uses a value set here in place of
// the material's value of the same name.
class MaterialPropertyBlock {
 public:
  void SetFloat(std::string_view property, float value);
  void SetColor(std::string_view property, const Color& value);
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  void SetVector(std::string_view property, const Vec4& value);
  const float* FindFloat(std::string_view property) const;
  const Color* FindColor(std::string_view property) const;
  const std::shared_ptr<Texture>* FindTexture(std::string_view property) const;
  const Vec4* FindVector(std::string_view property) const;
  float GetFloat(std::string_view property) const;  // 0 when not set
  Color GetColor(std::string_view property) const;  // white when not set
  Vec4 GetVector(std::string_view property) const;  // zero when not set
  bool isEmpty() const { return floats_.empty() && colors_.empty() && textures_.empty() && vectors_.empty(); }
  void Clear();

 private:
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
  std::vector<std::pair<std::string, Vec4>> vectors_;
};

class MeshRenderer : public Component {
 public:
  PrimitiveMesh mesh = PrimitiveMesh::Cube;
  bool castShadows = true;
  bool receiveShadows = true;

  // The material as given; may be shared with other renderers. Null draws the host's default.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material: the first call copies the shared one (named "<name> (Instance)") so
  // that changes stay on this renderer; sharedMaterial() returns the copy from then on.
  Material* material();
  bool hasInstanceMaterial() const { return instanced_; }

  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }

  // What the host draws with once the property block has had its say: "_Color" and "_MainTex" there
  // win over the material's colour and main texture.
  Color EffectiveColor() const;
  std::shared_ptr<Texture> EffectiveMainTexture() const;

  template <class F>
  static void Reflect(F& f) {
    f.Field("mesh", &MeshRenderer::mesh);
    f.Field("material", &MeshRenderer::material_);
    f.Field("castShadows", &MeshRenderer::castShadows);
    f.Field("receiveShadows", &MeshRenderer::receiveShadows);
  }

 private:
  std::shared_ptr<Material> material_;
  bool instanced_ = false;
  MaterialPropertyBlock block_;
};

enum class OutlineMode { OutlineAll, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly };

inline std::span<const EnumEntry<OutlineMode>> EnumTable(OutlineMode) {
  static constexpr EnumEntry<OutlineMode> kTable[] = {
      {OutlineMode::OutlineAll, "OutlineAll"},
      {OutlineMode::OutlineVisible, "OutlineVisible"},
      {OutlineMode::OutlineHidden, "OutlineHidden"},
      {OutlineMode::OutlineAndSilhouette, "OutlineAndSilhouette"},
      {OutlineMode::SilhouetteOnly, "SilhouetteOnly"},
  };
  return kTable;
}

// The focus highlight of interactive objects. The component's enabled flag is the switch; while it is
// on, the host outlines every MeshRenderer on this object and its children.
class Outline : public Component {
 public:
  OutlineMode outlineMode = OutlineMode::OutlineAll;
  Color outlineColor = Color::White();
  float outlineWidth = 2;  // pixels

  template <class F>
  static void Reflect(F& f) {
    f.Field("outlineMode", &Outline::outlineMode);
    f.Field("outlineColor", &Outline::outlineColor);
    f.Field("outlineWidth", &Outline::outlineWidth);
  }
};

// How a line's strip turns about its points: towards the camera, or flat in the plane that faces the
// object's own forward (a way painted on the floor: the object turned so that forward points down).
enum class LineAlignment { View, TransformZ };
// How the texture runs along the line: once over its whole length, or repeated once per world unit
// (the material's texture scale sets how many per unit, its offset scrolls them).
enum class LineTextureMode { Stretch, Tile };

inline std::span<const EnumEntry<LineAlignment>> EnumTable(LineAlignment) {
  static constexpr EnumEntry<LineAlignment> kTable[] = {{LineAlignment::View, "View"},
                                                        {LineAlignment::TransformZ, "TransformZ"}};
  return kTable;
}
inline std::span<const EnumEntry<LineTextureMode>> EnumTable(LineTextureMode) {
  static constexpr EnumEntry<LineTextureMode> kTable[] = {{LineTextureMode::Stretch, "Stretch"},
                                                          {LineTextureMode::Tile, "Tile"}};
  return kTable;
}

// A strip through points, its width and colour blended from start to end.
class LineRenderer : public Component {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // else the points are in this object's local space
  bool loop = false;          // joins the last point back to the first
  LineAlignment alignment = LineAlignment::View;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  std::shared_ptr<Material> material;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // New points are at the origin; a negative count is taken as 0.
  void SetPositionCount(int count);
  // An index outside 0..positionCount-1 is logged and ignored (reads give the origin).
  void SetPosition(int index, const Vec3& position);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
  // The point in world space, whichever space it is stored in.
  Vec3 WorldPosition(int index) const;

  template <class F>
  static void Reflect(F& f) {
    f.Field("positions", &LineRenderer::positions);
    f.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    f.Field("loop", &LineRenderer::loop);
    f.Field("alignment", &LineRenderer::alignment);
    f.Field("textureMode", &LineRenderer::textureMode);
    f.Field("startWidth", &LineRenderer::startWidth);
    f.Field("endWidth", &LineRenderer::endWidth);
    f.Field("startColor", &LineRenderer::startColor);
    f.Field("endColor", &LineRenderer::endColor);
    f.Field("material", &LineRenderer::material);
  }
};

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };
// Baked: its light is in the scene's LightVolume (with its shadows) and a host that draws the volume
// leaves it out of the per-frame lights. A light something switches stays Realtime.
enum class LightmapBakeType { Realtime, Baked };

inline std::span<const EnumEntry<LightType>> EnumTable(LightType) {
  static constexpr EnumEntry<LightType> kTable[] = {
      {LightType::Directional, "Directional"}, {LightType::Point, "Point"}, {LightType::Spot, "Spot"}};
  return kTable;
}
inline std::span<const EnumEntry<LightShadows>> EnumTable(LightShadows) {
  static constexpr EnumEntry<LightShadows> kTable[] = {
      {LightShadows::None, "None"}, {LightShadows::Hard, "Hard"}, {LightShadows::Soft, "Soft"}};
  return kTable;
}

inline std::span<const EnumEntry<LightmapBakeType>> EnumTable(LightmapBakeType) {
  static constexpr EnumEntry<LightmapBakeType> kTable[] = {{LightmapBakeType::Realtime, "Realtime"},
                                                            {LightmapBakeType::Baked, "Baked"}};
  return kTable;
}

// A directional light shines along its transform's forward; a spot light too, within spotAngle.
class Light : public Component {
 public:
  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;      // point and spot
  float spotAngle = 30;  // full cone angle, degrees
  LightShadows shadows = LightShadows::None;
  LightmapBakeType lightmapBakeType = LightmapBakeType::Realtime;

  template <class F>
  static void Reflect(F& f) {
    f.Field("type", &Light::type);
    f.Field("color", &Light::color);
    f.Field("intensity", &Light::intensity);
    f.Field("range", &Light::range);
    f.Field("spotAngle", &Light::spotAngle);
    f.Field("shadows", &Light::shadows);
    f.Field("lightmapBakeType", &Light::lightmapBakeType);
  }
};

// Light made ahead of time for a box of the world, cut into cubic cells: each cell holds what the
// Baked lights, the ambient light and the occlusion of what stands around it give a surface there.
// The image (a PNG under assets/) is the grid's horizontal slices one under another, lowest first:
// cellsX pixels wide, cellsY * cellsZ rows from the top, row y * cellsZ + z. A pixel's colour is the
// square root of the light over intensityScale (dark light keeps its precision); its alpha is the
// ambient occlusion alone, which the host lays over the lights it still draws each frame.
class LightVolume : public Component {
 public:
  std::string image;
  Vec3 origin{0, 0, 0};  // the grid's lowest corner, world units
  float cellSize = 1;
  int cellsX = 1, cellsY = 1, cellsZ = 1;
  float intensityScale = 2;

  template <class F>
  static void Reflect(F& f) {
    f.Field("image", &LightVolume::image);
    f.Field("origin", &LightVolume::origin);
    f.Field("cellSize", &LightVolume::cellSize);
    f.Field("cellsX", &LightVolume::cellsX);
    f.Field("cellsY", &LightVolume::cellsY);
    f.Field("cellsZ", &LightVolume::cellsZ);
    f.Field("intensityScale", &LightVolume::intensityScale);
  }
};

// Textures and materials read from scene files, shared while something uses them. Entries are weak:
// what no renderer holds any more is gone, and a later read builds it afresh.
class RenderAssets : public EngineSystem {
 public:
  explicit RenderAssets(Engine&) {}
  std::shared_ptr<Texture> GetTexture(const std::string& path);
  // A material equal to `definition`: the one already in use if there is one that still matches.
  std::shared_ptr<Material> Share(const Material& definition);

 private:
  // A material is found by a hash of its fields and then compared field by field: the house shares a
  // few hundred materials, and writing each one out as a text key cost a sixth of a scene load.
  struct SharedMaterial {
    Material definition;  // what it was read as; `live` may have been changed since
    std::weak_ptr<Material> live;
  };
  std::unordered_map<std::string, std::weak_ptr<Texture>> textures_;
  std::unordered_map<size_t, std::vector<SharedMaterial>> materials_;
  size_t material_count_ = 0;
};

// A texture field is its path under assets/; a material field is an object of Material's fields; a
// render texture field is an object {"name", "width", "height"}, read as a new texture of its own (the
// UI shows a camera's picture by the texture's name).
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
  static std::string Read(const Json& j, std::shared_ptr<Texture>& v, ReadContext& ctx);
  static Json Write(const std::shared_ptr<Texture>& v, WriteContext& ctx);
};
template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static std::string Read(const Json& j, std::shared_ptr<Material>& v, ReadContext& ctx);
  static Json Write(const std::shared_ptr<Material>& v, WriteContext& ctx);
};
template <>
struct FieldCodec<std::shared_ptr<RenderTexture>> {
  static std::string Read(const Json& j, std::shared_ptr<RenderTexture>& v, ReadContext& ctx);
  static Json Write(const std::shared_ptr<RenderTexture>& v, WriteContext& ctx);
};

void RegisterRenderTypes(Registry& r);

}  // namespace platform
