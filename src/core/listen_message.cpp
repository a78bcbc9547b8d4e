/*
 * Routes text lists sent to an object: clicks are raised to the subscribers, while outline
 * requests are first checked against the owner, which can veto the highlight for a part in use.
 * The owner is looked up lazily through _Core and cached. The view, exit and bag calls only switch
 * the collider.
 */
#include "core/listen_message.h"

#include "platform/physics.h"

namespace sneakout {

IListenMessageOwner* ListenMessage::_Core() {
  // The raw pointer counts only while the component handle is alive; after the owner's death the
  // search below runs again.
  if (core_ && core_component_) return core_;
  core_ = nullptr;
  const platform::GameObject* named = _core.Get();
  // With a named object only that object is searched, since the step then yields null; otherwise
  // the loop climbs from this object through its parents.
  for (const platform::Transform* t = named ? named->transform() : transform(); t;
       t = named ? nullptr : t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      if (!c->IsAlive()) continue;
      if (auto* owner = dynamic_cast<IListenMessageOwner*>(c.get())) {
        SetCore(owner);
        return core_;
      }
    }
  }
  return nullptr;
}

void ListenMessage::SetCore(IListenMessageOwner* core) {
  core_ = core;
  // The interface is no component, so the cast finds the component whose handle tells of its
  // death. An owner that is none is dropped.
  core_component_ = dynamic_cast<platform::Component*>(core);
  if (!core_component_) core_ = nullptr;
}

void ListenMessage::SendMessage(const TextList& message) {
  if (message.empty()) return;
  if (message[0] == "Click") {
    _OnListenMessage.Raise(message);
    return;
  }
  if (message[0] != "Outline" || !_meshRenderer) return;
  // Asked before the list length and command are looked at: a part in use loses its outline even
  // on "Enable".
  if (IListenMessageOwner* core = _Core(); core && core->IsUsingPart(name())) {
    OnStandard();
    return;
  }
  if (message.size() < 2) return;
  if (message[1] == "Enable")
    OnOutline();
  else if (message[1] == "Disable")
    OnStandard();
}

void ListenMessage::OnOutline() {
  if (auto* outline = GetComponent<platform::Outline>()) outline->SetEnabled(true);
}

void ListenMessage::OnStandard() {
  if (auto* outline = GetComponent<platform::Outline>()) outline->SetEnabled(false);
}

void ListenMessage::SetColliderEnabled(bool enabled) {
  // Looked up on first use, and again if the held collider is gone.
  if (!collider_) collider_ = GetComponent<platform::Collider>();
  if (platform::Component* c = collider_.Get()) c->SetEnabled(enabled);
}

void ListenMessage::OnView() {
  SetColliderEnabled(false);
}
void ListenMessage::OnExit() {
  SetColliderEnabled(true);
}
void ListenMessage::OnBag() {
  SetColliderEnabled(true);
}

std::vector<std::shared_ptr<platform::Material>> ListenMessage::materials() const {
  if (!_meshRenderer || !_meshRenderer->sharedMaterial()) return {};
  return {_meshRenderer->sharedMaterial()};
}

void ListenMessage::SetMaterials(const std::vector<std::shared_ptr<platform::Material>>& materials) {
  // A renderer here draws with one material: the first of the list.
  if (_meshRenderer && !materials.empty()) _meshRenderer->SetSharedMaterial(materials.front());
}

void ListenMessage::OnEnable() {
  OnStandard();
}

}  // namespace sneakout
