#pragma once
// The trigger object of a level event (the ball-shooting event): it highlights itself when the
// centre ray rests on it, and hides its object while the event runs.

#include <string>
#include <vector>

#include "core/bus_types.h"
#include "platform/object.h"
#include "platform/render.h"

namespace sneakout {

class ListenEvent : public platform::Component {
 public:
  std::string _Event;
  platform::Handle<platform::Transform> _object;  // shown while no event runs
  std::vector<platform::Handle<platform::Outline>> outlines;
  std::string _Description;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_Event", &ListenEvent::_Event);
    f.Field("_object", &ListenEvent::_object);
    f.Field("outlines", &ListenEvent::outlines);
    f.Field("_Description", &ListenEvent::_Description);
  }

  // Reads only the second element: "Enable" or "Disable".
  void SendMessage(const TextList& message);
  void AddOutline();
  void RemoveOutline();

  void OnEnable() override;
  void OnDisable() override;
  void OnReciveMessage(const std::string& mesage, const TextList& args);

 private:
  void SetOutlines(bool on);
};

}  // namespace sneakout
