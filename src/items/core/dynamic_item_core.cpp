/*
 * Runs the life of a close-up view for objects that can leave their place. AddJustLooksEvent
 * subscribes the object, makes it the viewed one and switches the game state; OnSceneButton then
 * passes "Exit" and "Reset" to virtual methods that concrete objects override. The exit must reach
 * the base JustLooksOnExitButton, which ends the subscriptions.
 */
#include "items/core/dynamic_item_core.h"

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/run_services.h"
#include "items/core/item_messages.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace sneakout {
namespace {

constexpr float kGlideSeconds = 0.2f;
constexpr float kItemTurnSeconds = 0.2f;
constexpr float kLookDeadZone = 0.1f;

platform::Handle<DynamicItemCore> g_viewed;

}  // namespace

DynamicItemCore* DynamicItemCore::Viewed() {
  return g_viewed.Get();
}

// The event goes out first, so the viewed object has handled its exit before the game state
// returns to InGame.
void DynamicItemCore::ExitCloseUpView() {
  InGameEvent::OnSceneButtonMethod(std::string(SceneButton::Exit));
  if (GameManager* game = GameManager::Instance()) game->_GameState = GameManager::GameState::InGame;
}

void DynamicItemCore::OnCreate() {
  _Interactive = Interactive::Dynamic;
}

void DynamicItemCore::OnEnable() {
  OnInitialized();
  ItemCore::OnEnable();
}

void DynamicItemCore::OnDestroy() {
  ItemCore::OnDestroy();
  RemoveJustLooksEvent();
}

void DynamicItemCore::AddJustLooksEvent() {
  _State = State::Using;
  // A second open without an exit between would subscribe twice, and one exit would leave the
  // object hearing every scene button for the rest of the run.
  if (!just_looks_subscribed_) {
    InGameEvent::OnSceneButton.Add(this, &DynamicItemCore::OnSceneButton);
    InGameEvent::OnJoyStickRotationed.Add(this, &DynamicItemCore::JustLooksOnJoyStickRotationed);
    just_looks_subscribed_ = true;
  }
  // Outside the guard above, so an object opened again after another one becomes the viewed object
  // once more.
  g_viewed = this;
  if (GameManager* game = GameManager::Instance())
    game->_GameState = GameManager::GameState::JustLooks;
  else
    platform::log::Debug("[DynamicItemCore] no GameManager in the scene; the game state stays as it is");
}

void DynamicItemCore::RemoveJustLooksEvent() {
  if (!just_looks_subscribed_) return;
  InGameEvent::OnSceneButton.Remove(this, &DynamicItemCore::OnSceneButton);
  InGameEvent::OnJoyStickRotationed.Remove(this, &DynamicItemCore::JustLooksOnJoyStickRotationed);
  just_looks_subscribed_ = false;
  // Another object may have opened since: if this one is destroyed then, the newer view must
  // remain the viewed one.
  if (g_viewed.Get() == this) g_viewed.Reset();
}

// An exit removes this very handler while OnSceneButton is still being raised.
void DynamicItemCore::OnSceneButton(const std::string& msg) {
  if (msg == SceneButton::Exit)
    JustLooksOnExitButton();
  else if (msg == SceneButton::Reset)
    JustLooksOnResetButton();
}

void DynamicItemCore::JustLooksOnExitButton() {
  _State = State::None;
  RemoveJustLooksEvent();
}

// The completion calls the virtual reset, so the object's own override runs, just as for the
// "Reset" button.
void DynamicItemCore::GlideBack(const platform::Vec3& position) {
  platform::tween::Kill(gameObject());
  platform::tween::Move(transform(), position, kGlideSeconds).OnComplete([this] { JustLooksOnResetButton(); });
}

void DynamicItemCore::TurnBack(const platform::Vec3& eulerAngles) {
  platform::tween::Rotate(transform(), eulerAngles, kItemTurnSeconds);
}

// Turns on every call, so repeated calls add up: with a speed of 4, a drag of (0.5, 0) turns the
// object by -2 degrees each time.
void DynamicItemCore::TurnWithJoystick(platform::Vec2 movement, float rotationSpeed) {
  if (glm::length(movement) <= kLookDeadZone) return;
  transform()->Rotate(platform::Vec3(0, -movement.x * rotationSpeed, 0), platform::Space::World);
}

void DynamicItemCore::SetJustLooksState(const std::string& word) {
  _JustLooksState = word;
  RunServices::Get().SetImplementState(word);
}

}  // namespace sneakout
