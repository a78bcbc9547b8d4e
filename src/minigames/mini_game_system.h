#pragma once
// The chore scene's director: it shows the one chore asked for (the others hidden), places the boy and
// the parents' figures on the chore's "Position" markers, types the chore's lines into the instruction
// line, and runs the clock. Every way out of the scene (chore done, skipped, out of time) goes back to
// the house through the application manager, where the run resumes from its save.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "core/mono_singleton.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui_widgets.h"

namespace sneakout {

class MiniGameSystem : public MonoSingleton<MiniGameSystem> {
 public:
  std::string targetGameId = "Game5";  // played when the scene was started on its own (no Manager)
  std::vector<platform::Handle<platform::Transform>> GameIDs;  // one root per chore, named by its id
  platform::Handle<platform::Transform> _PlayerObject;
  platform::Handle<platform::Transform> _FatherObject;
  platform::Handle<platform::Transform> _MotherObject;
  platform::Handle<platform::Text> _textIngame;      // the instruction line
  platform::Handle<platform::Text> _textTimerGame;   // the clock
  platform::Handle<platform::Button> _buttonSkip;    // watches an advert to skip the chore
  float timer = 90;

  template <class F>
  static void Reflect(F& f) {
    f.Field("targetGameId", &MiniGameSystem::targetGameId);
    f.Field("GameIDs", &MiniGameSystem::GameIDs);
    f.Field("_PlayerObject", &MiniGameSystem::_PlayerObject);
    f.Field("_FatherObject", &MiniGameSystem::_FatherObject);
    f.Field("_MotherObject", &MiniGameSystem::_MotherObject);
    f.Field("_textIngame", &MiniGameSystem::_textIngame);
    f.Field("_textTimerGame", &MiniGameSystem::_textTimerGame);
    f.Field("_buttonSkip", &MiniGameSystem::_buttonSkip);
    f.Field("timer", &MiniGameSystem::timer);
  }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Types `msg` into the instruction line over 0.5 s (rich text kept whole) and clears it 5 s (real
  // time) after the typing; `callback` runs right after the clearing. A new message cuts the old short.
  // The line typed when the clock runs out.
  static constexpr const char* kTimeOutLine = "You have not completed the mission within the game time.";
  // Typed in the player's language, cleared 5 s after.
  void ShowMessage(const std::string& msg, std::function<void()> callback = nullptr);
  void OnSkip();
  void OnGameState(GameState state);
  // The first direct child of `parent` whose name starts with `startWith`, or null.
  static platform::Transform* findChild(const platform::Transform* parent, std::string_view startWith);

  // The chore as it ends: back to the house, once, whichever of the endings comes first.
  void BackToHouse(const std::string& why);

  // The id set up ("" before the set-up), and whether it named a chore of the scene.
  const std::string& gameId() const { return game_id_; }
  platform::Transform* chore() const { return chore_.Get(); }
  bool leaving() const { return leaving_; }

 private:
  void SetUp();
  void Place(platform::Transform* figure, const platform::Transform* marker, bool keepHeight);
  void TimeOut();

  std::string game_id_;
  platform::Handle<platform::Transform> chore_;
  bool set_up_ = false;
  bool leaving_ = false;
  int skip_listener_ = -1;
};

}  // namespace sneakout
