/*
 * Keeps one scroll record per renderer and advances it each frame. BuildRecords draws the random
 * speeds and starts, and Update then moves the offsets and hands each renderer its block. Records
 * and renderers are matched by index, so a changed list needs BuildRecords again.
 */
#include "effects/fire_effect.h"

#include "effects/effect_random.h"
#include "platform/engine.h"

namespace sneakout {

// Walks the tree depth first over an explicit stack, and skips the object's own renderer.
void FireEffect::Reset() {
  Renderers.clear();
  std::vector<platform::Transform*> open = {transform()};
  while (!open.empty()) {
    platform::Transform* t = open.back();
    open.pop_back();
    if (t != transform())
      if (auto* r = t->gameObject()->GetComponent<platform::MeshRenderer>()) Renderers.emplace_back(r);
    // Children in their order: pushed last first.
    for (int i = t->childCount() - 1; i >= 0; --i) open.push_back(t->GetChild(i));
  }
}

void FireEffect::OnValidate() {
  BuildRecords();
  Update();
}

void FireEffect::Start() { BuildRecords(); }

// Across the scroll axis the offset is 0.5 - tiling / 2: a tiling of 0.5 gives 0.25, so the window
// runs from 0.25 to 0.75.
void FireEffect::BuildRecords() {
  platform::Random& random = EffectRandom::Of(platform::Current());
  _RendererData.clear();
  _RendererData.reserve(Renderers.size());
  for (size_t i = 0; i < Renderers.size(); ++i) {
    FireRendererData data;
    data.ScrollSpeed = random.Range(ScrollSpeedMin, ScrollSpeedMax);
    // Along the scroll axis the start is anywhere; across it the tiled window stays centred.
    if (ScrollAxis == Axis::Y)
      data.ScrollTex_ST = {TilingX, TilingY, 0.5f - TilingX * 0.5f, random.Range(0.0f, 1.0f)};
    else
      data.ScrollTex_ST = {TilingX, TilingY, random.Range(0.0f, 1.0f), 0.5f - TilingY * 0.5f};
    _RendererData.push_back(std::move(data));
  }
}

void FireEffect::Update() {
  const float dt = platform::Current().time().deltaTime;
  // The list can change after the records were built, so only indexes present in both are touched.
  const size_t count = std::min(Renderers.size(), _RendererData.size());
  for (size_t i = 0; i < count; ++i) {
    platform::MeshRenderer* renderer = Renderers[i].Get();
    if (!renderer) continue;  // destroyed: the others keep going
    FireRendererData& data = _RendererData[i];
    float& offset = ScrollAxis == Axis::Y ? data.ScrollTex_ST.w : data.ScrollTex_ST.z;
    offset += dt * data.ScrollSpeed;
    data.ScrollBlock.SetVector("_ScrollTex_ST", data.ScrollTex_ST);
    data.ScrollBlock.SetFloat("_OpacityCoarse", Opacity);
    data.ScrollBlock.SetFloat("_OpacityDetail", 1);
    data.ScrollBlock.SetFloat("_TemperatureCoarse", TemperatureCoarse);
    data.ScrollBlock.SetFloat("_TemperatureDetail", TemperatureDetail);
    renderer->SetPropertyBlock(data.ScrollBlock);
  }
}

}  // namespace sneakout
