#pragma once
// The head-up display of a run in play: interact, crouch and stand, pause, map and hint, the two timed
// powers (a speed boost and a look at the parents through the walls), the mission panel with its
// find-the-way button, and the overlays of two moments that take the screen: the ball-shooting event
// and the five seconds after a parent has caught Tom, in which the gas spray can still save him.
//
// Buttons reach it through their HudButton (ui/hud_button.h), which names the operation and its text.
// The overlay shown follows the "Event" channel alone: "Default Game" gives back the play controls,
// "Ball Shoot" the weapon, "Dead Support" the rescue, anything else (the rescue running out) none.

#include <string>
#include <vector>

#include "core/bus_types.h"
#include "core/mono_singleton.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "pools/pool_name.h"

namespace sneakout {

class GameUICanvas : public MonoSingleton<GameUICanvas> {
 public:
  static constexpr float kSupportSeconds = 10;   // a power's active period
  static constexpr float kSupportCooldown = 30;  // its cooldown marker (see caculateSupport)
  static constexpr float kWeaponSeconds = 60;    // the ball-shooting event
  static constexpr float kRescueSeconds = 5;     // the capture rescue
  static constexpr float kMissionFullHeight = 315;
  static constexpr float kMissionShortHeight = 150;

  platform::Handle<platform::Transform> _handleCanvas;
  platform::Handle<platform::Transform> _weaponCanvas;
  platform::Handle<platform::Transform> _supportCanvas;
  platform::Handle<platform::Transform> hintReady;
  platform::Handle<platform::Transform> hintAds;
  platform::Handle<platform::Transform> btnSpeed;
  platform::Handle<platform::Image> imgSpeed;
  platform::Handle<platform::Image> imgSpeedWait;
  float timerSpeed = 0;
  float timerSpeedWait = 0;
  platform::Handle<platform::Image> imgView;
  platform::Handle<platform::Image> imgViewWait;
  float timerView = 0;
  float timerViewWait = 0;
  platform::Handle<platform::GameObject> btnMapObject;
  platform::Handle<platform::GameObject> btnHintObject;
  platform::Handle<platform::GameObject> pushUpBtn;
  platform::Handle<platform::GameObject> pushDownBtn;
  bool IsMissionFull = true;
  platform::Handle<platform::Transform> SideDescription;
  platform::Handle<platform::Transform> SideDirection;
  platform::Handle<platform::Transform> BtnFindWay;
  platform::Handle<platform::RectTransform> missionUIRect;
  platform::Handle<platform::RectTransform> missionCompleteEffect;
  platform::Handle<platform::Text> missionMain;
  std::vector<platform::Handle<platform::Transform>> missionSides;
  platform::Handle<platform::Text> _weaponCanvasTimeText;
  float _weaponTime = 0;
  platform::Handle<platform::Text> _supportCanvasTimer;
  platform::Handle<platform::Image> _supportCanvasGasImage;
  float _supportTime = 0;
  platform::Handle<platform::Transform> btnEventPlay;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_handleCanvas", &GameUICanvas::_handleCanvas);
    f.Field("_weaponCanvas", &GameUICanvas::_weaponCanvas);
    f.Field("_supportCanvas", &GameUICanvas::_supportCanvas);
    f.Field("hintReady", &GameUICanvas::hintReady);
    f.Field("hintAds", &GameUICanvas::hintAds);
    f.Field("btnSpeed", &GameUICanvas::btnSpeed);
    f.Field("imgSpeed", &GameUICanvas::imgSpeed);
    f.Field("imgSpeedWait", &GameUICanvas::imgSpeedWait);
    f.Field("imgView", &GameUICanvas::imgView);
    f.Field("imgViewWait", &GameUICanvas::imgViewWait);
    f.Field("btnMapObject", &GameUICanvas::btnMapObject);
    f.Field("btnHintObject", &GameUICanvas::btnHintObject);
    f.Field("pushUpBtn", &GameUICanvas::pushUpBtn);
    f.Field("pushDownBtn", &GameUICanvas::pushDownBtn);
    f.Field("IsMissionFull", &GameUICanvas::IsMissionFull);
    f.Field("SideDescription", &GameUICanvas::SideDescription);
    f.Field("SideDirection", &GameUICanvas::SideDirection);
    f.Field("BtnFindWay", &GameUICanvas::BtnFindWay);
    f.Field("missionUIRect", &GameUICanvas::missionUIRect);
    f.Field("missionCompleteEffect", &GameUICanvas::missionCompleteEffect);
    f.Field("missionMain", &GameUICanvas::missionMain);
    f.Field("missionSides", &GameUICanvas::missionSides);
    f.Field("_weaponCanvasTimeText", &GameUICanvas::_weaponCanvasTimeText);
    f.Field("_supportCanvasTimer", &GameUICanvas::_supportCanvasTimer);
    f.Field("_supportCanvasGasImage", &GameUICanvas::_supportCanvasGasImage);
    f.Field("btnEventPlay", &GameUICanvas::btnEventPlay);
  }

  void OnEnable() override;
  void OnDisable() override;
  // The texts the code writes (the mission lines), again in the new language.
  void OnChangeLanguage();
  void Update() override;

  // --- Buttons ------------------------------------------------------------------------------------
  void OnInteractiveButton();
  // "Erect" or "Stoop": the body state asked for.
  void OnPushUpButton(const std::string& msg);
  void OnPauseButton();
  void OnMapButton();
  void OnHintButton();
  // "Speed", "Checking", "Attack", "Gas Injection", "Join Event"; anything else does nothing.
  void OnSupportButton(const std::string& msg);
  void OnChangeStateMission();
  void OnMissionWay();
  void OnCloseWeaponButton();

  // --- Called by other parts ----------------------------------------------------------------------
  // The player's new body state ("Erect", "Stoop") swaps the crouch and stand buttons.
  void OnPushUpComplele(const std::string& state);
  // The level event's trigger: args[0] "Show" or "Hide" for the join-event button.
  void ButtonEventPlayHandle(const TextList& args);
  // A run begins: the map, bathroom and mission checks, then the item bar's charges.
  void CreateGameUICanvas();
  void CheckingMinimap();
  void CheckingBathRoom();
  void CheckingMissionUI();
  void LoadMissionDataShow();

  // Bus handlers.
  void OnGameMissionComplete(bool isAnimation);
  void OnGameMission(PoolName id, const TextList& types);
  void _OnReciveMessage(const std::string& message, const TextList& args);
  void _OnChangeRoom(const std::string& roomID);

 private:
  // One timed power: its timers, its fills, and the scene-button message it toggles.
  struct Power {
    float* timer;
    float* cooldown;
    platform::Image* fill;
    platform::Image* wait;
    const char* message;
  };
  Power SpeedPower();
  Power ViewPower();
  void PressPower(const Power& power);
  void caculatePower(const Power& power);
  void caculateHint();
  void caculateWeaponCanvas();
  void caculateSupportEvent();
  // The way to the named object: the pointer on it and the way line from where Tom stands. False when
  // the waypoints know no end or no start for it.
  bool DrawWayTo(const std::string& name);
  void CountClick(const std::string& id);
};

}  // namespace sneakout
