#pragma once
// The view volumes: standing in one, the player may see into its room (through an open door), so the
// room system keeps that room switched on.

#include "platform/object.h"
#include "platform/registry.h"
#include "world/local_report.h"

namespace sneakout {

class ViewReport : public platform::Component {
 public:
  Room RoomId = Room::None;

  template <class F>
  static void Reflect(F& f) {
    f.Field("RoomId", &ViewReport::RoomId);
  }

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace sneakout
