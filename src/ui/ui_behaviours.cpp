/*
 * Gives UI objects their small behaviours: a list of tween animations played in turn, a button
 * that goes dead for a while after a click, and a sound on press. The animations run as a routine
 * that starts each one and polls a flag until its completion callback sets it. The click guard
 * shares its state between the click listener, which switches the button off, and the frame
 * update, which switches it back on.
 */
#include "ui/ui_behaviours.h"

#include "audio/sound_manager.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace sneakout {
namespace {

constexpr float kDWBetweenAnimations = 0.1f;
constexpr float kDWPopGrow = 1.2f;
constexpr float kDWBob = 0.5f;

}  // namespace

// --- DWAnimation ------------------------------------------------------------------------------------

void DWAnimation::Start() {
  platform::StartRoutine(this, PlayAll());
}

platform::Routine DWAnimation::PlayAll() {
  // A copy: the list is scene data and could change under a routine that spans frames.
  const std::vector<DWAnimtionType> types = dWAnimtionTypes;
  for (DWAnimtionType type : types) {
    // Shared with the callback, so the flag stays valid even if the tween completes after this
    // routine's frame is gone.
    auto done = std::make_shared<bool>(false);
    PlayAnimation(type, [done] { *done = true; });
    while (!*done) co_await platform::NextFrame();
    co_await platform::WaitSeconds(kDWBetweenAnimations);
  }
}

// `callBack` runs when a finite animation ends, or at once for an unknown type. The endless loops
// never call it, so PlayAll stays at such an entry and plays none after it.
void DWAnimation::PlayAnimation(DWAnimtionType type, std::function<void()> callBack) {
  platform::Transform* t = transform();
  const auto finish = [callBack] {
    if (callBack) callBack();
  };
  switch (type) {
    case DWAnimtionType::Scale: {
      // Read before the scale is zeroed, as the second tween returns to it: from 1 the object
      // grows 0 to 1.2 in 0.5 s, then settles at 1 in 0.3 s.
      _originalScale = t->localScale();
      _toScale = _originalScale * kDWPopGrow;
      t->SetLocalScale(platform::Vec3(0));
      platform::tween::Kill(t);
      const platform::Vec3 back = _originalScale;
      platform::tween::NewSequence()
          .Append(platform::tween::Scale(t, _toScale, 0.5f).SetEase(platform::Ease::InOutSine))
          .Append(platform::tween::Scale(t, back, 0.3f).SetEase(platform::Ease::OutBounce))
          .OnComplete(finish)
          .SetTarget(this);
      break;
    }
    case DWAnimtionType::LoopScale:
      platform::tween::NewSequence()
          .Append(platform::tween::Scale(t, 1.1f, 0.5f).SetEase(platform::Ease::InOutSine))
          .Append(platform::tween::Scale(t, 0.9f, 0.5f).SetEase(platform::Ease::InOutSine))
          .SetLoops(-1)
          .SetTarget(this);
      break;
    case DWAnimtionType::LoopHorizontal:
    case DWAnimtionType::LoopVertical: {
      // The limits are taken once, so a later start in mid-swing keeps the same centre: y = 2
      // gives 1.5 to 2.5.
      if (!bob_limits_set_) {
        const platform::Vec3 at = t->position();
        maxY = at.y + kDWBob;
        minY = at.y - kDWBob;
        maxX = at.x + kDWBob;
        minX = at.x - kDWBob;
        bob_limits_set_ = true;
      }
      const bool up_down = type == DWAnimtionType::LoopHorizontal;
      platform::Tween there = up_down ? platform::tween::MoveY(t, maxY, 1) : platform::tween::MoveX(t, maxX, 1);
      platform::Tween back = up_down ? platform::tween::MoveY(t, minY, 1) : platform::tween::MoveX(t, minX, 1);
      platform::tween::NewSequence()
          .Append(there.SetEase(platform::Ease::InOutSine))
          .Append(back.SetEase(platform::Ease::InOutSine))
          .SetLoops(-1)
          .SetTarget(this);
      break;
    }
    case DWAnimtionType::MoveVerticalToCenter:
      platform::tween::LocalMoveX(t, 0, 2).OnComplete(finish);
      break;
    default:
      finish();
      break;
  }
}

// --- AntiSpamClick ----------------------------------------------------------------------------------

void AntiSpamClick::Start() {
  button = GetComponent<platform::Button>();
  if (platform::Button* b = button.Get())
    b->onClick.AddListener([this] {
      // An object already hidden by the click gets no Update to count the wait, so its button is
      // left enabled.
      if (platform::Button* pressed = button.Get(); pressed && gameObject()->activeInHierarchy())
        pressed->interactable = false;
    });
}

void AntiSpamClick::Update() {
  platform::Button* b = button.Get();
  // Time counts only while the button is off, whoever switched it off.
  if (!b || b->interactable) return;
  timer += platform::Current().time().deltaTime;
  if (timer > time) {
    timer = 0;
    b->interactable = true;
  }
}

// --- SoundButton ------------------------------------------------------------------------------------

void SoundButton::OnPointerDown(const platform::PointerEventData& /*e*/) {
  if (SoundManager* sounds = SoundManager::Instance(); sounds && _audio) sounds->PlayOnShot(_audio, 1);
}

void SoundButton::OnPointerUp(const platform::PointerEventData& /*e*/) {}

}  // namespace sneakout
