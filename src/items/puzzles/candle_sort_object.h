#pragma once
// The candle puzzle in the garret: three holders with two candles each, a candle's size written as
// its name. The lighter lights them; in the close-up view a tap picks a candle and a tap on another
// swaps the two between their holders. A holder stands higher or lower by how far its candles miss
// 5; once every holder makes 5 the red gem shows. Saved as [name, "CandleSort", needs light, solved].

#include <vector>

#include "items/core/dynamic_item_core.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/tween.h"

namespace sneakout {

class CandleSortObject : public DynamicItemCore {
 public:
  platform::Vec3 _initalizedPosition{0, 0, 0};
  platform::Vec3 _initalizedRotation{0, 0, 0};
  platform::Handle<platform::GameObject> _GemObject;
  std::vector<platform::Handle<platform::Transform>> _CandlePositions;  // the holders
  std::vector<platform::Handle<platform::GameObject>> _lights;          // the flames
  platform::Vec3 _offSet{0, 0, 0};
  float _offSetDistance = 0;
  float _offSetHieght = 0;
  platform::Handle<platform::Collider> _colider;
  bool _isRequireLight = true;
  bool _isComplete = false;
  platform::Handle<platform::Transform> _startCandle;
  platform::Handle<platform::Transform> _endCandle;
  platform::Tween _tween;  // the pending check after a swap

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_GemObject", &CandleSortObject::_GemObject);
    f.Field("_CandlePositions", &CandleSortObject::_CandlePositions);
    f.Field("_lights", &CandleSortObject::_lights);
    f.Field("_offSet", &CandleSortObject::_offSet);
    f.Field("_offSetDistance", &CandleSortObject::_offSetDistance);
    f.Field("_offSetHieght", &CandleSortObject::_offSetHieght);
    f.Field("_colider", &CandleSortObject::_colider);
  }

  static constexpr const char* kCandlePartSuffix = ".candle";
  static constexpr const char* kMarker = "0";
  static constexpr int kHolderTotal = 5;
  static constexpr const char* kNeedLighter = "Need a lighter to light a candle";

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  void OnSceneButton(const std::string& msg) override;
  // Solved without a swap: the holders level, the gem shows.
  void Skip();
  void JustLooksOnExitButton() override;
  void JustLooksOnResetButton() override;
  void Update() override;
  // Element 2 "false": lit; element 3 "true": solved.
  void ImportData(const TextList& msg) override;

  // Each holder raised or lowered by its total; true when every holder makes 5.
  bool caculateSize();
  void CheckingComplete();
  // The candle whose clickable part is named `msg`, or null.
  platform::Transform* getCandle(const std::string& msg) const;
  // A holder's standing place.
  static platform::Transform* getTarget(const platform::Transform& holder);
  // A holder's first child that has children: a candle.
  static platform::Transform* getCandleCanMove(const platform::Transform& holder);
  // The sum of the sizes standing in a holder.
  static int HolderTotal(const platform::Transform& holder);

 private:
  void OpenView();
  void Swap(platform::Transform* first, platform::Transform* second);
  void Solved();
  void ShowGem();
  void SetCollider(bool enabled);
  void Save();
};

}  // namespace sneakout
