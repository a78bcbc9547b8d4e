#pragma once
// An object the player can click: its clickable parts, its interaction state, the shared handling of
// click and outline messages, and the hooks through which it is used, restored and highlighted.
//
// The player and the centre ray talk to an object only through the ListenMessage on each clickable
// part. A click reaches OnInteractObject here, which tells the guidance and hands the message to the
// concrete object's OnListenMessage; outlines are switched by the parts themselves, asking GetState.

#include <span>
#include <string>
#include <vector>

#include "core/bus_types.h"
#include "core/event.h"
#include "core/game_state.h"
#include "core/listen_message.h"
#include "pools/object_core.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class ItemCore : public ObjectCore, public IListenMessageOwner {
 public:
  // Classification only: nothing branches on it.
  enum class Interactive { None = 0, Static = 1, Dynamic = 2 };
  friend std::span<const platform::EnumEntry<Interactive>> EnumTable(Interactive) {
    static constexpr platform::EnumEntry<Interactive> kTable[] = {
        {Interactive::None, "None"}, {Interactive::Static, "Static"}, {Interactive::Dynamic, "Dynamic"}};
    return kTable;
  }
  // None: closed or idle. Using: open, in use, or held in the close-up view. Changing: moving.
  enum class State { None = 0, Using = 1, Changing = 2 };
  friend std::span<const platform::EnumEntry<State>> EnumTable(State) {
    static constexpr platform::EnumEntry<State> kTable[] = {
        {State::None, "None"}, {State::Using, "Using"}, {State::Changing, "Changing"}};
    return kTable;
  }

  bool IsReverseRotation = false;  // the padlock's close-up orientation
  Interactive _Interactive = Interactive::None;
  State _State = State::None;
  std::vector<platform::Handle<ListenMessage>> _ListenMessages;  // the clickable parts

  template <class F>
  static void Reflect(F& f) {
    f.Field("IsReverseRotation", &ItemCore::IsReverseRotation);
    f.Field("_ListenMessages", &ItemCore::_ListenMessages);
  }

  // The state of the part named `name`; objects with independent parts (cabinet, fridge) answer per
  // part, the rest with `_State`.
  virtual State GetState(const std::string& name) const;
  // Every concrete object's reaction to a click.
  virtual void OnListenMessage(const TextList& /*msg*/) {}
  // A click that skips the guidance step: the mission auto-walk opens doors with it.
  virtual void OnListenParamsMessage(const TextList& msg) { OnListenMessage(msg); }
  // The kind of the item the player has just used on this object.
  virtual void OnUse(PoolName /*objectId*/) {}
  // Restores the object from its saved record; a record of another object's name is to be ignored.
  virtual void ImportData(const TextList& /*msg*/) {}
  // True gives every part the outline, false removes it (the guidance marks mission targets so).
  virtual void Outline(bool outline);

  // Raised with the object on every click, before the object answers it. The guidance, which counts
  // a clicked object as found, stands above items and subscribes while it is enabled; a plain event
  // keeps items from naming it.
  static inline Event<ItemCore*> OnInteract;

  void OnInteractObject(const TextList& msg);
  void _OnChangeGameState(GameState state);

  // A part whose state is Using (an open door, a viewed object) takes no outline.
  bool IsUsingPart(const std::string& part_name) const override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The analytics pair of a counted click: the process's count of `id`, then the click event.
  void CountItemClick(const std::string& id);
  // Each clickable part's collider off (the close-up view holds the object) or on again.
  void ForEachPart(void (ListenMessage::*operation)());

 private:
  void Unsubscribe();
};

}  // namespace sneakout
