/*
 * Turns a press of the attack button into a shot and decides when the shooting event is won.
 * Presses arrive over the event bus while the component is enabled. OnSceneButton starts the
 * animation and the trail, then CheckShot casts the ray, hides what it hits and counts the targets
 * still up. A hit on the last one raises the stored gas count, shows the reward and sends the
 * event message.
 */
#include "world/game_event_support.h"

#include <glm/geometric.hpp>

#include "core/event_bus.h"
#include "core/run_services.h"
#include "core/static_variable.h"
#include "items/core/tutorial_hint.h"
#include "persistence/game_runtime_data.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "pools/pool_by_id.h"
#include "world/enviroment_system.h"
#include "world/language_localization_data.h"
#include "core/format_with_value.h"

namespace sneakout {
namespace {

constexpr float kShotLength = 100;
constexpr const char* kGameEventSupportWon = "Complete events and get rewards";
constexpr uint32_t kTargetLayerMask = 1u << 9;
// How long a shot's trail shows before its copy goes back to the pool for the next shot.
constexpr float kTrailSeconds = 1.0f;

}  // namespace

void GameEventSupport::OnEnable() {
  InGameEvent::OnSceneButton.Add(this, &GameEventSupport::OnSceneButton);
}

void GameEventSupport::OnDisable() {
  InGameEvent::OnSceneButton.Remove(this, &GameEventSupport::OnSceneButton);
}

// A reference already set, by the scene or an earlier call, is kept. While none is found, the
// search is repeated on the next call.
platform::Animator* GameEventSupport::AnimatorOfFirstChild() {
  if (!_animator && transform()->childCount() > 0)
    _animator = transform()->GetChild(0)->gameObject()->GetComponent<platform::Animator>();
  return _animator.Get();
}

void GameEventSupport::OnSceneButton(const std::string& msg) {
  if (msg != "Attack" || name() != "WEAPON") return;
  if (platform::Animator* animator = AnimatorOfFirstChild()) animator->Play("Attack");
  if (platform::Transform* shot = trail.Get())
    if (PoolByID* pools = PoolByID::Instance())
      if (platform::GameObject* copy = pools->GetTemplate(shot->gameObject(), shot->position(), shot->rotation()))
        pools->PushToPool(copy, kTrailSeconds);
  CheckShot();
}

void GameEventSupport::CheckShot() {
  platform::Camera* camera = platform::Camera::main();
  if (!camera) return;
  platform::Vec3 direction = camera->transform()->forward();
  // Normalizing a vector of almost no length would divide by about zero, so such a direction
  // becomes plain zero.
  direction = glm::length(direction) < 1e-5f ? platform::Vec3(0, 0, 0) : glm::normalize(direction);
  platform::RaycastHit hit;
  if (!platform::physics::Raycast(camera->transform()->position(), direction, hit, kShotLength,
                                  kTargetLayerMask))
    return;
  // Deferred: the target just hit still counts as active below.
  if (hit.collider) StaticVariable::Hide(hit.collider->gameObject());
  const EnviromentSystem* rooms = EnviromentSystem::Existing();
  const platform::Transform* targets = rooms ? rooms->GetEventObjectByName("Ball Shoot") : nullptr;
  if (!targets) return;
  // The count includes the target just hit, so 1 means none will be left. With three targets hit
  // one after another it reads 3, 2, then 1, and the third hit wins.
  int standing = 0;
  for (const platform::Transform* target : targets->children())
    if (target->gameObject()->activeSelf()) ++standing;
  if (standing > 1) return;
  // The last target is down: the event is won.
  TutorialHint::ShowMessage(kGameEventSupportWon);
  int gas = 0;
  // Incremented before it is read, so the item bar shows the new total: 4 stored becomes "Gas x5".
  if (GameRuntimeData* progress = GameRuntimeData::Instance()) gas = ++progress->NumberOfGas;
  RunServices::Get().AddItemSupport(icon, FormatWithValue(LanguageLocalizationData::Localize("Gas x{0}"), gas));
  GameEvent::OnSendMessageMethod("Event", {"Default Game"});
}

}  // namespace sneakout
