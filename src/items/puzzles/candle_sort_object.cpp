/*
 * Runs a sorting puzzle as a chain of clicks, tweens and delayed calls. OnListenMessage spends the
 * lighter, opens the close-up view or picks candles, depending on _isRequireLight and _State. A
 * second pick leads through Swap to CheckingComplete, and Solved shows the gem and saves; Skip
 * joins the chain at Solved. HolderTotal adds up a holder's children, so where a candle is
 * parented, not where it is drawn, decides the result.
 */
#include "items/puzzles/candle_sort_object.h"

#include <algorithm>
#include <charconv>

#include "core/game_manager.h"
#include "core/static_variable.h"
#include "items/core/item_messages.h"
#include "items/core/saved_record.h"
#include "items/core/tutorial_hint.h"
#include "items/puzzles/puzzle_view.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"

namespace sneakout {
namespace {

constexpr float kCandleHolderSeconds = 0.2f;
constexpr float kCandleGrowSeconds = 0.1f;
constexpr float kCandlePicked = 1.1f;
constexpr float kCandleSwapSeconds = 0.2f;
// Has to stay above kCandleSwapSeconds: a candle changes parent only when its 0.2 s glide ends,
// and an earlier check would add up the old holders. At 0.3 s it also covers the 0.1 s shrink.
constexpr float kCandleCheckAfter = 0.3f;
constexpr float kCandleSkipSeconds = 0.5f;
constexpr float kCandleGlideSeconds = 0.2f;

// The whole name has to be a number: "3" gives 3, while "3a", an empty name or a number too big
// for an int gives 0. The marker child, named "0", therefore adds nothing to its holder's total.
int CandleSizeOf(const std::string& name) {
  int size = 0;
  const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), size);
  return ec == std::errc() && ptr == name.data() + name.size() ? size : 0;
}

bool CandleEndsWith(const std::string& s, std::string_view suffix) {
  // The size test comes first because the subtraction is unsigned and would wrap round for a name
  // shorter than the suffix.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

void CandleSortObject::OnCreate() {
  DynamicItemCore::OnCreate();
  _ObjectID = PoolName::CandleSort;
  _Mechanism = Mechanism::CenterLook;
  _initalizedPosition = transform()->position();
  _initalizedRotation = transform()->eulerAngles();
  caculateSize();
}

void CandleSortObject::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

int CandleSortObject::HolderTotal(const platform::Transform& holder) {
  int total = 0;
  for (int i = 0; i < holder.childCount(); ++i)
    total += CandleSizeOf(holder.GetChild(i)->gameObject()->name());
  return total;
}

bool CandleSortObject::caculateSize() {
  bool all = true;
  for (const auto& handle : _CandlePositions) {
    platform::Transform* holder = handle.Get();
    if (!holder) continue;
    const int t = HolderTotal(*holder);
    // Zero at a total of 5. A total of 6 gives 0.05 + 0.006 = 0.056, and 4 gives -0.05, because
    // the clamp drops the second term at 5 and below.
    const float z =
        static_cast<float>(t - kHolderTotal) * 0.05f +
        static_cast<float>(t) * 0.001f * std::clamp(static_cast<float>(t - kHolderTotal), 0.0f, 1.0f);
    platform::tween::LocalMoveZ(holder, z, kCandleHolderSeconds);
    all &= t == kHolderTotal;
  }
  return all;
}

void CandleSortObject::OnListenMessage(const TextList& msg) {
  // Clicks end here as soon as the totals are right, even before _isComplete is set by the delayed
  // check.
  if (caculateSize() || _isComplete) return;
  if (_isRequireLight) {
    RuntimeData* bag = RuntimeData::Instance();
    if (bag && bag->IsImplements(PoolName::Lighter)) {
      bag->OnThrowImplementMethod(PoolName::Lighter);
      _isRequireLight = false;
      OpenView();
      for (const auto& light : _lights) StaticVariable::Show(light.Get());
      Save();
    } else {
      TutorialHint::ShowMessage(kNeedLighter);
    }
    const GameManager* gm = GameManager::Instance();
    if (!gm || gm->_GameState != GameManager::GameState::JustLooks) CountItemClick("candle_garret");
    return;
  }
  if (_State == State::None) {
    OpenView();
    return;
  }
  const std::string part = msg.size() > ItemMessage::PartName ? msg[ItemMessage::PartName] : "";
  if (!CandleEndsWith(part, kCandlePartSuffix)) return;
  platform::Transform* candle = getCandle(part);
  if (!candle) return;
  if (!_startCandle.Get()) {
    _startCandle = candle;
    platform::tween::Scale(candle, kCandlePicked, kCandleGrowSeconds);
    return;
  }
  // Both picks stay set until the delayed check in Swap clears them, so taps made during a swap
  // are ignored and no third candle can join it.
  if (_endCandle.Get()) return;
  platform::Transform* first = _startCandle.Get();
  if (candle == first) {
    platform::tween::Scale(first, 1, kCandleGrowSeconds);
    _startCandle = {};
    return;
  }
  _endCandle = candle;
  platform::tween::Scale(candle, kCandlePicked, kCandleGrowSeconds).OnComplete([this, first, candle] {
    Swap(first, candle);
  });
}

void CandleSortObject::OpenView() {
  SetJustLooksState(std::string(JustLooksWord::Quest));
  AddJustLooksEvent();
  SetCollider(false);
}

void CandleSortObject::Swap(platform::Transform* first, platform::Transform* second) {
  // Both holders are read before either candle moves, since parent() changes once a candle lands.
  platform::Transform* first_holder = first->parent();
  platform::Transform* second_holder = second->parent();
  const auto go = [](platform::Transform* candle, platform::Transform* holder) {
    const platform::Transform* marker = holder ? getTarget(*holder) : nullptr;
    // Without a marker the candle's own position is the target: it stays in place but still
    // changes holder.
    const platform::Vec3 to = marker ? marker->position() : candle->position();
    platform::tween::Move(candle, to, kCandleSwapSeconds).OnComplete([candle, holder] {
      if (holder) candle->SetParent(holder, true);
      platform::tween::Scale(candle, 1, kCandleGrowSeconds);
    });
  };
  go(first, second_holder);
  go(second, first_holder);
  _tween.Kill();
  _tween = platform::tween::DelayedCall(kCandleCheckAfter, [this] {
             _startCandle = {};
             _endCandle = {};
             CheckingComplete();
           }).SetTarget(this);
}

// The message names the clickable part; the parent of that part is the candle that gets scaled and
// moved.
platform::Transform* CandleSortObject::getCandle(const std::string& msg) const {
  for (const auto& listen : _ListenMessages)
    if (const ListenMessage* l = listen.Get(); l && l->gameObject()->name() == msg)
      return l->transform()->parent();
  return nullptr;
}

platform::Transform* CandleSortObject::getTarget(const platform::Transform& holder) {
  return holder.Find(kMarker);
}

platform::Transform* CandleSortObject::getCandleCanMove(const platform::Transform& holder) {
  for (int i = 0; i < holder.childCount(); ++i)
    if (holder.GetChild(i)->childCount() > 0) return holder.GetChild(i);
  return nullptr;
}

void CandleSortObject::CheckingComplete() {
  if (caculateSize()) Solved();
}

void CandleSortObject::Solved() {
  ShowGem();
  if (IsJustLooksSubscribed()) puzzle_view::ExitCloseUpView();
  // JustLooksOnExitButton turns the collider on, so turning it off comes after leaving the view.
  SetCollider(false);
  _isComplete = true;
  Save();
}

void CandleSortObject::ShowGem() {
  // A gem taken before a restart is in the bag, not back on the plate.
  if (platform::GameObject* gem = _GemObject.Get(); gem && !puzzle_view::WasClaimed(*gem))
    StaticVariable::Show(gem);
}

void CandleSortObject::OnSceneButton(const std::string& msg) {
  DynamicItemCore::OnSceneButton(msg);
  if (msg == SceneButton::Skip) Skip();
}

void CandleSortObject::Skip() {
  for (auto it = _CandlePositions.rbegin(); it != _CandlePositions.rend(); ++it)
    if (platform::Transform* holder = it->Get()) platform::tween::LocalMoveZ(holder, 0, kCandleHolderSeconds);
  // The candles keep their holders here, so the totals may still miss 5; that is why Solved is
  // called directly and not through CheckingComplete. The 0.5 s wait lets the 0.2 s levelling end
  // first.
  platform::tween::DelayedCall(kCandleSkipSeconds, [this] { Solved(); }).SetTarget(this);
}

void CandleSortObject::Update() {
  // Outside the view the object is left alone; placing it every frame would override the glide
  // home that JustLooksOnExitButton starts.
  if (_State == State::None) return;
  platform::Vec3 position;
  if (puzzle_view::InFront(_offSetDistance, _offSetHieght, position)) transform()->SetPosition(position);
  platform::Quat rotation;
  if (puzzle_view::AnchorTurned(_offSet, rotation)) transform()->SetRotation(rotation);
}

void CandleSortObject::JustLooksOnExitButton() {
  DynamicItemCore::JustLooksOnExitButton();
  platform::tween::Move(transform(), _initalizedPosition, kCandleGlideSeconds);
  platform::tween::Rotate(transform(), _initalizedRotation, kCandleGlideSeconds);
  SetCollider(true);
}

void CandleSortObject::JustLooksOnResetButton() {
  TurnBack(_initalizedRotation);
}

void CandleSortObject::SetCollider(bool enabled) {
  if (platform::Collider* c = _colider.Get()) c->SetEnabled(enabled);
}

void CandleSortObject::Save() {
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(
        SavedRecord::Of(*this, {SavedRecord::Flag(_isRequireLight), SavedRecord::Flag(_isComplete)}));
}

// Restores the flags only, as the candles' places are not in the record. The two flags are read
// separately because Skip can save a solved puzzle that still needs the lighter.
void CandleSortObject::ImportData(const TextList& msg) {
  if (!SavedRecord::IsFor(msg, *this)) return;
  if (SavedRecord::IsFalse(msg, SavedRecord::State)) {
    for (const auto& light : _lights) StaticVariable::Show(light.Get());
    _isRequireLight = false;
  }
  if (SavedRecord::IsTrue(msg, SavedRecord::State + 1)) {
    ShowGem();
    SetCollider(false);
    _isComplete = true;
  }
}

}  // namespace sneakout
