/*
 * Steers a scene from its load to the end of the run. Start launches StartScene, which waits for
 * the Manager's loading to finish and picks the first state from the kind of scene and the saved
 * flags. Methods here just assign _GameState; the next Update puts a change on the bus, so
 * listeners never run inside the assigning call. Reset, replay and mini game calls end in the
 * Manager's loading screen, and the game event flag carries the wish to resume to a later
 * StartScene.
 */
#include "core/game_manager.h"

#include <algorithm>
#include <cctype>

#include "core/event_bus.h"
#include "core/manager.h"
#include "core/run_services.h"
#include "core/static_timer_helper.h"
#include "core/static_variable.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace sneakout {
namespace {

RunServices& Run() {
  return RunServices::Get();
}

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for the negative values a
  // plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

void GameManager::Awake() {
  if (GameManager* older = instance_.Get(); older && older != this) platform::Current().Destroy(older);
  instance_ = this;
}

void GameManager::OnEnable() {
  GameEvent::OnTouchBegan.Add(this, &GameManager::OnTouchBegan);
  GameEvent::OnReciveMessage.Add(this, &GameManager::OnReciveMessage);
  InGameEvent::OnChangeMode.Add(this, &GameManager::OnChangeMode);
}

void GameManager::OnDisable() {
  GameEvent::OnTouchBegan.Remove(this, &GameManager::OnTouchBegan);
  GameEvent::OnReciveMessage.Remove(this, &GameManager::OnReciveMessage);
  InGameEvent::OnChangeMode.Remove(this, &GameManager::OnChangeMode);
}

void GameManager::OnDestroy() {
  // An older GameManager may go after a newer one has taken instance_; clearing it then would make
  // Instance() null while the new one lives.
  if (instance_.Get() == this) instance_.Reset();
}

void GameManager::Start() {
  platform::StartRoutine(this, StartScene());
}

void GameManager::Update() {
  AnnounceState();
}

void GameManager::AnnounceState() {
  if (_GameState == _gameState) return;
  // Recorded before the bus call, so a listener that writes _GameState during it leaves a
  // difference for the next Update to announce.
  _gameState = _GameState;
  platform::log::Info("[GameManager] GameState " + std::string(platform::EnumToString(_gameState)));
  InGameEvent::OnGameStateMethod(_gameState);
}

platform::Routine GameManager::StartScene() {
  // Taken before the loading wait, so the play time in OnGameComplete includes loading and any
  // stay on the home screen.
  _startTime = StaticTimerHelper::CurrentTimeInSecond();
  platform::Handle<Manager> manager(Manager::Existing());
  if (!manager) {
    // A scene started on its own: straight into play, no loading screen, music or home screen.
    _GameState = GameState::InGame;
    co_return;
  }
  // A plain loop rather than WaitWhile(lambda): g++ 12 destroys a lambda temporary inside a co_await
  // expression twice, and this one holds a handle.
  while (manager && manager->IsLoading) co_await platform::NextFrame();
  // The Manager can go away during the wait, so the handle is tested again before use.
  if (!manager) co_return;
  manager->HideLoading();

  if (manager->Scene == sneakout::Scene::MiniGame) {
    _GameState = GameState::InGame;
    // The next Ingame load resumes the saved run.
    Run().SetIsGameEvent(true);
    Run().PlayMusic("Main");
  } else if (manager->Scene == sneakout::Scene::Ingame) {
    // Without a player object the tutorial start is skipped and the resume or home branch decides.
    auto player = Run().Player();
    if (player && !player->IsFirstOpen) {
      // The first run ever starts at once, with the tutorial, in the mode of the process.
      player->IsFirstOpen = true;
      Run().SetNumberOfBallShoot(1);
      _GameState = GameState::InGame;
      Run().SetSavedGameMode(manager->Mode);
      Run().ResetMission();
      Run().PlayMusic("Main");
      InGameEvent::OnTutorialEventMethod("_tutorial_1st");
      Run().LogEvent("game_mode_" + Lower(manager->Mode));
      Run().CreateGameUICanvas();
    } else if (Run().IsGameEvent()) {
      _GameState = GameState::InGame;
      Run().PlayMusic("Main");
      Run().RestoreSavedObjects();
      // Cleared once used, so a later Ingame load goes to the home screen unless the flag is set
      // again.
      Run().SetIsGameEvent(false);
      Run().CreateGameUICanvas();
    } else {
      // The home screen's Play starts the run from here (HomeUICanvas).
      _GameState = GameState::Home;
      Run().PlayMusic("Login");
    }
  }
  manager->IsIngame = true;
}

void GameManager::OnGameComplete(const std::string& msg) {
  _GameState = GameState::Complete;
  _completeMessage = msg;
  const std::string play_time =
      StaticTimerHelper::ConvertSeconds(StaticTimerHelper::CurrentTimeInSecond() - _startTime);
  if (msg == "Dead") {
    Run().ReportLoss(play_time);
    // A death that finds NumberOfDead at 0 to 4 adds one and opens Defeat; one that finds 5 opens
    // Difficulty and restarts from 0. Without a Manager nothing is counted and Defeat opens each
    // time.
    Manager* manager = Manager::Existing();
    // Every sixth death of the process offers a change of mode; victories do not reset the count.
    if (!manager || manager->NumberOfDead < 5) {
      if (manager) ++manager->NumberOfDead;
      Run().OpenPopup("Defeat");
    } else {
      manager->NumberOfDead = 0;
      Run().OpenPopup("Difficulty");
    }
  } else if (msg == "Victory") {
    Run().ReportWin(play_time);
    Run().OpenPopup("Victory");
  }
}

void GameManager::OnResetGame() {
  Manager* manager = Manager::Instance();
  if (!manager) return;
  manager->IsIngame = false;
  manager->ShowLoading();
}

void GameManager::OnReplayGame() {
  // Set before loading starts, because the next Ingame StartScene reads it to restore the saved
  // objects.
  Run().SetIsGameEvent(true);
  OnResetGame();
}

void GameManager::OnMiniGame(const std::string& GameId) {
  if (GameId.empty()) {
    OnReplayGame();
    return;
  }
  Manager* manager = Manager::Instance();
  if (!manager) return;
  manager->IsIngame = false;
  manager->ShowLoading(GameId);
}

void GameManager::OnNPCEventMethod(const std::string& event) {
  InGameEvent::OnGameNPCMethod(event);
}

void GameManager::cacualateGamePhase(const std::string& roomId) {
  // Other ids leave the phase alone. It can also go down: entering Bathroom after Garage takes it
  // from 3 to 1.
  if (roomId == "Bathroom") {
    _gamePhase = 1;
    Run().SetFlag("tutorial_bathroom", true);
    Run().CheckingBathRoom();
  } else if (roomId == "LockedRoom") {
    _gamePhase = 2;
  } else if (roomId == "Garage") {
    _gamePhase = 3;
  } else if (roomId == "OpenStair") {
    _gamePhase = 4;
  }
}

void GameManager::OnTouchBegan(const platform::RaycastHit& /*hit*/) {
  Run().StopMissionAutoWalk();
}

void GameManager::OnReciveMessage(const std::string& mesage, const TextList& args) {
  // Any first element is the running event, "-" included.
  if (mesage == "Event" && !args.empty()) _GameEvent = args.front();
}

void GameManager::OnChangeMode(const std::string& msg) {
  // Any text is stored as the mode, but the NPCs are touched for the three known names alone: Easy
  // passes false, Normal and Hard pass true.
  if (Manager* manager = Manager::Existing()) manager->Mode = msg;
  const bool easy = msg == "Easy";
  if (!easy && msg != "Normal" && msg != "Hard") return;
  for (const auto& npc : _npcs) StaticVariable::SetActiveWithMainThresh(npc.Get(), !easy);
}

}  // namespace sneakout
