#pragma once
// A fire drawn by scrolling a fire texture over a few surfaces: each renderer scrolls at a speed of its
// own from a random start, so neighbouring flames never move in step. The numbers reach the fire
// shader through each renderer's property block ("_ScrollTex_ST", "_OpacityCoarse", "_OpacityDetail",
// "_TemperatureCoarse", "_TemperatureDetail"); the window host's fire pass reads them.

#include <span>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace sneakout {

struct FireRendererData {
  platform::Vec4 ScrollTex_ST{1, 1, 0, 0};  // tiling x, tiling y, offset x, offset y
  platform::MaterialPropertyBlock ScrollBlock;
  float ScrollSpeed = 0;
};

class FireEffect : public platform::Component {
 public:
  enum class Axis { X = 0, Y = 1 };

  float TilingX = 0.5f;
  float TilingY = 0.5f;
  float ScrollSpeedMin = -1;
  float ScrollSpeedMax = -0.5f;
  Axis ScrollAxis = Axis::Y;
  float TemperatureCoarse = 1;
  float TemperatureDetail = 1;
  float Opacity = 1;
  std::vector<platform::Handle<platform::MeshRenderer>> Renderers;
  std::vector<FireRendererData> _RendererData;  // one per entry of Renderers

  template <class F>
  static void Reflect(F& f) {
    f.Field("TilingX", &FireEffect::TilingX);
    f.Field("TilingY", &FireEffect::TilingY);
    f.Field("ScrollSpeedMin", &FireEffect::ScrollSpeedMin);
    f.Field("ScrollSpeedMax", &FireEffect::ScrollSpeedMax);
    f.Field("ScrollAxis", &FireEffect::ScrollAxis);
    f.Field("TemperatureCoarse", &FireEffect::TemperatureCoarse);
    f.Field("TemperatureDetail", &FireEffect::TemperatureDetail);
    f.Field("Opacity", &FireEffect::Opacity);
    f.Field("Renderers", &FireEffect::Renderers);
  }

  // Authoring: the renderers of the children (inactive ones included) become the list.
  void Reset();
  // A designer changed a value: fresh records, then one frame's scroll.
  void OnValidate();

  void Start() override;
  void Update() override;

 private:
  void BuildRecords();
};

inline std::span<const platform::EnumEntry<FireEffect::Axis>> EnumTable(FireEffect::Axis) {
  static constexpr platform::EnumEntry<FireEffect::Axis> kTable[] = {{FireEffect::Axis::X, "X"},
                                                                     {FireEffect::Axis::Y, "Y"}};
  return kTable;
}

}  // namespace sneakout
