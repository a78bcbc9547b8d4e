/*
 * Answers a press of the bell by counting it, reporting the mission act and starting two separate
 * clocks. The item timer belongs to the run services; the lamp time is kept here, and Update turns
 * the lamps from green to white once it has passed kLitSeconds.
 */
#include "items/closeup/ring_object.h"

#include "core/event_bus.h"
#include "core/run_services.h"
#include "items/core/furniture_moves.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace sneakout {

void RingObject::OnCreate() {
  _ObjectID = PoolName::DoorRing;
  _Interactive = Interactive::Static;
}

void RingObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
}

void RingObject::OnListenMessage(const TextList& msg) {
  if (furniture::IsJustLooks() || msg.empty()) return;
  CountItemClick("home_ringbell");
  InGameEvent::OnGameMissionMethod(PoolName::DoorRing, {"ringggg"});
  sendMessgae();
}

void RingObject::sendMessgae() {
  _ringAfterCorotine = true;
  // A press while the lamps are lit starts their time again: pressed at 0 and at 1.5 seconds, they
  // stay green until just after 3.5.
  timer = 0;
  // The item bar's countdown; at its end the bell rings and the mother goes to the door.
  RunServices::Get().CreateItemTimer("DoorBell", 2);
  Light(platform::Color(0, 1, 0, 1));
}

void RingObject::Update() {
  if (!_ringAfterCorotine) return;
  timer += platform::Current().time().deltaTime;
  if (timer <= kLitSeconds) return;
  Light(platform::Color(1, 1, 1, 1));
  _ringAfterCorotine = false;
}

void RingObject::Light(const platform::Color& color) {
  // Handles that no longer resolve and lamps without a renderer are passed over.
  for (const auto& light : lights) {
    platform::Transform* lamp = light.Get();
    if (!lamp) continue;
    if (auto* renderer = lamp->gameObject()->GetComponent<platform::MeshRenderer>()) renderer->material()->color = color;
  }
}

}  // namespace sneakout
