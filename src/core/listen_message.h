#pragma once
// The per-object message channel. Every collider the player can point at or tap carries one; the
// player's side sends it short text lists ("Click", name, tag[, "Claim"]; "Outline", "Enable" or
// "Disable") and the object's logic, subscribed to `_OnListenMessage`, receives the clicks.

#include <memory>
#include <string>
#include <vector>

#include "core/bus_types.h"
#include "core/event.h"
#include "platform/object.h"
#include "platform/render.h"

namespace sneakout {

// What a ListenMessage asks of the interactive object that owns it (the item core answers).
class IListenMessageOwner {
 public:
  virtual ~IListenMessageOwner() = default;
  // True while the owner reports the state `Using` for its part named `part_name` (an open door):
  // such a part takes no outline.
  virtual bool IsUsingPart(const std::string& part_name) const = 0;
};

class ListenMessage : public platform::Component {
 public:
  // The owner's object, for a part that does not lie under its owner; otherwise left empty.
  platform::Handle<platform::GameObject> _core;
  platform::Handle<platform::MeshRenderer> _meshRenderer;
  Event<const TextList&> _OnListenMessage;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_core", &ListenMessage::_core);
    f.Field("_meshRenderer", &ListenMessage::_meshRenderer);
  }

  // The owner: on first use, the one on `_core`'s object when that is set, otherwise the first found
  // on this object or above it.
  IListenMessageOwner* _Core();
  void SetCore(IListenMessageOwner* core);

  // "Click" lists go to every `_OnListenMessage` callback; "Outline" switches the highlight.
  void SendMessage(const TextList& message);
  void OnOutline();
  void OnStandard();
  // The close view takes the object: its collider is off until it is put back or bagged.
  void OnView();
  void OnExit();
  void OnBag();
  std::string GetName() const { return name(); }
  platform::Transform* GetParent() const { return transform()->parent(); }
  std::vector<std::shared_ptr<platform::Material>> materials() const;
  void SetMaterials(const std::vector<std::shared_ptr<platform::Material>>& materials);

  void OnEnable() override;

 private:
  void SetColliderEnabled(bool enabled);
  IListenMessageOwner* core_ = nullptr;
  platform::Handle<platform::Component> core_component_;  // keeps core_ honest if the owner dies
  platform::Handle<platform::Component> collider_;
};

}  // namespace sneakout
