/*
 * Sets up the scene on the first in-game state, then counts the clock down in Update. The chore's
 * own finish, the skip button and the time-out all end in BackToHouse, where one flag lets only
 * the first through and also stops the clock. Delayed work and advert callbacks hold handles or
 * are tied to a target, because the scene may be gone by the time they run.
 */
#include "minigames/mini_game_system.h"

#include <cmath>

#include "core/event_bus.h"
#include "core/manager.h"
#include "core/run_services.h"
#include "core/static_timer_helper.h"
#include "core/static_variable.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "world/language_localization_data.h"

namespace sneakout {
namespace {

constexpr float kMiniGameTypeSeconds = 0.5f;
constexpr float kMiniGameLineSeconds = 5.0f;
constexpr float kMiniGameBackAfterTimeOut = 2.0f;

}  // namespace

void MiniGameSystem::OnEnable() {
  InGameEvent::OnGameState.Add(this, &MiniGameSystem::OnGameState);
  if (platform::Button* skip = _buttonSkip.Get())
    skip_listener_ = skip->onClick.AddListener([this] { OnSkip(); });
}

void MiniGameSystem::OnDisable() {
  InGameEvent::OnGameState.Remove(this, &MiniGameSystem::OnGameState);
  if (platform::Button* skip = _buttonSkip.Get(); skip && skip_listener_ >= 0) skip->onClick.RemoveListener(skip_listener_);
  // Minus one means no subscription, so a second disable does not remove a listener twice.
  skip_listener_ = -1;
}

platform::Transform* MiniGameSystem::findChild(const platform::Transform* parent, std::string_view startWith) {
  if (!parent) return nullptr;
  for (int i = 0; i < parent->childCount(); ++i) {
    platform::Transform* child = parent->GetChild(i);
    if (child && child->gameObject()->name().starts_with(startWith)) return child;
  }
  return nullptr;
}

void MiniGameSystem::OnGameState(GameState state) {
  // Once per visit: a pause and its resume must not put the boy back on his marker.
  if (state != GameState::InGame || set_up_) return;
  // Marked before the work, so a set-up that finds no chore is not tried again on a later resume.
  set_up_ = true;
  SetUp();
}

void MiniGameSystem::SetUp() {
  const Manager* manager = Manager::Existing();
  // The manager's choice wins; the scene's own id serves only when no manager exists.
  game_id_ = manager ? manager->GameId : targetGameId;
  platform::Transform* chosen = nullptr;
  for (const auto& root : GameIDs) {
    platform::Transform* t = root.Get();
    if (!t) continue;
    if (t->gameObject()->name() == game_id_)
      chosen = t;  // of several with the id, the last one counts
    else
      StaticVariable::Hide(t);
  }
  // By now the roots with other names are hidden, chore_ is still empty and the figures stand
  // where the scene put them.
  if (!chosen) {
    platform::log::Warning("[MiniGameSystem] no chore named \"" + game_id_ + "\"");
    return;
  }
  chore_ = chosen;
  StaticVariable::Show(chosen);
  platform::Transform* markers = StaticVariable::FindChildByParent(chosen, "Position");
  // Without markers the chore is still shown, but nobody is moved or hidden.
  if (!markers) return;
  Place(_PlayerObject.Get(), findChild(markers, "Player"), true);
  // A parent without a marker has no part in this chore.
  for (auto [figure, prefix] : {std::pair{_FatherObject.Get(), "Father"}, std::pair{_MotherObject.Get(), "Mother"}}) {
    if (!figure) continue;
    const platform::Transform* marker = findChild(markers, prefix);
    if (!marker) {
      StaticVariable::Hide(figure);
      continue;
    }
    Place(figure, marker, false);
    StaticVariable::Show(figure);
  }
}

void MiniGameSystem::Place(platform::Transform* figure, const platform::Transform* marker, bool keepHeight) {
  if (!figure || !marker) return;
  const platform::Vec3 at = marker->position();
  // For a marker at (3, 0, 5) and a boy at height 1.2 the result is (3, 1.2, 5); the parents take
  // the marker's height as well.
  figure->SetPosition(keepHeight ? platform::Vec3(at.x, figure->position().y, at.z) : at);
  figure->SetRotation(marker->rotation());
  // Speed from before the move would otherwise carry the figure off its marker.
  if (auto* body = figure->gameObject()->GetComponent<platform::Rigidbody>()) body->SetVelocity({0, 0, 0});
}

void MiniGameSystem::Update() {
  // The clock stops once the scene is on its way out: a time-out then would load the house twice.
  if (timer < 0 || leaving_) return;
  timer -= platform::Current().time().deltaTime;
  // Rounded up, so 89.2 shows as 90 and 0.3 as 1; the last step below zero is held at 0.
  if (platform::Text* clock = _textTimerGame.Get())
    clock->text = StaticTimerHelper::FormatTime(static_cast<int64_t>(std::max(0.0f, std::ceil(timer))));
  // The timer is now negative and the test at the top returns from the next frame on, so the
  // time-out runs once.
  if (timer < 0) TimeOut();
}

void MiniGameSystem::TimeOut() {
  platform::log::Info("Show ad inter complete mini game");
  ShowMessage(kTimeOutLine);
  // The line takes 0.5 s to type, which leaves 1.5 s to read it. The chore can still be finished
  // or skipped in this wait, and BackToHouse then ignores the later call.
  platform::tween::DelayedCall(kMiniGameBackAfterTimeOut, [this] {
    RunServices::Get().LogEvent("complete_minigame_inter");
    // The continuation point hands the way back to the task queue's next pass.
    platform::Handle<MiniGameSystem> self(this);
    RunServices::Get().ShowInterstitialOutSpaceTime([self] {
      if (MiniGameSystem* system = self.Get()) system->BackToHouse("out of time");
    });
  }, true).SetTarget(this);
}

void MiniGameSystem::ShowMessage(const std::string& msg, std::function<void()> callback) {
  platform::Text* line = _textIngame.Get();
  // With no text widget the callback is not run either, so nothing essential may hang on it.
  if (!line) return;
  // The old line's typing and its clearing go with it.
  platform::tween::Kill(line);
  platform::Handle<platform::Text> handle(line);
  // The typing step writes through a handle, as the widget can be destroyed while the tween runs.
  platform::tween::TypeText(line, [handle](const std::string& shown) {
    if (platform::Text* t = handle.Get()) t->text = shown;
  }, LanguageLocalizationData::Localize(msg), kMiniGameTypeSeconds)
      .SetTarget(line)
      .OnComplete([handle, callback = std::move(callback)] {
        platform::Text* t = handle.Get();
        if (!t) return;
        // Counted from the end of the typing: the line is cleared and the callback run about 5.5 s
        // after the call. Tying the delay to the text lets the next message's Kill reach it.
        platform::tween::DelayedCall(kMiniGameLineSeconds, [handle, callback] {
          if (platform::Text* cleared = handle.Get()) cleared->text.clear();
          if (callback) callback();
        }, true).SetTarget(t);
      });
}

void MiniGameSystem::OnSkip() {
  RunServices::Get().LogEvent("complete_minigame_reward");
  // The way back is the reward: an advert not watched to its end leaves the chore to do.
  platform::Handle<MiniGameSystem> self(this);
  // The callback may come after the scene has closed, hence the handle instead of a bare this.
  RunServices::Get().ShowRewardedAd([self] {
    if (MiniGameSystem* system = self.Get()) system->BackToHouse("skipped");
  });
}

void MiniGameSystem::BackToHouse(const std::string& why) {
  if (leaving_) return;
  // Raised before the loading starts, so a second ending during the load cannot ask for it again.
  leaving_ = true;
  platform::log::Info("[MiniGameSystem] " + game_id_ + ": " + why + ", back to the house");
  if (Manager* manager = Manager::Existing()) manager->ShowLoading();
}

}  // namespace sneakout
