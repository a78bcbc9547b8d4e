/*
 * While enabled, this reacts to two inputs: "Event" messages from the GameEvent bus, which hide or
 * show `_object`, and lists passed straight to SendMessage, which switch the outlines, the
 * tutorial text and the button together. OnDisable ends only the bus path.
 */
#include "core/listen_event.h"

#include "core/event_bus.h"
#include "core/run_services.h"
#include "core/static_variable.h"
#include "platform/log.h"

namespace sneakout {

void ListenEvent::OnEnable() {
  GameEvent::OnReciveMessage.Add(this, &ListenEvent::OnReciveMessage);
}

void ListenEvent::OnDisable() {
  GameEvent::OnReciveMessage.Remove(this, &ListenEvent::OnReciveMessage);
}

void ListenEvent::SetOutlines(bool on) {
  for (const auto& outline : outlines)
    if (platform::Outline* o = outline.Get()) o->SetEnabled(on);
}

void ListenEvent::SendMessage(const TextList& message) {
  // Element 0 is not read, so a one-element list is dropped before index 1 is touched.
  if (message.size() < 2) return;
  if (message[1] == "Enable") {
    RunServices::Get().ShowTutorialMessage(_Description);
    SetOutlines(true);
    RunServices::Get().ButtonEventPlayHandle("Show");
  } else if (message[1] == "Disable") {
    SetOutlines(false);
    RunServices::Get().ButtonEventPlayHandle("Hide");
  }
}

void ListenEvent::AddOutline() {
  // Affects the Outline found through this component, not the `outlines` list.
  if (auto* outline = GetComponent<platform::Outline>()) outline->SetEnabled(true);
}

void ListenEvent::RemoveOutline() {
  if (auto* outline = GetComponent<platform::Outline>()) outline->SetEnabled(false);
}

void ListenEvent::OnReciveMessage(const std::string& mesage, const TextList& args) {
  if (mesage != "Event" || args.empty()) return;
  if (args[0] == "Ball Shoot") {
    SetOutlines(false);
    StaticVariable::Hide(_object.Get());
  } else if (args[0] == "Default Game") {
    // The outlines stay off here until a later "Enable".
    StaticVariable::Show(_object.Get());
  }
}

}  // namespace sneakout
