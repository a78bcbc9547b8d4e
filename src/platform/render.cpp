/*
 * Holds the data side of rendering: what textures, materials and renderers store, how a renderer's
 * final colour and texture are chosen, and how these assets are read from and written to scene
 * files. Field codecs turn JSON into assets and, when an engine is current, go through
 * RenderAssets, which hands out one shared object per texture path or material definition and
 * holds its own links to them weakly. A renderer looks first in its property block and then in its
 * material. Game code that wants to change one renderer alone asks for material(), which swaps the
 * shared material for a private copy. The comparison and hash helpers at the top decide which
 * materials may be shared, so the two must always agree.
 */
#include "platform/render.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/log.h"

namespace platform {

namespace {

// Two materials are the same definition when a scene file would write them alike: floats by their bits
// (-0 apart from 0), except that every NaN and infinity is written as null; a texture by its path.
// A field added to Material must be added here and to DefinitionHash, or materials that differ in it
// would be shared.
bool SameWrittenFloat(float a, float b) {
  // When either value is not finite, they match only if both are: NaN with infinity gives true,
  // NaN with 1 gives false. This also lets NaN match itself, which == would not.
  if (!std::isfinite(a) || !std::isfinite(b)) return !std::isfinite(a) && !std::isfinite(b);
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool SameWrittenColor(const Color& a, const Color& b) {
  return SameWrittenFloat(a.r, b.r) && SameWrittenFloat(a.g, b.g) && SameWrittenFloat(a.b, b.b) &&
         SameWrittenFloat(a.a, b.a);
}

bool SameWrittenVec2(const Vec2& a, const Vec2& b) {
  return SameWrittenFloat(a.x, b.x) && SameWrittenFloat(a.y, b.y);
}

// Name and value lists are compared position by position, so the same properties added in a
// different order count as a different definition. The sizes are compared first because the loops
// below index b with a's length.
bool SameDefinition(const Material& a, const Material& b) {
  if (a.name != b.name || a.shader != b.shader || !SameWrittenColor(a.color, b.color) ||
      !SameWrittenVec2(a.mainTextureOffset, b.mainTextureOffset) ||
      !SameWrittenVec2(a.mainTextureScale, b.mainTextureScale) ||
      !SameWrittenColor(a.emissionColor, b.emissionColor) || a.floats.size() != b.floats.size() ||
      a.colors.size() != b.colors.size())
    return false;
  // Both must have a texture or both lack one. After this check, testing a.mainTexture alone is
  // enough before reading both paths.
  if (static_cast<bool>(a.mainTexture) != static_cast<bool>(b.mainTexture)) return false;
  if (a.mainTexture && a.mainTexture->path() != b.mainTexture->path()) return false;
  for (size_t i = 0; i < a.floats.size(); ++i)
    if (a.floats[i].name != b.floats[i].name || !SameWrittenFloat(a.floats[i].value, b.floats[i].value))
      return false;
  for (size_t i = 0; i < a.colors.size(); ++i)
    if (a.colors[i].name != b.colors[i].name || !SameWrittenColor(a.colors[i].value, b.colors[i].value))
      return false;
  return true;
}

// Folds v into h. The old h takes part in the sum, so the order of calls matters and has to be the
// same for every material.
void MixHash(size_t& h, size_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

void MixFloat(size_t& h, float v) {
  // All non-finite values feed in one fixed word, since SameWrittenFloat treats them as equal.
  // Hashing their own bits would put equal definitions in different buckets.
  MixHash(h, std::isfinite(v) ? std::bit_cast<uint32_t>(v) : 0x7fc00000u);
}

void MixColor(size_t& h, const Color& c) {
  MixFloat(h, c.r);
  MixFloat(h, c.g);
  MixFloat(h, c.b);
  MixFloat(h, c.a);
}

// Agrees with SameDefinition: equal definitions hash alike.
size_t DefinitionHash(const Material& m) {
  const std::hash<std::string_view> text;
  size_t h = text(m.name);
  MixHash(h, text(m.shader));
  MixColor(h, m.color);
  // No texture mixes in 0. The added 1 keeps a path whose hash happens to be 0 apart from that
  // case.
  MixHash(h, m.mainTexture ? text(m.mainTexture->path()) + 1 : 0);
  MixFloat(h, m.mainTextureOffset.x);
  MixFloat(h, m.mainTextureOffset.y);
  MixFloat(h, m.mainTextureScale.x);
  MixFloat(h, m.mainTextureScale.y);
  MixColor(h, m.emissionColor);
  for (const auto& f : m.floats) {
    MixHash(h, text(f.name));
    MixFloat(h, f.value);
  }
  for (const auto& c : m.colors) {
    MixHash(h, text(c.name));
    MixColor(h, c.value);
  }
  return h;
}

// Linear search that returns a pointer into the vector, or null when the name is absent. The
// pointer holds only until an entry is added or the bag is cleared.
template <class V>
V* FindNamed(std::vector<std::pair<std::string, V>>& bag, std::string_view name) {
  for (auto& [key, value] : bag)
    if (key == name) return &value;
  return nullptr;
}

template <class V>
const V* FindNamed(const std::vector<std::pair<std::string, V>>& bag, std::string_view name) {
  for (const auto& [key, value] : bag)
    if (key == name) return &value;
  return nullptr;
}

// Overwrites the entry of that name or appends a new one, so a name occurs at most once in a bag.
template <class V>
void SetNamed(std::vector<std::pair<std::string, V>>& bag, std::string_view name, V value) {
  if (V* existing = FindNamed(bag, name))
    *existing = std::move(value);
  else
    bag.emplace_back(std::string(name), std::move(value));
}

}  // namespace

// Size of the mesh along x, y and z before any scaling. Plane and Quad are flat and have a zero on
// one axis, so a caller must not divide by these values unchecked.
Vec3 PrimitiveMeshSize(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Cube:
      return {1, 1, 1};
    case PrimitiveMesh::Plane:
      return {10, 0, 10};
    case PrimitiveMesh::Quad:
      return {1, 1, 0};
    case PrimitiveMesh::Cylinder:
      return {1, 2, 1};
    case PrimitiveMesh::Sphere:
      return {1, 1, 1};
    case PrimitiveMesh::Capsule:
      return {1, 2, 1};
  }
  // Reached only by a value outside the listed meshes, such as one cast from a number.
  return {1, 1, 1};
}

// --- Textures ----------------------------------------------------------------------------------------

void Texture::SetLoadedSize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
}

RenderTexture::RenderTexture(int width, int height, std::string name) : name_(std::move(name)) {
  width_ = std::clamp(width, 1, 8192);
  height_ = std::clamp(height, 1, 8192);
}

// The revision goes up only when the stored size really changes. Clamping comes before the
// comparison, so asking for 9000x9000 on an 8192x8192 texture changes nothing and leaves the
// revision alone.
void RenderTexture::SetSize(int width, int height) {
  width = std::clamp(width, 1, 8192);
  height = std::clamp(height, 1, 8192);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  ++revision_;
}

// --- Materials ---------------------------------------------------------------------------------------

void Material::SetFloat(std::string_view property, float value) {
  for (auto& f : floats)
    if (f.name == property) {
      f.value = value;
      return;
    }
  floats.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property) const {
  for (const auto& f : floats)
    if (f.name == property) return f.value;
  return 0;
}

// These two names are kept in members of their own, not in the list. Storing them in colors would
// hide the change from MeshRenderer::EffectiveColor, which reads the color member directly.
void Material::SetColor(std::string_view property, const Color& value) {
  if (property == "_Color") {
    color = value;
    return;
  }
  if (property == "_EmissionColor") {
    emissionColor = value;
    return;
  }
  for (auto& c : colors)
    if (c.name == property) {
      c.value = value;
      return;
    }
  colors.push_back({std::string(property), value});
}

// An unknown name gives white, while GetFloat gives 0. Use HasProperty to tell a missing property
// from one that holds the default.
Color Material::GetColor(std::string_view property) const {
  if (property == "_Color") return color;
  if (property == "_EmissionColor") return emissionColor;
  for (const auto& c : colors)
    if (c.name == property) return c.value;
  return Color::White();
}

// The three built-in names are present on every material, so "_MainTex" gives true even when no
// texture is set.
bool Material::HasProperty(std::string_view property) const {
  if (property == "_Color" || property == "_EmissionColor" || property == "_MainTex") return true;
  return std::any_of(floats.begin(), floats.end(), [&](const auto& f) { return f.name == property; }) ||
         std::any_of(colors.begin(), colors.end(), [&](const auto& c) { return c.name == property; });
}

void MaterialPropertyBlock::SetFloat(std::string_view property, float value) {
  SetNamed(floats_, property, value);
}
void MaterialPropertyBlock::SetColor(std::string_view property, const Color& value) {
  SetNamed(colors_, property, value);
}
// A null texture is stored as an entry too. It overrides the material's texture with none, which
// is different from having no entry.
void MaterialPropertyBlock::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  SetNamed(textures_, property, std::move(texture));
}
void MaterialPropertyBlock::SetVector(std::string_view property, const Vec4& value) {
  SetNamed(vectors_, property, value);
}
const float* MaterialPropertyBlock::FindFloat(std::string_view property) const {
  return FindNamed(floats_, property);
}
const Color* MaterialPropertyBlock::FindColor(std::string_view property) const {
  return FindNamed(colors_, property);
}
const std::shared_ptr<Texture>* MaterialPropertyBlock::FindTexture(std::string_view property) const {
  return FindNamed(textures_, property);
}
const Vec4* MaterialPropertyBlock::FindVector(std::string_view property) const {
  return FindNamed(vectors_, property);
}
Vec4 MaterialPropertyBlock::GetVector(std::string_view property) const {
  const Vec4* v = FindVector(property);
  return v ? *v : Vec4(0);
}
float MaterialPropertyBlock::GetFloat(std::string_view property) const {
  const float* v = FindFloat(property);
  return v ? *v : 0.0f;
}
Color MaterialPropertyBlock::GetColor(std::string_view property) const {
  const Color* v = FindColor(property);
  return v ? *v : Color::White();
}
void MaterialPropertyBlock::Clear() {
  floats_.clear();
  colors_.clear();
  textures_.clear();
  vectors_.clear();
}

// --- Renderers ---------------------------------------------------------------------------------------

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  instanced_ = false;
}

// The first call replaces the shared material with a copy owned by this renderer, and later calls
// return that same copy. Merely calling this ends sharing, so code that only reads should use the
// Effective methods. Do not keep the pointer past SetSharedMaterial, which drops the renderer's
// hold on the copy.
Material* MeshRenderer::material() {
  if (!instanced_) {
    auto copy =
        material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>("Default-Material");
    copy->name += " (Instance)";
    material_ = std::move(copy);
    instanced_ = true;
  }
  return material_.get();
}

Color MeshRenderer::EffectiveColor() const {
  if (const Color* c = block_.FindColor("_Color")) return *c;
  return material_ ? material_->color : Color::White();
}

std::shared_ptr<Texture> MeshRenderer::EffectiveMainTexture() const {
  // Tests whether the block has an entry, not whether the texture in it is set, so a null override
  // returns null and does not fall back to the material.
  if (const auto* t = block_.FindTexture("_MainTex")) return *t;
  return material_ ? material_->mainTexture : nullptr;
}

void LineRenderer::SetPositionCount(int count) {
  positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
  if (index < 0 || index >= positionCount()) {
    log::Warning("[LineRenderer] " + name() + ": position index " + std::to_string(index) +
                 " is outside 0.." + std::to_string(positionCount() - 1));
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {0, 0, 0};
  return positions[static_cast<size_t>(index)];
}

// An index out of range gives the zero point from GetPosition, which is still transformed when
// positions are local.
Vec3 LineRenderer::WorldPosition(int index) const {
  const Vec3 p = GetPosition(index);
  return useWorldSpace ? p : transform()->TransformPoint(p);
}

// --- Shared assets -----------------------------------------------------------------------------------

std::shared_ptr<Texture> RenderAssets::GetTexture(const std::string& path) {
  auto& slot = textures_[path];
  if (auto live = slot.lock()) return live;
  auto texture = std::make_shared<Texture>(path);
  slot = texture;
  return texture;
}

// Returns a material that other callers may hold as well, so a change made through it shows for
// all of them. Definitions with the same hash share a bucket, and SameDefinition picks the right
// entry within it.
std::shared_ptr<Material> RenderAssets::Share(const Material& definition) {
  auto& bucket = materials_[DefinitionHash(definition)];
  auto slot = std::find_if(bucket.begin(), bucket.end(),
                           [&](const SharedMaterial& m) { return SameDefinition(m.definition, definition); });
  // A shared material that game code has recoloured since is no longer what this definition says.
  if (slot != bucket.end())
    if (auto live = slot->live.lock())
      if (SameDefinition(*live, definition)) return live;
  auto material = std::make_shared<Material>(definition);
  if (slot != bucket.end()) {
    // Reached when the old material is gone or no longer matches. Those still holding the changed
    // one keep it, while later requests get the new one. The entry is reused, so the count stays
    // as it is.
    slot->live = material;
    return material;
  }
  // The kept definition names its texture by a stand-in of the same path, so that it keeps no texture
  // alive that no renderer uses.
  SharedMaterial kept{definition, material};
  // SameDefinition looks only at a texture's path, so the kept copy still matches later requests.
  if (kept.definition.mainTexture) kept.definition.mainTexture = std::make_shared<Texture>(definition.mainTexture->path());
  bucket.push_back(std::move(kept));
  ++material_count_;
  // Sweeps out entries whose material is gone, first at a count of 128. If 30 are dropped there,
  // the count falls to 98 and the next sweep comes when it reaches 128 again. This must stay after
  // the last use of bucket and slot, because erasing can invalidate both. The new entry survives
  // because the local pointer keeps its material alive.
  if (material_count_ > 64 && material_count_ % 64 == 0) {
    for (auto& [hash, entries] : materials_)
      material_count_ -= std::erase_if(entries, [](const SharedMaterial& m) { return m.live.expired(); });
    std::erase_if(materials_, [](const auto& entry) { return entry.second.empty(); });
  }
  return material;
}

std::string FieldCodec<std::shared_ptr<Texture>>::Read(const Json& j, std::shared_ptr<Texture>& v,
                                                       ReadContext&) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v = nullptr;
    return {};
  }
  if (!j.is_string()) return "expected a texture path under assets, got " + JsonKind(j);
  const std::string path = j.get<std::string>();
  // Without a current engine there is no shared table, so each read makes a Texture of its own.
  v = HasCurrent() ? CurrentEngine().System<RenderAssets>().GetTexture(path) : std::make_shared<Texture>(path);
  return {};
}

Json FieldCodec<std::shared_ptr<Texture>>::Write(const std::shared_ptr<Texture>& v, WriteContext&) {
  if (!v) return nullptr;
  return v->path();
}

std::string FieldCodec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& v,
                                                        ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return {};
  }
  if (!j.is_object()) return "expected an object of material fields, got " + JsonKind(j);
  // Read into a local first, so an error leaves v untouched. Material fields must take their value
  // at once: a Handle field is assigned later through a reference to the field, and this local is
  // gone by then.
  Material definition;
  if (auto why = FieldCodec<Material>::Read(j, definition, ctx); !why.empty()) return why;
  v = HasCurrent() ? CurrentEngine().System<RenderAssets>().Share(definition)
                   : std::make_shared<Material>(definition);
  return {};
}

// Writes the material's present values in full, so changes made since loading are included and
// sharing is not recorded.
Json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, WriteContext& ctx) {
  if (!v) return nullptr;
  return FieldCodec<Material>::Write(*v, ctx);
}

namespace {

// RenderTexture takes its values through a constructor, so this plain record carries them through
// the general field codec in both directions.
struct RenderTextureDefinition {
  std::string name = "RenderTexture";
  int width = 256;
  int height = 256;
  template <class F>
  static void Reflect(F& f) {
    f.Field("name", &RenderTextureDefinition::name);
    f.Field("width", &RenderTextureDefinition::width);
    f.Field("height", &RenderTextureDefinition::height);
  }
};

}  // namespace

std::string FieldCodec<std::shared_ptr<RenderTexture>>::Read(const Json& j, std::shared_ptr<RenderTexture>& v,
                                                             ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return {};
  }
  if (!j.is_object()) return "expected an object of render texture fields, got " + JsonKind(j);
  RenderTextureDefinition d;
  if (auto why = FieldCodec<RenderTextureDefinition>::Read(j, d, ctx); !why.empty()) return why;
  // Checked here because the constructor clamps silently: a width of 9000 would become 8192
  // without the designer hearing of it.
  if (d.width < 1 || d.height < 1 || d.width > 8192 || d.height > 8192)
    return "a render texture is 1 to 8192 pixels a side, got " + std::to_string(d.width) + "x" +
           std::to_string(d.height);
  // Render textures are not shared by definition. Two fields with identical values get two
  // separate targets.
  v = std::make_shared<RenderTexture>(d.width, d.height, d.name);
  return {};
}

Json FieldCodec<std::shared_ptr<RenderTexture>>::Write(const std::shared_ptr<RenderTexture>& v,
                                                       WriteContext& ctx) {
  if (!v) return nullptr;
  // The record is filled by position, so this order must follow the member order in
  // RenderTextureDefinition. Swapping width and height there would still compile but write them
  // crossed.
  return FieldCodec<RenderTextureDefinition>::Write({v->name(), v->width(), v->height()}, ctx);
}

// The strings are the names Registry::Find looks up, so renaming one stops existing scene files
// from finding that type.
void RegisterRenderTypes(Registry& r) {
  r.Add<MeshRenderer>("MeshRenderer");
  r.Add<Outline>("Outline");
  r.Add<LineRenderer>("LineRenderer");
  r.Add<Light>("Light");
  r.Add<LightVolume>("LightVolume");
}

}  // namespace platform
