/*
 * Drives the in-play screen from two sides. Button presses go out as scene-button messages,
 * channel messages or popups, while the bus handlers added in OnEnable turn incoming messages into
 * shown and hidden groups. Update advances the timers of the two powers, the weapon event and the
 * rescue. An overlay's end is itself a message on the "Event" channel, so _OnReciveMessage is the
 * one place that swaps the groups. CreateGameUICanvas has to run when a run starts, to bring saved
 * tutorial and mission progress onto the screen; the handlers see only later changes.
 */
#include "ui/game_ui_canvas.h"

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/run_services.h"
#include "core/static_timer_helper.h"
#include "core/static_variable.h"
#include "npc/pathfinding/a_star_pathfinder.h"
#include "npc/pathfinding/graph_manager.h"
#include "npc/pathfinding/path_drawer.h"
#include "persistence/firebase_runtime_data.h"
#include "persistence/game_runtime_data.h"
#include "persistence/settings_override.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "pools/object_core.h"
#include "ui/item_ui_canvas.h"
#include "ui/screen_system.h"
#include "ui/tutorial_system.h"
#include "world/direction_system.h"
#include "world/enviroment_system.h"
#include "world/mission_system.h"
#include "world/language_localization_data.h"

namespace sneakout {
namespace {

constexpr float kCompleteBarWidth = 430;
constexpr float kCompleteBarRest = 0.25f;
constexpr float kCompleteGrowSeconds = 0.75f;
constexpr float kCompleteShrinkSeconds = 0.5f;
constexpr float kPanelTweenSeconds = 0.3f;

std::string KindName(PoolName kind) {
  return std::string(platform::EnumToString(kind));
}

void SendMessage(const std::string& channel, const std::string& word) {
  GameEvent::OnSendMessageMethod(channel, {word});
}

void ItemBarShown(bool shown) {
  if (ItemUICanvas* bar = ScreenSystem::ItemBar()) shown ? bar->Show() : bar->Hide();
}
void ItemBarLoadSupport() {
  if (ItemUICanvas* bar = ScreenSystem::ItemBar()) bar->LoadItemSupport();
}

}  // namespace

// Each Add needs its Remove in OnDisable with the same method, because the bus is given this
// object's pointer and would otherwise keep calling a HUD that is disabled or gone.
void GameUICanvas::OnEnable() {
  InGameEvent::OnGameMissionComplete.Add(this, &GameUICanvas::OnGameMissionComplete);
  InGameEvent::OnGameMission.Add(this, &GameUICanvas::OnGameMission);
  GameEvent::OnReciveMessage.Add(this, &GameUICanvas::_OnReciveMessage);
  GameEvent::OnChangeRoom.Add(this, &GameUICanvas::_OnChangeRoom);
  GameEvent::OnChangeLanguage.Add(this, &GameUICanvas::OnChangeLanguage);
}

void GameUICanvas::OnDisable() {
  InGameEvent::OnGameMissionComplete.Remove(this, &GameUICanvas::OnGameMissionComplete);
  InGameEvent::OnGameMission.Remove(this, &GameUICanvas::OnGameMission);
  GameEvent::OnReciveMessage.Remove(this, &GameUICanvas::_OnReciveMessage);
  GameEvent::OnChangeRoom.Remove(this, &GameUICanvas::_OnChangeRoom);
  GameEvent::OnChangeLanguage.Remove(this, &GameUICanvas::OnChangeLanguage);
}

// Mission data is checked first because LoadMissionDataShow logs an error and hides the panel when
// there is none.
void GameUICanvas::OnChangeLanguage() {
  // The mission lines are written by code, not by the scene: they are shown again in the new language.
  if (MissionSystem* missions = MissionSystem::Existing(); missions && missions->GetMissionData()) LoadMissionDataShow();
}

void GameUICanvas::Update() {
  caculateHint();
  caculatePower(SpeedPower());
  caculatePower(ViewPower());
  caculateWeaponCanvas();
  caculateSupportEvent();
}

// --- Buttons ----------------------------------------------------------------------------------------

void GameUICanvas::CountClick(const std::string& id) {
  FirebaseRuntimeData* counters = FirebaseRuntimeData::Instance();
  if (!counters) return;
  const int count = counters->AddButtonClick(id);
  RunServices::Get().EventClickItem(id, std::to_string(count));
}

void GameUICanvas::OnInteractiveButton() {
  InGameEvent::OnSceneButtonMethod("Interactive");
}

void GameUICanvas::OnPushUpButton(const std::string& msg) {
  CountClick("push_up");
  InGameEvent::OnSceneButtonMethod(msg);
}

// The speed button goes away while crouched, so no boost can be started from it; one already
// running keeps its timer. Any other state leaves the buttons alone.
void GameUICanvas::OnPushUpComplele(const std::string& state) {
  if (state == "Stoop") {
    StaticVariable::Show(pushUpBtn.Get());
    StaticVariable::Hide(pushDownBtn.Get());
    StaticVariable::Hide(btnSpeed.Get());
  } else if (state == "Erect") {
    StaticVariable::Hide(pushUpBtn.Get());
    StaticVariable::Show(pushDownBtn.Get());
    StaticVariable::Show(btnSpeed.Get());
  }
}

void GameUICanvas::OnPauseButton() {
  CountClick("pause");
  if (GameManager* gm = GameManager::Instance()) gm->_GameState = GameState::Pause;
  RunServices::Get().OpenPopup("Pause");
}

void GameUICanvas::OnMapButton() {
  CountClick("map");
  RunServices::Get().OpenPopup("Map");
  // The first press of the map button ends the map lesson begun in CheckingMinimap; the flag keeps
  // later presses from ending it again.
  if (!SettingsOverride::GetBool("tutorial_3rd_minimap_complete")) {
    SettingsOverride::SetBool("tutorial_3rd_minimap_complete", true);
    if (TutorialSystem* tutorial = TutorialSystem::Existing()) tutorial->SetTutorialCloseMap();
  }
}

void GameUICanvas::OnHintButton() {
  CountClick("hint");
  if (DirectionSystem* guidance = DirectionSystem::Existing()) guidance->FindObject();
  if (TutorialSystem* tutorial = TutorialSystem::Existing()) tutorial->ResetTouch();
}

void GameUICanvas::caculateHint() {
  if (!StaticVariable::IsActive(hintReady.Get())) StaticVariable::Show(hintReady.Get());
  StaticVariable::Hide(hintAds.Get());
}

// --- The two powers ---------------------------------------------------------------------------------

GameUICanvas::Power GameUICanvas::SpeedPower() {
  // Built anew for each use: it points at this object's own timers and at the images as they stand
  // now, so it must not be kept past the call.
  return {&timerSpeed, &timerSpeedWait, imgSpeed.Get(), imgSpeedWait.Get(), "Speed"};
}

GameUICanvas::Power GameUICanvas::ViewPower() {
  return {&timerView, &timerViewWait, imgView.Get(), imgViewWait.Get(), "Checking"};
}

void GameUICanvas::OnSupportButton(const std::string& msg) {
  if (msg == "Speed") {
    PressPower(SpeedPower());
  } else if (msg == "Checking") {
    PressPower(ViewPower());
  } else if (msg == "Attack") {
    InGameEvent::OnSceneButtonMethod("Attack");
  } else if (msg == "Gas Injection") {
    // Every press frees him, charge or none: the count may fall below 0.
    if (GameRuntimeData* progress = GameRuntimeData::Instance()) --progress->NumberOfGas;
    ItemBarLoadSupport();
    SendMessage("NPC", "Gas Injection");
    SendMessage("PLAYER", "Gas Injection");
    SendMessage("Event", "Default Game");
    if (GameManager* gm = GameManager::Instance()) gm->DeadBy.clear();
  } else if (msg == "Join Event") {
    if (GameRuntimeData* progress = GameRuntimeData::Instance()) progress->NumberOfBallShoot = 0;
    StaticVariable::Hide(btnEventPlay.Get());
    // The weapon group is not opened here: _OnReciveMessage answers this message, sets the 60 s
    // clock and swaps the groups.
    SendMessage("Event", "Ball Shoot");
  }
}

void GameUICanvas::PressPower(const Power& power) {
  // A press during the active period is dropped. The message is a toggle, so sending it again
  // would switch the effect off while its timer went on running.
  if (*power.timer > 0) return;
  if (*power.cooldown > 0) {
    // Only in the one frame between the end of a period and the step that switches it off: an advert
    // buys another period. An advert not watched grants nothing.
    platform::Handle<GameUICanvas> self(this);
    const std::string message = power.message;
    RunServices::Get().ShowRewardedAd([self, message] {
      GameUICanvas* hud = self.Get();
      // The advert may end after the HUD is gone, so the callback holds a handle instead of a bare
      // pointer.
      if (!hud) return;
      // Only the message is carried across the advert, and the Power is rebuilt from the live HUD.
      // With two powers, anything but the speed message means the view one.
      const Power again = message == hud->SpeedPower().message ? hud->SpeedPower() : hud->ViewPower();
      *again.timer = kSupportSeconds;
      *again.cooldown = kSupportCooldown;
      InGameEvent::OnSceneButtonMethod(again.message);
    });
    return;
  }
  *power.timer = kSupportSeconds;
  *power.cooldown = kSupportCooldown;
  InGameEvent::OnSceneButtonMethod(power.message);
}

// A press sets the timer to 10 and the cooldown to 30. The timer runs down to 0 or just below; the
// next frame finds the cooldown still set, sends the message and clears it; the frame after that
// refills the image to 1. The cooldown is never counted down: it only marks that a switch-off is
// still owed.
void GameUICanvas::caculatePower(const Power& power) {
  if (*power.timer > 0) {
    *power.timer -= platform::Current().time().deltaTime;
    if (power.fill) power.fill->fillAmount = *power.timer / kSupportSeconds;
  } else if (*power.cooldown > 0) {
    // The period is over: the same message switches the effect off.
    InGameEvent::OnSceneButtonMethod(power.message);
    *power.cooldown = 0;
    return;
  } else if (power.fill && power.fill->fillAmount != 1) {
    power.fill->fillAmount = 1;
  }
  if (power.wait && StaticVariable::IsActive(power.wait->gameObject()))
    StaticVariable::Hide(power.wait->gameObject());
}

// --- Overlays ---------------------------------------------------------------------------------------

void GameUICanvas::OnCloseWeaponButton() {
  SendMessage("Event", "Default Game");
}

// A change of room acts like the weapon's close button, so the ball-shooting event ends whatever
// time is left. The message goes out even when no event is open, and then just shows the play
// controls again.
void GameUICanvas::_OnChangeRoom(const std::string& /*roomID*/) {
  OnCloseWeaponButton();
}

void GameUICanvas::ButtonEventPlayHandle(const TextList& args) {
  if (args.empty()) return;
  if (args[0] == "Show")
    StaticVariable::Show(btnEventPlay.Get());
  else if (args[0] == "Hide")
    StaticVariable::Hide(btnEventPlay.Get());
}

void GameUICanvas::_OnReciveMessage(const std::string& message, const TextList& args) {
  if (message != "Event" || args.empty()) return;
  const std::string& event = args[0];
  EnviromentSystem* rooms = EnviromentSystem::Existing();
  if (event == "Ball Shoot") {
    _weaponTime = kWeaponSeconds;
    StaticVariable::Hide(_handleCanvas.Get());
    StaticVariable::Show(_weaponCanvas.Get());
    StaticVariable::Hide(_supportCanvas.Get());
    ItemBarShown(false);
    if (rooms) {
      rooms->OpenEventByName("Ball Shoot");
      if (platform::Transform* targets = rooms->GetEventObjectByName("Ball Shoot"))
        for (platform::Transform* target : targets->children()) StaticVariable::Show(target);
    }
  } else if (event == "Default Game") {
    StaticVariable::Show(_handleCanvas.Get());
    StaticVariable::Hide(_weaponCanvas.Get());
    StaticVariable::Hide(_supportCanvas.Get());
    ItemBarShown(true);
    if (rooms) rooms->OpenEventByName("");
  } else if (event == "Dead Support") {
    _supportTime = kRescueSeconds;
    StaticVariable::Hide(_handleCanvas.Get());
    StaticVariable::Hide(_weaponCanvas.Get());
    StaticVariable::Show(_supportCanvas.Get());
    ItemBarShown(false);
    if (platform::Transform* gas = StaticVariable::FindChildByParent(_supportCanvas.Get(), "GasSpray"))
      StaticVariable::Hide(StaticVariable::FindChildByParent(gas, "Ad"));
  } else {
    // Any other word hides all three groups but leaves the item bar and the room's event as they
    // are. When the rescue runs out, "Dead Support" has already hidden the bar.
    StaticVariable::Hide(_handleCanvas.Get());
    StaticVariable::Hide(_weaponCanvas.Get());
    StaticVariable::Hide(_supportCanvas.Get());
  }
}

void GameUICanvas::caculateWeaponCanvas() {
  // The group being active is what runs the clock; there is no separate flag. "Default Game" hides
  // the group, which also stops the count.
  if (!StaticVariable::IsActive(_weaponCanvas.Get())) return;
  _weaponTime -= platform::Current().time().deltaTime;
  if (platform::Text* label = _weaponCanvasTimeText.Get())
    label->text = StaticTimerHelper::FormatTimeLeft(_weaponTime);
  if (_weaponTime <= 0) SendMessage("Event", "Default Game");
}

void GameUICanvas::caculateSupportEvent() {
  platform::Image* fill = _supportCanvasGasImage.Get();
  // Nothing resets _supportTime when it runs out, so this test is what keeps "Attack" from being
  // sent again on the next frame, once the image is no longer active.
  if (!fill || !fill->isActiveAndEnabled()) return;
  _supportTime -= platform::Current().time().deltaTime;
  if (platform::Text* label = _supportCanvasTimer.Get())
    label->text = StaticTimerHelper::FormatTimeLeft(_supportTime);
  // With 2 s of the 5 left, the image is filled to 0.4.
  fill->fillAmount = _supportTime / kRescueSeconds;
  if (_supportTime <= 0) {
    // All groups go first, so nothing of the HUD is left over the defeat.
    SendMessage("Event", "-");
    SendMessage("NPC", "Attack");
  }
}

// --- Start of a run ---------------------------------------------------------------------------------

void GameUICanvas::CreateGameUICanvas() {
  CheckingMinimap();
  CheckingBathRoom();
  CheckingMissionUI();
  ItemBarLoadSupport();
}

void GameUICanvas::CheckingMinimap() {
  // Until "tutorial_3rd" is set the button stays hidden and no lesson starts. Afterwards the
  // button is shown on each call, but "tutorial_3rd_minimap" lets the lesson start just once.
  if (!SettingsOverride::GetBool("tutorial_3rd")) {
    StaticVariable::Hide(btnMapObject.Get());
    return;
  }
  StaticVariable::Show(btnMapObject.Get());
  if (!SettingsOverride::GetBool("tutorial_3rd_minimap")) {
    SettingsOverride::SetBool("tutorial_3rd_minimap", true);
    if (TutorialSystem* tutorial = TutorialSystem::Existing()) tutorial->SetTutorialMap();
  }
}

// The flag is read only when this is called, so a later change of it needs another call to reach
// the hint button.
void GameUICanvas::CheckingBathRoom() {
  StaticVariable::SetActiveWithMainThresh(btnHintObject.Get(),
                                          SettingsOverride::GetBool("tutorial_bathroom"));
}

// --- Mission panel ----------------------------------------------------------------------------------

void GameUICanvas::CheckingMissionUI() {
  if (GameRuntimeData* progress = GameRuntimeData::Instance()) {
    // A saved record of door "cua10" shows the panel right away; otherwise OnGameMission shows it
    // when that door's event arrives.
    for (const ObjectSave& door : progress->GetDoorInfomation())
      if (door.ObjectId == "cua10")
        StaticVariable::Show(missionUIRect.Get() ? missionUIRect->transform() : nullptr);
    LoadMissionDataShow();
  }
}

void GameUICanvas::OnGameMission(PoolName id, const TextList& types) {
  if (id == PoolName::Door && types.size() > 2 && types[0] == "cua10" && types[2] != "None")
    StaticVariable::Show(missionUIRect.Get() ? missionUIRect->transform() : nullptr);
}

void GameUICanvas::LoadMissionDataShow() {
  MissionSystem* missions = MissionSystem::Existing();
  const MissionData* data = missions ? missions->GetMissionData() : nullptr;
  if (!data) {
    platform::log::Error("Mission data null");
    StaticVariable::Hide(missionUIRect.Get() ? missionUIRect->transform() : nullptr);
    return;
  }
  // With every mission done there is no current one: the main line keeps its last text, while the
  // side list is still brought up to date.
  const Mission* current = data->FirstUndone();
  if (current) {
    if (current->MissionTarget == PoolName::Gate) StaticVariable::Hide(BtnFindWay.Get());
    if (platform::Text* main = missionMain.Get()) main->text = "- " + LanguageLocalizationData::Localize(current->MissionID);
  }
  // Entries and missions pair up by index, and an entry is active when its mission is done. With
  // three entries and two missions, the first complete, entry 0 shows, entry 1 is labelled but
  // inactive and entry 2 is hidden. Missions beyond the last entry get no line.
  for (size_t i = 0; i < missionSides.size(); ++i) {
    platform::Transform* entry = missionSides[i].Get();
    if (!entry) continue;
    if (i < data->Missions.size()) {
      if (entry->childCount() > 0)
        if (auto* label = entry->GetChild(0)->gameObject()->GetComponent<platform::Text>())
          label->text = "- " + LanguageLocalizationData::Localize(data->Missions[i].MissionID);
      StaticVariable::SetActiveWithMainThresh(entry, data->Missions[i]._IsComplete);
    } else {
      StaticVariable::Hide(entry);
    }
  }
}

void GameUICanvas::OnChangeStateMission() {
  // The flag flips even with no panel to resize. Starting from true, the first press gives a
  // height of 150 and an arrow angle of 0, the second 315 and 180.
  IsMissionFull = !IsMissionFull;
  platform::RectTransform* panel = missionUIRect.Get();
  if (!panel) return;
  const float height = IsMissionFull ? kMissionFullHeight : kMissionShortHeight;
  // The callback gets a copy, so the arrow matches the height this tween ran to even if the flag
  // has flipped again meanwhile.
  const bool full = IsMissionFull;
  platform::ui::SizeTo(panel, platform::Vec2(panel->sizeDelta.x, height), kPanelTweenSeconds)
      .OnComplete([this, full] {
        platform::Transform* arrow = SideDirection.Get();
        const platform::Transform* description = SideDescription.Get();
        if (!arrow || !description) return;
        platform::Vec3 angles = description->localEulerAngles();
        angles.z = full ? 180.0f : 0.0f;
        arrow->SetLocalEulerAngles(angles);
      });
}

// True refreshes the mission lines at once; false first removes the way line and plays the bar, or
// refreshes directly when there is no bar.
void GameUICanvas::OnGameMissionComplete(bool isAnimation) {
  if (isAnimation) {
    LoadMissionDataShow();
    return;
  }
  if (PathDrawer* line = PathDrawer::Existing()) line->RemovePath();
  platform::RectTransform* bar = missionCompleteEffect.Get();
  if (!bar) {
    LoadMissionDataShow();
    return;
  }
  platform::ui::SizeTo(bar, platform::Vec2(kCompleteBarWidth, bar->sizeDelta.y), kCompleteGrowSeconds)
      .OnComplete([this] {
        platform::RectTransform* grown = missionCompleteEffect.Get();
        if (!grown) return;
        // The shrink has only been started when the lines are rewritten, so the new text appears
        // with the bar at its widest, about 0.75 s after the start and not after the full 1.25 s.
        platform::ui::SizeTo(grown, platform::Vec2(kCompleteBarRest, grown->sizeDelta.y),
                             kCompleteShrinkSeconds);
        LoadMissionDataShow();
      });
}

// --- Find the way -----------------------------------------------------------------------------------

bool GameUICanvas::DrawWayTo(const std::string& name) {
  GraphManager* graph = GraphManager::Existing();
  PointNode* end = graph ? graph->FindEndPoint(name) : nullptr;
  PointNode* start = graph ? graph->FindStartPoint() : nullptr;
  // Both ends are found before anything changes, so a false return leaves the pointer and any
  // earlier line as they were. True means only that the ends exist: without a search or a drawer
  // no line is drawn.
  if (!end || !start) return false;
  if (DirectionSystem* guidance = DirectionSystem::Existing()) guidance->FindObject(name);
  AStarPathfinder* search = AStarPathfinder::Instance();
  PathDrawer* line = PathDrawer::Instance();
  if (search && line) line->DrawPath(search->FindPath(start, end));
  return true;
}

void GameUICanvas::OnMissionWay() {
  MissionSystem* missions = MissionSystem::Existing();
  const MissionData* data = missions ? missions->GetMissionData() : nullptr;
  if (!data) {
    platform::log::Info("Out of mission");
    return;
  }
  const Mission* mission = data->FirstUndone();
  if (!mission) return;
  const std::string not_found = "Không tìm được " + KindName(mission->MissionTarget);
  // All doors share one kind, so a door is picked by the name in the mission's first parameter;
  // other targets are looked up by kind in the object list below.
  if (mission->MissionTarget == PoolName::Door) {
    const std::string name = mission->MissionParams.empty() ? std::string() : mission->MissionParams[0];
    if (!DrawWayTo(name)) platform::log::Info(not_found);
    return;
  }
  const DirectionSystem* guidance = DirectionSystem::Existing();
  if (guidance)
    for (const auto& handle : guidance->_allOfObjects) {
      const platform::GameObject* object = handle.Get();
      const ObjectCore* core = object ? object->GetComponent<ObjectCore>() : nullptr;
      // Dead handles, objects without an ObjectCore and other kinds are passed over. The first
      // match in list order is taken, which need not be the nearest to Tom.
      if (!core || core->_ObjectID != mission->MissionTarget) continue;
      // The object's own way; none known for it ends here without a word.
      DrawWayTo(object->name());
      return;
    }
  platform::log::Info(not_found);
}

}  // namespace sneakout
