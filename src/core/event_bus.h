#pragma once
// The game's two static event hubs. `GameEvent` carries input and application-wide news, including
// the string message channel `OnReciveMessage`; `InGameEvent` carries news of the running game.
//
// Subscribe in OnEnable and remove the identical pair in OnDisable:
//   InGameEvent::OnGameState.Add(this, &ScreenSystem::OnGameState);
//   InGameEvent::OnGameState.Remove(this, &ScreenSystem::OnGameState);
// Raising calls every handler in subscription order before it returns, on the caller's thread (the
// main thread: nothing here is locked).

#include <string>
#include <vector>

#include "core/bus_types.h"
#include "core/event.h"
#include "core/game_state.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sneakout {

class GameEvent {
 public:
  // No operation raises it; the localized texts listen to it.
  static inline Event<> OnChangeLanguage;
  static inline Event<const std::string&> OnChangeRoom;
  static inline Event<const platform::RaycastHit&> OnTouchBegan;
  static inline Event<platform::Vec2> OnTouchPBegan;
  static inline Event<platform::Vec2> OnTouchDrag;
  static inline Event<platform::Vec2> OnTouchEnded;
  static inline Event<platform::GameObject*> OnCreateObject;
  static inline Event<platform::GameObject*> OnRemoveObject;
  static inline Event<platform::Transform*> OnTouchBeganPauseState;
  static inline Event<platform::Vec2> OnTouchMovePauseState;
  static inline Event<platform::Vec2> OnTouchEndPauseState;
  // A channel ("Event", "NPC", "PLAYER") and its texts; listeners ignore channels they do not know.
  static inline Event<const std::string&, const TextList&> OnReciveMessage;

  static void OnChangeRoomMethod(const std::string& _roomID) { OnChangeRoom.Raise(_roomID); }
  static void OnTouchBeganMethod(const platform::RaycastHit& hit) { OnTouchBegan.Raise(hit); }
  static void OnTouchBeganMethod(platform::Vec2 touchPosition) { OnTouchPBegan.Raise(touchPosition); }
  static void OnTouchDragMethod(platform::Vec2 touchPosition) { OnTouchDrag.Raise(touchPosition); }
  static void OnTouchEndedMethod(platform::Vec2 touchPosition) { OnTouchEnded.Raise(touchPosition); }
  static void OnCreateObjectMethod(platform::GameObject* go) { OnCreateObject.Raise(go); }
  static void RemoveObjectMethod(platform::GameObject* obj) { OnRemoveObject.Raise(obj); }
  static void OnTouchBeganPauseStateMethod(platform::Transform* transform) {
    OnTouchBeganPauseState.Raise(transform);
  }
  static void OnTouchMovePauseStateMethod(platform::Vec2 vector) { OnTouchMovePauseState.Raise(vector); }
  static void OnTouchEndPauseStateMethod(platform::Vec2 vector) { OnTouchEndPauseState.Raise(vector); }
  static void OnSendMessageMethod(const std::string& mesage, const TextList& args) {
    OnReciveMessage.Raise(mesage, args);
  }
};

class InGameEvent {
 public:
  // No operation raises it; objects and NPCs keep a replay handler on it.
  static inline Event<int> OnGameReplay;
  static inline Event<const std::string&> OnPlayerSound;
  static inline Event<PoolName, const TextList&> OnGameMission;
  static inline Event<bool> OnGameMissionComplete;
  static inline Event<const std::string&> OnGameNPC;
  static inline Event<GameState> OnGameState;
  static inline Event<platform::GameObject*, bool> OnGameTakeObject;
  static inline Event<PoolName> OnGameThrowObject;
  static inline Event<const std::string&> OnSceneButton;
  static inline Event<platform::Vec2> OnJoystick;
  static inline Event<platform::Vec2> OnJoyStickRotationed;
  static inline Event<const std::string&> OnTutorialEvent;
  static inline Event<const std::string&> OnChangeMode;

  static void OnPlayerSoundMethod(const std::string& sound) { OnPlayerSound.Raise(sound); }
  static void OnGameMissionMethod(PoolName id, const TextList& types) { OnGameMission.Raise(id, types); }
  static void OnGameMissionCompleteMethod(bool isAnimation) { OnGameMissionComplete.Raise(isAnimation); }
  static void OnGameNPCMethod(const std::string& msg) { OnGameNPC.Raise(msg); }
  static void OnGameStateMethod(GameState msg) { OnGameState.Raise(msg); }
  static void OnGameTakeObjectMethod(platform::GameObject* msg, bool isAnimation) {
    OnGameTakeObject.Raise(msg, isAnimation);
  }
  static void OnGameThrowObjectMethod(PoolName msg) { OnGameThrowObject.Raise(msg); }
  static void OnSceneButtonMethod(const std::string& msg) { OnSceneButton.Raise(msg); }
  static void OnJoystickMethod(platform::Vec2 msg) { OnJoystick.Raise(msg); }
  static void OnJoyStickRotationedMethod(platform::Vec2 msg) { OnJoyStickRotationed.Raise(msg); }
  static void OnTutorialEventMethod(const std::string& msg) { OnTutorialEvent.Raise(msg); }
  static void OnChangeModeMethod(const std::string& msg) { OnChangeMode.Raise(msg); }
};

}  // namespace sneakout
