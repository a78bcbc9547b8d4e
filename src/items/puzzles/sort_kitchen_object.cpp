/*
 * Runs a sorting puzzle in which coloured layers are poured from bottle to bottle until kColours
 * bottles each hold a single colour. The first message opens the close-up view and copies the
 * scene into bottleInfos; from then on one tap lifts a bottle and the next either pours from it or
 * puts it back. _firstBottle and _lastBottle are indexes into bottleInfos, negative for none.
 * Pours and Skip both end in CheckingComplete, which shows the answers and slides the panel, while
 * ImportData restores only the outcome.
 */
#include "items/puzzles/sort_kitchen_object.h"

#include <charconv>

#include "core/event_bus.h"
#include "core/static_variable.h"
#include "items/core/furniture_moves.h"
#include "items/core/item_messages.h"
#include "items/core/saved_record.h"
#include "items/puzzles/puzzle_view.h"
#include "persistence/game_runtime_data.h"
#include "platform/tween.h"

namespace sneakout {
namespace {

constexpr float kSpicePanelSeconds = 0.2f;
// The click test in OnListenMessage compares the panel's x with 0.01, which has to stay between
// these two values for the panel to go both ways.
constexpr float kSpicePanelOpenX = -0.0383f;
constexpr float kSpicePanelShutX = 0.0645f;
constexpr float kSpiceLift = 0.08f;
constexpr float kSpiceLiftSeconds = 0.2f;
constexpr float kSpicePourSeconds = 0.2f;
constexpr float kSpiceSkipSeconds = 0.5f;
constexpr float kSpiceViewHeight = 0.7f;
const platform::Vec3 kSpiceLayerAt{0, 0.005f, 0};
// Where each colour goes on a skip: the bottle of that number, counted from the first.
constexpr const char* kSpiceSkipColours[] = {"Blue", "Green", "Orange", "Red", "Yellow"};

void SpiceTurnLocal(platform::Transform* part, const platform::Vec3& to, float seconds) {
  if (part) platform::tween::LocalRotate(part, to, seconds);
}

platform::Transform* SpiceRotationChild(platform::Transform* part) {
  return part ? part->Find("Rotation") : nullptr;
}

void SpicePutLayer(platform::Transform* layer, platform::Transform* slot) {
  // The parent comes first, because the position and rotation set next are relative to it.
  layer->SetParent(slot, true);
  layer->SetLocalPosition(kSpiceLayerAt);
  layer->SetLocalRotation(platform::QuatIdentity());
}

}  // namespace

void SortKitchenObject::OnCreate() {
  DynamicItemCore::OnCreate();
  _ObjectID = PoolName::CandleSort;
  _Mechanism = Mechanism::CenterLook;
  _initalizedPosition = transform()->position();
  _initalizedRotation = transform()->eulerAngles();
}

void SortKitchenObject::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

// Relies on a fixed tree: the bottle's first child is the glass, and the glass's second child
// holds the slots, one child for each. A bottle with fewer children gives null.
platform::Transform* SortKitchenObject::SlotsOf(const platform::Transform& bottle) {
  const platform::Transform* glass = bottle.childCount() > 0 ? bottle.GetChild(0) : nullptr;
  return glass && glass->childCount() > 1 ? glass->GetChild(1) : nullptr;
}

void SortKitchenObject::BuildBottleInfos() {
  bottleInfos.clear();
  for (const auto& handle : bottles) {
    platform::Transform* bottle = handle.Get();
    // Null handles are left out, so an index into bottleInfos can differ from the one in bottles.
    if (!bottle) continue;
    BottleInfo info;
    info.BottleId = bottle;
    if (platform::Transform* slots = SlotsOf(*bottle)) {
      info.BottleColors.resize(static_cast<size_t>(slots->childCount()));
      for (int s = 0; s < slots->childCount(); ++s) {
        platform::Transform* slot = slots->GetChild(s);
        if (slot->childCount() == 0) continue;
        // The count doubles as an index later, so the layers must fill the slots from 0 without
        // gaps: with slots 0 to 2 filled it is 3, the top layer is at 2 and the next free slot is
        // 3.
        info.BottleColors[static_cast<size_t>(s)] = slot->GetChild(0);
        ++info.BottleColorCount;
      }
    }
    bottleInfos.push_back(std::move(info));
  }
  for (BottleInfo& info : bottleInfos) {
    const bool first_filled = !info.BottleColors.empty() && info.BottleColors.front().Get();
    if (!first_filled) continue;
    // One empty slot is enough to fail: a bottle is complete only when it is full and each layer
    // has the name of the first.
    bool same = true;
    for (const auto& layer : info.BottleColors)
      same &= layer.Get() && layer->gameObject()->name() == info.BottleColors.front()->gameObject()->name();
    info.BottleComplete = same;
  }
}

void SortKitchenObject::OnListenMessage(const TextList& msg) {
  // Tested before _State, so once the puzzle is solved a message only slides the panel.
  if (isComplete()) {
    if (const platform::Transform* panel = _position.Get())
      SlidePanel(panel->localPosition().x > 0.01f ? kSpicePanelOpenX : kSpicePanelShutX);
    CountItemClick("sort_spice");
    return;
  }
  if (_State == State::None) {
    SetJustLooksState(std::string(JustLooksWord::Quest));
    _State = State::Using;
    AddJustLooksEvent();
    BuildBottleInfos();
    // JustLooksOnExitButton turns it on again; the two calls must remain a pair.
    SetCollider(false);
    return;
  }
  if (_State != State::Using || _isBottleMove || msg.size() <= ItemMessage::PartName) return;
  // Taken before the bottle is looked up, so each early return below has to release it, or later
  // taps would be ignored.
  _isBottleMove = true;
  const std::string& part = msg[ItemMessage::PartName];
  int n = 0;
  const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
  // The part name has to be a number throughout: "3" looks for kBottlePrefix followed by 3, while
  // "3a" or an empty name gives -1.
  const int b = ec == std::errc() && ptr == part.data() + part.size()
                    ? Find(bottleInfos, kBottlePrefix + std::to_string(n))
                    : -1;
  if (b < 0) {
    _isBottleMove = false;
    return;
  }
  BottleInfo& tapped = bottleInfos[static_cast<size_t>(b)];
  if (_firstBottle < 0) {
    platform::Transform* bottle = tapped.BottleId.Get();
    // A finished bottle cannot be taken apart, and an empty one has nothing to pour. Pour relies
    // on this for having at least one layer to take.
    if (tapped.BottleComplete || tapped.BottleColorCount < 1 || !bottle) {
      _isBottleMove = false;
      return;
    }
    _firstBottle = b;
    // The resting pose is noted before the lift, since PutBack and Pour both return the bottle to
    // it.
    _fistBottlePosition = bottle->localPosition();
    _fistBottleRotation = bottle->localEulerAngles();
    platform::tween::LocalMove(bottle, _fistBottlePosition + platform::Vec3(0, kSpiceLift, 0),
                               kSpiceLiftSeconds)
        .OnComplete([this] { _isBottleMove = false; });
    return;
  }
  // Reached after a pour has released _isBottleMove while the bottle is still on its way back.
  // _lastBottle stays set until it is home, so a tap in that time is dropped.
  if (_lastBottle >= 0) {
    _isBottleMove = false;
    return;
  }
  _lastBottle = b;
  // Tapping the lifted bottle again puts it down, and so does tapping a full one. Any other bottle
  // takes the layer: colours are not compared, so a layer may go on top of a different one.
  if (b == _firstBottle) {
    PutBack(0.1f, 0.1f);
  } else if (tapped.BottleColorCount != kSlots) {
    Pour();
  } else {
    PutBack(0.2f, 0.2f);
  }
}

// The lifted bottle back in its place untouched; then nothing is selected.
void SortKitchenObject::PutBack(float turn_seconds, float move_seconds) {
  platform::Transform* source = bottleInfos[static_cast<size_t>(_firstBottle)].BottleId.Get();
  const platform::Vec3 position = _fistBottlePosition;
  SpiceTurnLocal(source, _fistBottleRotation, turn_seconds);
  // The turn comes first, then the move, and only the end of the move frees the selection. With
  // 0.2 for both, taps are ignored for about 0.4 seconds.
  platform::tween::DelayedCall(turn_seconds, [this, source, position, move_seconds] {
    platform::tween::LocalMove(source, position, move_seconds).OnComplete([this] {
      _firstBottle = -1;
      _lastBottle = -1;
      _isBottleMove = false;
    });
  }).SetTarget(this);
}

void SortKitchenObject::Pour() {
  platform::Transform* source = bottleInfos[static_cast<size_t>(_firstBottle)].BottleId.Get();
  platform::Transform* target = bottleInfos[static_cast<size_t>(_lastBottle)].BottleId.Get();
  const platform::Vec3 along = target->position() - source->position();
  // Only the sign matters, as it picks the side to pour from. With the source at x 3 and the
  // target at x 1, d is negative and the source goes to x 1.5, one unit above the target. The
  // length test keeps two bottles at the same point from being normalized into NaN; they get 0.
  const float d = glm::length(along) > 1e-6f ? glm::normalize(along).x : 0;
  const platform::Vec3 over = target->position() + platform::Vec3(d < 0 ? 0.5f : -0.5f, 1, 0);
  platform::tween::Move(source, over, kSpicePourSeconds).OnComplete([this, source, target, d] {
    platform::Transform* s = source->childCount() > 0 ? source->GetChild(0) : nullptr;
    platform::Transform* t = target->childCount() > 0 ? target->GetChild(0) : nullptr;
    if (!s || !t) return;
    platform::Vec3 tilt = s->localEulerAngles();
    if (d < 0) {
      tilt.x = -180;
      tilt.z = -80;
    } else {
      tilt.z = 100;
      platform::Vec3 yaw = t->localEulerAngles();
      yaw.y = -180;
      SpiceTurnLocal(t, yaw, kSpicePourSeconds);
    }
    // The "Rotation" children are optional; a glass without one is still tilted.
    for (platform::Transform* cap : {SpiceRotationChild(t), SpiceRotationChild(s)})
      if (cap) {
        platform::Vec3 z = cap->localEulerAngles();
        z.z = -80;
        SpiceTurnLocal(cap, z, kSpicePourSeconds);
      }
    platform::tween::LocalRotate(s, tilt, kSpicePourSeconds).OnComplete([this, source, s, t] {
      // Fetched by index only now, because a reference held through the tweens would dangle if
      // bottleInfos were rebuilt meanwhile.
      BottleInfo& from = bottleInfos[static_cast<size_t>(_firstBottle)];
      BottleInfo& to = bottleInfos[static_cast<size_t>(_lastBottle)];
      platform::Transform* layer = from.BottleColors[static_cast<size_t>(from.BottleColorCount - 1)].Get();
      platform::Transform* slots = SlotsOf(*to.BottleId.Get());
      // The target needs a free slot both in the scene and in its list, as both are indexed with
      // the same count.
      if (layer && slots && to.BottleColorCount < slots->childCount() &&
          static_cast<size_t>(to.BottleColorCount) < to.BottleColors.size()) {
        // The scene and both lists have to change together. Pouring from a bottle of 3 into one of
        // 1 moves the layer at index 2 to slot 1 and leaves 2 in each.
        SpicePutLayer(layer, slots->GetChild(to.BottleColorCount));
        from.BottleColors[static_cast<size_t>(from.BottleColorCount - 1)] = {};
        --from.BottleColorCount;
        to.BottleColors[static_cast<size_t>(to.BottleColorCount)] = layer;
        ++to.BottleColorCount;
      }
      _isBottleMove = false;
      puzzle_view::PlayAt(Sound::SeassionFlow, transform(), 1);
      // Copied so that the steps still to come do not depend on fields that the next lift
      // overwrites.
      const platform::Vec3 home = _fistBottlePosition, turn = _fistBottleRotation;
      platform::tween::DelayedCall(0.1f, [this, source, s, t, home, turn] {
        platform::tween::LocalRotate(source, turn, 0.2f).OnComplete([this, source, s, t, home] {
          // Undoes the tilt on both bottles; a missing "Rotation" child is passed over by
          // SpiceTurnLocal.
          for (platform::Transform* part : {s, SpiceRotationChild(s), t, SpiceRotationChild(t)})
            SpiceTurnLocal(part, platform::Vec3(0), 0.2f);
          platform::tween::LocalMove(source, home, 0.3f).OnComplete([this] {
            // Only the target can have become complete, since the source has just lost a layer.
            // The check comes before the indexes are cleared because it still needs _lastBottle.
            if (_lastBottle >= 0) Checkicg(bottleInfos[static_cast<size_t>(_lastBottle)]);
            _firstBottle = -1;
            _lastBottle = -1;
          });
        });
      }).SetTarget(this);
    });
  });
}

void SortKitchenObject::Checkicg(BottleInfo& bottle) {
  if (bottle.BottleColors.empty() || !bottle.BottleColors.front().Get()) return;
  bool complete = true;
  for (const auto& layer : bottle.BottleColors)
    complete &=
        layer.Get() && layer->gameObject()->name() == bottle.BottleColors.front()->gameObject()->name();
  bottle.BottleComplete = complete;
  // Called whether or not this bottle is complete; isComplete counts the flags of the whole set.
  CheckingComplete();
}

// More than a query: a solve found by counting is also written to the save, on each call that
// finds it. With _isComplete set it answers at once and saves nothing, and before the bottles have
// been read it answers false.
bool SortKitchenObject::isComplete() {
  if (_isComplete) return true;
  if (bottleInfos.empty()) return false;
  int complete = 0;
  for (const BottleInfo& info : bottleInfos) complete += info.BottleComplete ? 1 : 0;
  if (complete != kColours) return false;
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {std::string(SavedRecord::Complete)}));
  return true;
}

void SortKitchenObject::CheckingComplete() {
  if (!isComplete()) return;
  InGameEvent::OnPlayerSoundMethod("quest complete");
  ShowAnswers();
  // The exit is sent only when the puzzle is being viewed, so a check that finds it out of the
  // view leaves the game state alone.
  if (IsJustLooksSubscribed()) puzzle_view::ExitCloseUpView();
  SlidePanel(kSpicePanelShutX);
}

// Gives -1 when no bottle has the name, which callers must test before using the result as an
// index.
int SortKitchenObject::Find(const std::vector<BottleInfo>& array, const std::string& name) {
  for (size_t i = 0; i < array.size(); ++i)
    if (const platform::Transform* b = array[i].BottleId.Get(); b && b->gameObject()->name() == name)
      return static_cast<int>(i);
  return -1;
}

int SortKitchenObject::Find(const std::vector<BottleInfo>& array, const platform::Transform* bottle) {
  for (size_t i = 0; i < array.size(); ++i)
    if (array[i].BottleId.Get() == bottle) return static_cast<int>(i);
  return -1;
}

void SortKitchenObject::OnSceneButton(const std::string& msg) {
  DynamicItemCore::OnSceneButton(msg);
  if (msg == SceneButton::Skip) Skip();
}

void SortKitchenObject::Skip() {
  // A skip may come before the view was ever opened, when the bottles have not been read yet.
  if (bottleInfos.empty()) BuildBottleInfos();
  std::vector<platform::Transform*> layers;
  for (BottleInfo& info : bottleInfos) {
    for (auto& layer : info.BottleColors)
      if (platform::Transform* l = layer.Get()) {
        // The layers are first parked under the puzzle itself, so that all slots are free and all
        // counts are 0 before the refill starts from slot 0.
        l->SetParent(transform(), true);
        layers.push_back(l);
        layer = {};
      }
    info.BottleColorCount = 0;
    info.BottleComplete = false;
  }
  for (platform::Transform* layer : layers) {
    int colour = -1;
    // "Red" is at index 3 and so goes to the fourth bottle of bottleInfos. A layer with a name not
    // in the list, or with no bottle at its index, stays parked.
    for (int c = 0; c < kColours; ++c)
      if (layer->gameObject()->name() == kSpiceSkipColours[c]) colour = c;
    if (colour < 0 || static_cast<size_t>(colour) >= bottleInfos.size()) continue;
    BottleInfo& info = bottleInfos[static_cast<size_t>(colour)];
    platform::Transform* slots = info.BottleId.Get() ? SlotsOf(*info.BottleId.Get()) : nullptr;
    if (!slots || info.BottleColorCount >= slots->childCount() ||
        static_cast<size_t>(info.BottleColorCount) >= info.BottleColors.size())
      continue;
    SpicePutLayer(layer, slots->GetChild(info.BottleColorCount));
    info.BottleColors[static_cast<size_t>(info.BottleColorCount)] = layer;
    ++info.BottleColorCount;
    // Only layers of one colour are sent to a given bottle here, so the fourth one completes it
    // without comparing names.
    if (info.BottleColorCount > 3) info.BottleComplete = true;
  }
  // Goes through CheckingComplete so that the save, the answers and the exit follow as they do
  // after a pour.
  platform::tween::DelayedCall(kSpiceSkipSeconds, [this] { CheckingComplete(); }).SetTarget(this);
}

void SortKitchenObject::Update() {
  if (_State == State::None) return;
  platform::Vec3 position;
  // Placed anew on each update while in use, so the puzzle follows the camera.
  if (puzzle_view::InFront(_distanceFromCamera, kSpiceViewHeight, position))
    transform()->SetPosition(position);
  platform::Quat rotation;
  if (puzzle_view::FacingCamera(rotation)) transform()->SetRotation(rotation);
}

void SortKitchenObject::JustLooksOnExitButton() {
  GlideBack(_initalizedPosition);
  DynamicItemCore::JustLooksOnExitButton();
  InGameEvent::OnPlayerSoundMethod("open quest");
  SetCollider(true);
}

void SortKitchenObject::JustLooksOnResetButton() {
  TurnBack(_initalizedRotation);
}

void SortKitchenObject::SlidePanel(float to_x) {
  platform::Transform* panel = _position.Get();
  if (!panel) return;
  // Starts from the present position, so that only x changes.
  platform::Vec3 to = panel->localPosition();
  to.x = to_x;
  furniture::MoveLocal(panel, to, kSpicePanelSeconds);
}

void SortKitchenObject::SetCollider(bool enabled) {
  if (platform::Collider* c = _collider.Get()) c->SetEnabled(enabled);
}

void SortKitchenObject::ShowAnswers() {
  for (const auto& answer : _awserObjects)
    if (platform::GameObject* a = answer.Get(); a && !puzzle_view::WasClaimed(*a)) StaticVariable::Show(a);
}

void SortKitchenObject::ImportData(const TextList& msg) {
  if (!SavedRecord::IsFor(msg, *this) || SavedRecord::At(msg, SavedRecord::State) != SavedRecord::Complete)
    return;
  // Makes isComplete answer true although no bottles have been read. The layers are not sorted and
  // the panel is not moved here; the next click slides it.
  _isComplete = true;
  ShowAnswers();
}

}  // namespace sneakout
