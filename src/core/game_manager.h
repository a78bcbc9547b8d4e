#pragma once
// The run controller of a scene that plays the house or a mini game: the game state machine and its
// announcements, the choice between home screen, new run and resumed run once the scene has loaded,
// the difficulty mode, the game phase that picks the parents' routes, and the end of a run.
// Also the blackboard of what the player aims at and who caught him.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/bus_types.h"
#include "core/game_state.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace sneakout {

class Manager;

class GameManager : public platform::Component {
 public:
  using GameState = ::sneakout::GameState;

  // The live instance of this scene. A newer GameManager replaces an older one, which is destroyed.
  static GameManager* Instance() { return instance_.Get(); }

  std::string DeadBy;  // name of the NPC that caught the player; empty while nobody has
  std::string _completeMessage;  // what the run last ended with ("Dead", "Victory"); empty while it runs
  std::vector<std::string> GameMotherIDs;
  std::vector<std::string> GameFatherIDs;
  GameState _GameState = GameState::None;  // the state; other parts write it too
  GameState _gameState = GameState::None;  // the state last announced
  int _gamePhase = 0;
  std::string _GameEvent = "Default Game";
  platform::Handle<platform::Transform> _PlayerTransform;
  platform::Handle<platform::Transform> _ObjectTransform;
  PoolName _ObjectId{};  // None
  platform::Handle<platform::Transform> _ObjectView;
  float _distanceImplements = 12;
  platform::Handle<platform::Camera> _mainCamera;
  platform::Handle<platform::Camera> _playerCamera;
  std::vector<platform::Handle<platform::GameObject>> _npcs;
  int64_t _startTime = 0;

  template <class F>
  static void Reflect(F& f) {
    f.Field("GameMotherIDs", &GameManager::GameMotherIDs);
    f.Field("GameFatherIDs", &GameManager::GameFatherIDs);
    f.Field("_PlayerTransform", &GameManager::_PlayerTransform);
    f.Field("_distanceImplements", &GameManager::_distanceImplements);
    f.Field("_mainCamera", &GameManager::_mainCamera);
    f.Field("_playerCamera", &GameManager::_playerCamera);
    f.Field("_npcs", &GameManager::_npcs);
  }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // "Dead" or "Victory"; any other text only ends the run.
  void OnGameComplete(const std::string& msg);
  void OnResetGame();
  void OnResetGameWithCache() { OnResetGame(); }
  void OnReplayGame();
  // An empty id is a replay.
  void OnMiniGame(const std::string& GameId);
  bool IsNPCFollow() const { return !DeadBy.empty(); }
  void OnNPCEventMethod(const std::string& event);
  // The room just entered (a `Room` name) or "OpenStair"; the last such room sets the phase.
  void cacualateGamePhase(const std::string& roomId);

  // Bus handlers.
  void OnTouchBegan(const platform::RaycastHit& hit);
  void OnReciveMessage(const std::string& mesage, const TextList& args);
  void OnChangeMode(const std::string& msg);

 private:
  platform::Routine StartScene();
  // The state machine's one exit: a change (or several in one frame) is announced once, with the
  // last value; a change undone within the frame is not announced.
  void AnnounceState();

  static inline platform::Handle<GameManager> instance_;
};

}  // namespace sneakout
