#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>
#include <unordered_map>

#include "core/game_manager.h"
#include "core/listen_message.h"
#include "items/core/dynamic_item_core.h"
#include "items/core/item_core.h"
#include "items/closeup/phone_object.h"
#include "items/furniture/door_object.h"
#include "items/puzzles/candle_sort_object.h"
#include "items/puzzles/painting_kitchen_object.h"
#include "items/puzzles/pendulum_object.h"
#include "items/puzzles/puzzle_cabinet_handle.h"
#include "items/puzzles/sort_kitchen_object.h"
#include "items/puzzles/wooden_box_object.h"
#include "npc/npc_dog.h"
#include "npc/npc_father.h"
#include "npc/npc_handle.h"
#include "npc/npc_mother.h"
#include "npc/pathfinding/a_star_pathfinder.h"
#include "npc/pathfinding/graph_manager.h"
#include "npc/pathfinding/path_drawer.h"
#include "persistence/game_runtime_data.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/ui_events.h"
#include "player/camera_look.h"
#include "player/player_physics.h"
#include "player/player_handle.h"
#include "player/raycast_system.h"
#include "pools/object_core.h"
#include "ui/computer_popup.h"
#include "ui/game_ui_canvas.h"
#include "ui/popup_ui_canvas.h"
#include "world/direction_system.h"
#include "world/mission_system.h"
#include "world/story_manager.h"

namespace sneakout {
namespace {

using platform::Vec2;
using platform::Vec3;

constexpr float kReachedPoint = 0.7f;   // a route point counts as passed this close, on the floor
constexpr float kDoorLookAhead = 5.0f;  // a shut door this near on the way is opened first
constexpr double kStuckSeconds = 3.0;   // this long without moving half a unit is stuck
constexpr double kCheckSeconds = 1.5;   // how long a press is given to count
constexpr int kMostPresses = 5;
constexpr float kDetourDistance = 12;  // what a mission needs first lies elsewhere beyond this
constexpr float kPressOffAim = 4;  // degrees: the view that far off the target is aimed again
constexpr const char* kOwnDoor = "cua10";
constexpr const char* kFather = "NPC_Father";
constexpr float kBarkSpotOut = 4;   // the hall outside his door, where the dog sees him
constexpr float kBarkStep = 4;      // not seen there: this much nearer to it
constexpr float kRefugeIn = 8;      // inside his bedroom, where nobody sees him
constexpr double kLongestBark = 180;
constexpr double kSearchGap = 0.5;  // seconds between searches for a kind of object not found
constexpr double kLongestPizzaWait = 60;  // the call's few seconds and the countdown, with room to spare
constexpr float kPoorStandRadius = 1.0f;  // round a spot whose press met nothing, no other is tried
constexpr int kMostReplans = 2;
constexpr float kEyeHeight = 4.05f;     // his body's origin above the floor he stands on
constexpr float kSightReach = 45;       // farther than this nobody picks him out
constexpr float kSightMargin = 5;     // degrees beyond the cone of sight he keeps out of
constexpr float kHearingMargin = 0.5f;  // and this much beyond the reach of hearing
constexpr double kClearSeconds = 1.0;   // the way must stay out of sight this long before he goes on
constexpr double kLongestWait = 90;     // someone who stays this long in the way is not leaving
constexpr float kHiddenEndWalk = 9;     // a hidden way ends at most this walk short of the object
constexpr float kHiddenReachOut = 12;   // or, its waypoint in sight, this near it across the floor
constexpr float kSeenToll = 100;        // a waypoint in someone's sight costs as much as this much walk
constexpr float kBackOutWalk = 5;       // a hidden way may start with this much walk in someone's sight
constexpr double kRescueSeconds = 6;    // the rescue lasts five: held longer, he is caught for good
constexpr double kLongestCloseUp = 30;  // a puzzle not solved by then is left
constexpr float kClearOfLadder = 5.5f;  // the ladder's volume's corner and his body's width, from its line
constexpr double kLongestClimb = 20;    // still on the ladder after this long, he cannot get down
constexpr int kTapFinger = 5;           // the finger of taps in a close-up view, apart from the thumbs

float FlatDistance(Vec3 a, Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

float Wrap180(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  return degrees < 0 ? degrees + 180.0f : degrees - 180.0f;
}

// The middle of a collider in the world: what a player's finger goes for.
Vec3 AimPoint(const platform::Collider& collider) {
  if (const auto point = AutoplayCloseUp::AimPoint(collider)) return *point;
  const platform::Transform* t = collider.transform();
  if (const auto* mesh = dynamic_cast<const platform::MeshCollider*>(&collider);
      mesh && !mesh->triangles.empty()) {
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& corner : mesh->triangles) {
      const Vec3 w = t->TransformPoint(corner);
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    return (lo + hi) * 0.5f;
  }
  return t->TransformPoint(collider.center);
}

// The colliders of an interactive object's tappable parts that a tap can meet now.
std::vector<platform::Collider*> TapParts(const ItemCore& item) {
  std::vector<platform::Collider*> parts;
  for (const auto& part : item._ListenMessages)
    if (ListenMessage* listen = part.Get(); listen && listen->gameObject()->activeInHierarchy())
      if (auto* c = listen->gameObject()->GetComponent<platform::Collider>(); c && c->enabled())
        parts.push_back(c);
  return parts;
}

// The collider a press on `object` aims at: its first tappable part, or any collider of its own.
platform::Collider* PressPart(platform::GameObject& object) {
  if (auto* item = object.GetComponent<ItemCore>())
    if (const auto parts = TapParts(*item); !parts.empty()) return parts.front();
  for (auto* c : object.GetComponentsInChildren<platform::Collider>())
    if (c->enabled() && !c->isTrigger) return c;
  return nullptr;
}

// The interactive object a collider belongs to: the owner of its tappable part, if any.
platform::GameObject* OwnerOf(platform::Collider* collider) {
  if (!collider) return nullptr;
  if (auto* listen = collider->gameObject()->GetComponent<ListenMessage>())
    if (auto* item = dynamic_cast<ItemCore*>(listen->_Core())) return item->gameObject();
  return nullptr;
}

// The object the mission acts on, found the way the mission panel's way button finds it: a door by
// the name the mission announces, anything else as the first listed object of the mission's kind.
// `hidden_too`: also one that is not out yet (the toy cat's gem before it has the battery).
platform::GameObject* MissionObject(const Mission& m, bool hidden_too = false) {
  DirectionSystem* guide = DirectionSystem::Existing();
  if (!guide) return nullptr;
  if (m.MissionTarget == PoolName::Door) {
    if (m.MissionParams.empty()) return nullptr;
    DoorObject* door = guide->getDoor(m.MissionParams[0]);
    return door ? door->gameObject() : nullptr;
  }
  for (const auto& handle : guide->_allOfObjects) {
    platform::GameObject* object = handle.Get();
    if (!object || (!hidden_too && !object->activeInHierarchy())) continue;
    if (const auto* core = object->GetComponent<ObjectCore>(); core && core->_ObjectID == m.MissionTarget)
      return object;
  }
  // Not out yet: the puzzle that shows it when solved (the candles' gem).
  for (const auto& handle : guide->_allOfObjects) {
    platform::GameObject* object = handle.Get();
    const auto* candles = object ? object->GetComponent<CandleSortObject>() : nullptr;
    const platform::GameObject* gem = candles ? candles->_GemObject.Get() : nullptr;
    if (const auto* core = gem ? gem->GetComponent<ObjectCore>() : nullptr;
        core && core->_ObjectID == m.MissionTarget)
      return object;
  }
  return nullptr;
}

std::string Where(Vec3 p) {
  char at[64];
  std::snprintf(at, sizeof(at), "%.1f, %.1f, %.1f", p.x, p.y, p.z);
  return at;
}

// True when `part` is `target`'s own collider or lies under it.
bool IsPartOf(const platform::Collider* part, const platform::GameObject* target) {
  if (!part || !target) return false;
  for (const platform::Transform* t = part->transform(); t; t = t->parent())
    if (t->gameObject() == target) return true;
  return false;
}

// The interactive object that holds `target` (a drawer's or a cabinet's owner), if any.
platform::GameObject* HolderOf(const platform::GameObject& target) {
  for (const platform::Transform* t = target.transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<ItemCore>()) return t->gameObject();
  return nullptr;
}

uint32_t TapMask() {
  const RaycastSystem* rays = RaycastSystem::Existing();
  return ~static_cast<uint32_t>(rays ? rays->OutlineLayer : 0);
}

bool IsSolid(const platform::Collider* c) {
  return c && !c->isTrigger && c->name() != "Player";
}

}  // namespace

// True when his eyes at `eye` meet `part` first on the line to `point`, and nothing else stands
// near that line either: a hand is never steadier than the look's least step, so an edge just
// beside the line would take the press.
bool InClearView(Vec3 eye, Vec3 point, const platform::Collider& part, bool strict) {
  const Vec3 along = glm::normalize(point - eye);
  const Vec3 side = glm::normalize(glm::cross(along, Vec3(0, 1, 0)));
  const Vec3 up = glm::cross(side, along);
  const float reach = glm::distance(eye, point);
  platform::RaycastHit hit;
  if (!platform::physics::Linecast(eye, point + along * 0.5f, hit, TapMask()) ||
      !IsPartOf(hit.collider, part.gameObject()))
    return false;
  if (!strict) return true;
  for (const Vec3& offset : {side, -side, up, -up}) {
    const Vec3 beside = point + offset * 0.15f;
    if (platform::physics::Linecast(eye, beside + along * 0.5f, hit, TapMask()) &&
        !IsPartOf(hit.collider, part.gameObject()) && hit.distance < reach - 0.6f)
      return false;
  }
  return true;
}

// Where to stand to press `part`: a free spot on the floor around it from which his eyes meet it
// first, the one nearest to him. None when no spot sees it.
std::optional<Vec3> Autoplay::StandPoint(const platform::Collider& part, float floor,
                                         std::optional<Vec3> from) const {
  const Vec3 point = AimPoint(part);
  std::optional<Vec3> best;
  float best_cost = 1e9f;
  // A spot with a clear view around the line first; failing that, one that sees it at all.
  for (int pass = 0; pass < 2 && !best; ++pass)
    for (float radius : {5.0f, 4.0f, 6.0f, 3.0f, 7.0f, 8.5f, 10.0f, 11.5f}) {
      if (radius < ViewRoom(part)) continue;
      const bool strict = pass == 0;
      for (int k = 0; k < 24; ++k) {
        const float a = glm::radians(15.0f * static_cast<float>(k));
        const Vec3 feet(point.x + radius * std::cos(a), floor, point.z + radius * std::sin(a));
        const Vec3 eye = feet + Vec3(0, kEyeHeight, 0);
        // Room for his body, a floor under it, and a clear walk there at knee height.
        bool blocked = false;
        for (const platform::Collider* c : platform::physics::OverlapSphere(feet + Vec3(0, 2.2f, 0), 1.2f))
          blocked |= IsSolid(c);
        if (blocked) continue;
        platform::RaycastHit hit;
        if (!platform::physics::Raycast(feet + Vec3(0, 1, 0), Vec3(0, -1, 0), hit, 1.6f)) continue;
        if (from &&
            platform::physics::Linecast(*from - Vec3(0, kEyeHeight - 1.5f, 0), feet + Vec3(0, 1.5f, 0),
                                        hit) &&
            IsSolid(hit.collider))
          continue;
        if (std::any_of(poor_stands_.begin(), poor_stands_.end(),
                        [&eye](const Vec3& poor) { return FlatDistance(poor, eye) < kPoorStandRadius; }))
          continue;
        if (!InClearView(eye, point, part, strict)) continue;
        // Someone about: a spot out of their sight, and out of their hearing on the way in.
        if (Watched(eye, true)) continue;
        const float cost = FlatDistance(from ? *from : point, feet);
        if (cost < best_cost) {
          best = eye;
          best_cost = cost;
        }
      }
      if (best) break;
    }
  return best;
}

Autoplay::Autoplay(Say say) : say_(std::move(say)) {}

// Looking for a kind of object searches every object of the scene: what he looks for each frame is
// kept, and looked for again only once it is gone, at most every half second.
template <class T>
T* Autoplay::Cached(Found<T>& found) {
  if (T* live = found.handle.Get()) return live;
  const double now = engine_->time().time;
  if (now < found.next_search) return nullptr;
  found.next_search = now + kSearchGap;
  T* seen = engine_->FindObjectOfType<T>();
  found.handle = seen;
  return seen;
}

std::vector<NPCHandle*> Autoplay::People() {
  bool gone = people_found_.empty();
  for (const auto& person : people_found_) gone |= person.Get() == nullptr;
  const double now = engine_->time().time;
  if (gone && !(people_found_.empty() && now < people_next_search_)) {
    people_found_.clear();
    for (NPCHandle* npc : engine_->FindObjectsOfType<NPCHandle>()) people_found_.emplace_back(npc);
    people_next_search_ = now + kSearchGap;
  }
  std::vector<NPCHandle*> people;
  for (const auto& person : people_found_)
    if (NPCHandle* npc = person.Get()) people.push_back(npc);
  return people;
}

void Autoplay::BeforeFrame(platform::Engine& engine) {
  engine_ = &engine;
  input_ = &engine.System<platform::InputSystem>();
  if (key_down_) {
    input_->HostKey(pressed_key_, false);
    key_down_ = false;
  }
  if (tap_down_) {
    input_->HostTouch(kTapFinger, tap_at_, platform::TouchPhase::Ended);
    tap_down_ = false;
  }
  if (phase_ == Phase::Finished) return;

  GameManager* gm = GameManager::Instance();
  body_ = gm ? gm->_PlayerTransform.Get() : nullptr;
  people_ = People();
  if (gm && !gm->DeadBy.empty()) return Caught(gm->DeadBy);
  if (caught_since_ >= 0) {
    say_("autoplay: the gas sent them off; on again");
    caught_since_ = -1;
    gas_pressed_ = false;
    phase_ = Phase::Choose;
  }
  // The opening story: Space skips it, as a player who has seen it before does.
  if (const StoryManager* story = Cached(story_); story && !story->_IsClosing) {
    if (!home_key_released_) {
      home_key_released_ = true;
      return;
    }
    PressKey(platform::Key::Space);
    home_key_released_ = false;
    return;
  }
  if (gm && gm->_GameState == GameState::Home && phase_ == Phase::WaitForPlay) {
    // The home screen, in the mode the run was asked for: Enter plays, and Enter again continues the
    // mode's saved run when the menu asks. A key a frame, let up on the next.
    if (!home_key_released_) {
      home_key_released_ = true;
      return;
    }
    PressKey(platform::Key::Return);
    home_key_released_ = false;
    return;
  }
  // A popup over play: a computer's password screen gets its password typed and Return; anything
  // else (the timed offer, a desktop already open, the rating) Esc, its way out.
  if (const PopupUICanvas* popups = PopupUICanvas::Existing(); popups && popups->IsPopup() && gm &&
                                                                gm->_GameState == GameState::InGame) {
    Stop();
    if (home_key_released_) {
      if (auto* computer = dynamic_cast<ComputerPopup*>(popups->OpenPopup()); computer && TypePassword(*computer)) {
        home_key_released_ = false;
        return;
      }
      PressKey(platform::Key::Escape);
      home_key_released_ = false;
    } else {
      home_key_released_ = true;
    }
    return;
  }
  // The phone shows the call only while it is held up, dialled.
  if (const PhoneObject* phone = pizza_wanted_ ? Cached(phone_) : nullptr;
      phone && phone->Display() == PhoneObject::kCalling) {
    say_("autoplay: the pizza is ordered");
    pizza_wanted_ = false;
    pizza_called_ = true;
    pizza_since_ = engine.time().time;
    presses_ = 0;  // the phone's presses were not the mission's
    poor_stands_.clear();
  }
  const PlayerHandle* player = body_ ? body_->gameObject()->GetComponent<PlayerHandle>() : nullptr;
  if (gm && player && gm->_GameState == GameState::JustLooks && phase_ != Phase::WaitForPlay) {
    Stop();
    CloseUp();
    return;
  }
  closeup_since_ = -1;
  if (!gm || !player || gm->_GameState != GameState::InGame) {
    // Caught, won, or not in the house yet: his hands come off the controls.
    if (phase_ != Phase::WaitForPlay) Stop();
    if (player && player->_state == PlayerHandle::State::Complete && exit_leg_) {
      ending_ = "escaped";
      say_("autoplay: escaped");
      phase_ = Phase::Finished;
    }
    return;
  }
  if (phase_ == Phase::WaitForPlay) phase_ = Phase::Choose;
  ReportProgress();
  // Done already (a door opened on the way was the mission): on to the next, before another press
  // undoes it.
  if (phase_ != Phase::Choose && !exit_leg_ && !MissionOpen()) phase_ = Phase::Choose;

  const float dt = std::max(1e-3f, engine.time().deltaTime);
  if (bark_ != Bark::None) return LetTheDogBark(dt);
  if (WaitForThePizza()) return;
  if (phase_ == Phase::Choose || phase_ == Phase::Walk || phase_ == Phase::WayWalk) Crouch();
  switch (phase_) {
    case Phase::Choose:
      Choose();
      break;
    case Phase::WayAsked:
      // The button's walk starts on the frame after the press; without it he walks by hand.
      if (MissionSystem* m = MissionSystem::Existing(); m && m->AutomationState())
        phase_ = Phase::WayWalk;
      else if (engine.time().time - phase_started_ > 0.5)
        phase_ = Phase::Walk;
      break;
    case Phase::WayWalk:
      WayWalk();
      break;
    case Phase::Walk:
      Walk(dt);
      break;
    case Phase::OpenDoor:
      OpenDoor(dt);
      break;
    case Phase::Approach:
      Approach(dt);
      break;
    case Phase::Aim:
      Aim(dt);
      break;
    case Phase::Press:
      Press();
      break;
    case Phase::Check:
      Check(dt);
      break;
    case Phase::WaitForPlay:
    case Phase::Finished:
      break;
  }
}

// Held: the rescue's gas spray, as a player would press it; held still when it is gone, he is caught.
void Autoplay::Caught(const std::string& by) {
  const double now = engine_->time().time;
  if (caught_since_ < 0) {
    caught_since_ = now;
    say_("autoplay: caught by " + by + "; spraying the gas");
    Stop();
  }
  const GameUICanvas* hud = GameUICanvas::Existing();
  const platform::Transform* rescue = hud ? hud->_supportCanvas.Get() : nullptr;
  if (!gas_pressed_ && !key_down_ && rescue && rescue->gameObject()->activeInHierarchy()) {
    PressKey(platform::Key::G);
    gas_pressed_ = true;
  }
  if (now - caught_since_ > kRescueSeconds) End("caught by " + by);
}

void Autoplay::RunEnded() {
  if (phase_ == Phase::Finished) return;
  ending_ = mission_line_.empty() ? "the run ended" : "the run ended at: " + mission_line_;
  phase_ = Phase::Finished;
}

// Says every mission that became done since the last frame, in the order the groups are played.
void Autoplay::ReportProgress() {
  MissionSystem* missions = MissionSystem::Existing();
  if (!missions) return;
  seen_done_.resize(missions->missionDatas.size());
  for (size_t g = 0; g < missions->missionDatas.size(); ++g) {
    const auto& list = missions->missionDatas[g].Missions;
    seen_done_[g].resize(list.size(), false);
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]._IsComplete || seen_done_[g][i]) continue;
      seen_done_[g][i] = true;
      ++missions_done_;
      say_("autoplay: done: " + list[i].MissionID);
    }
  }
  if (GameRuntimeData* save = GameRuntimeData::Existing()) {
    const int group = save->MissionNumber();
    if (group != seen_group_ && seen_group_ >= 0 &&
        seen_group_ < static_cast<int>(missions->missionDatas.size()))
      say_("autoplay: group done: " + missions->missionDatas[static_cast<size_t>(seen_group_)].MissionID);
    seen_group_ = group;
  }
}

void Autoplay::Choose() {
  Stop();
  MissionSystem* missions = MissionSystem::Existing();
  if (!missions) return End("the house has no missions");
  MissionData* group = missions->GetMissionData();
  if (!group) {
    // Every mission done: out through the gate to the street, which lies beyond it to the north.
    mission_line_.clear();
    if (exit_leg_) return GiveUp("the way out did not end the run");
    exit_leg_ = true;
    say_("autoplay: every mission done; out to the street");
    platform::GameObject* gate = engine_->FindByPath("House/Props/Yard/Garden Gate");
    if (!gate) return GiveUp("the house has no garden gate");
    target_ = {};
    target_.name = gate->name();
    if (!Plan(gate->transform()->position() + Vec3(0, 0, 14), gate->name())) return;
    return;
  }
  const Mission* next = nullptr;
  for (const Mission& m : group->Missions)
    if (!m._IsComplete && std::find(blocked_.begin(), blocked_.end(), m.MissionID) == blocked_.end()) {
      next = &m;
      break;
    }
  if (!next) {
    if (blocked_.empty()) return;  // the group's completion is announced this frame
    ending_ = "stopped at \"" + blocked_.front() + "\": " + blocked_why_;
    mission_line_ = blocked_.front();
    say_("autoplay: " + ending_);
    Stop();
    phase_ = Phase::Finished;
    return;
  }
  if (mission_line_ != next->MissionID) {
    mission_line_ = next->MissionID;
    say_("autoplay: mission: " + mission_line_);
    presses_ = 0;
    replans_ = 0;
    doors_tried_.clear();
    opened_.clear();
    poor_stands_.clear();
    shy_tried_ = false;
  }
  platform::GameObject* object = MissionObject(*next);
  platform::Collider* part = nullptr;
  // The way button shows the way to the mission's own object, not to what has to come first
  // elsewhere (the battery in the kitchen before the climb to the garret).
  detour_ = false;
  if (const auto first = AutoplayCloseUp::InTheWay(*next, object)) {
    const platform::GameObject* anchor = object ? object : MissionObject(*next, /*hidden_too=*/true);
    detour_ = !anchor || glm::distance(first->object->transform()->position(), anchor->transform()->position()) >
                             kDetourDistance;
    object = first->object;
    part = first->part;
  }
  // The father will not leave his sofa by himself: first the phone, for a pizza he goes to the door for.
  if (pizza_wanted_)
    if (PhoneObject* phone = Cached(phone_)) {
      object = phone->gameObject();
      part = nullptr;
      detour_ = true;
    }
  if (!object) return GiveUp("no object of kind " + std::string(platform::EnumToString(next->MissionTarget)));
  if (!part) part = PressPart(*object);
  // The kitchen painting: once its piece is in and its frame slid up, the switch behind it.
  if (const auto* painting = object->GetComponent<PaintingKitchenObject>();
      painting && painting->_isPiece && painting->_State == ItemCore::State::Using)
    for (platform::Collider* c : TapParts(*painting))
      if (c->gameObject()->name() == PaintingKitchenObject::kSwitchPart) part = c;
  if (!part) return GiveUp(object->name() + " has nothing to press");
  target_ = {object, part, object->name()};
  // With someone about he plans the whole way out of their sight, up to where he presses; failing
  // that he walks the usual way and waits wherever someone could see the way ahead.
  if (!people_.empty() && PlanHidden()) {
    hidden_wait_since_ = -1;
    return;
  }
  // No hidden way to the phone as things stand (the mother in the kitchen, on the way round behind
  // the sofa): where nobody sees him, he waits for one.
  const double now = engine_->time().time;
  if (pizza_wanted_ && !Watched(body_->position(), false)) {
    if (hidden_wait_since_ < 0) hidden_wait_since_ = now;
    if (now - hidden_wait_since_ < kLongestWait) {
      last_progress_time_ = now;
      last_progress_at_ = body_->position();
      return;
    }
  }
  hidden_wait_since_ = -1;
  Plan(AimPoint(*part), object->name());
}

// The way is planned over the waypoints no one could see him at, as things stand, to the one of them
// nearest to the object; where he stands to press it is chosen there, once its room shows around him
// (a room out of his sight is switched off, its floor and furniture with it).
bool Autoplay::PlanHidden() {
  GraphManager* graph = GraphManager::Existing();
  platform::Collider* part = target_.aim.Get();
  PointNode* start = graph ? graph->FindStartPoint() : nullptr;
  if (!part || !start) return false;
  PointNode* served = graph->FindEndPoint(target_.name);
  std::vector<Vec3> way = HiddenRoute(start, served ? served : graph->FindNearestPoint(AimPoint(*part)), *part);
  if (way.empty()) return false;
  route_ = std::move(way);
  route_.push_back(AimPoint(*part));
  StartRoute(Phase::Walk);
  return true;
}

void Autoplay::StartRoute(Phase walk) {
  // The first waypoint may lie behind him: start from the one after it when that one is nearer.
  next_point_ =
      route_.size() > 2 && FlatDistance(body_->position(), route_[1]) < FlatDistance(route_[0], route_[1])
          ? 1
          : 0;
  phase_ = walk;
  phase_started_ = last_progress_time_ = engine_->time().time;
  last_progress_at_ = body_->position();
}

namespace {

constexpr float kClosed = std::numeric_limits<float>::infinity();

// Walking distances over the waypoints from `from` (to every waypoint it reaches), with the waypoint
// each is reached from. `toll(waypoint, walk there)` adds to the cost of stepping onto a waypoint;
// kClosed shuts it.
template <class Toll>
void WalkingDistances(const PointNode* from, Toll toll, std::unordered_map<const PointNode*, float>& cost,
                      std::unordered_map<const PointNode*, const PointNode*>* came_from,
                      std::vector<const PointNode*>* order = nullptr) {
  // Ties go by the order the waypoints were first reached in, which the graph's links fix: never by
  // where in memory a waypoint happens to live, or a run would not replay.
  std::vector<const PointNode*> reached{from};
  std::unordered_map<const PointNode*, size_t> id{{from, 0}};
  using Entry = std::pair<float, size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  cost[from] = 0;
  queue.push({0.0f, 0});
  while (!queue.empty()) {
    const auto [c, at] = queue.top();
    queue.pop();
    const PointNode* node = reached[at];
    if (c > cost[node]) continue;
    const Vec3 here = node->transform()->position();
    for (const auto& handle : node->neighbors) {
      const PointNode* next = handle.Get();
      if (!next) continue;
      const float walked = c + glm::distance(here, next->transform()->position());
      const float extra = toll(next, walked);
      if (extra == kClosed) continue;
      const float through = walked + extra;
      if (auto known = cost.find(next); known != cost.end() && known->second <= through) continue;
      cost[next] = through;
      if (came_from) (*came_from)[next] = node;
      auto [slot, fresh] = id.emplace(next, reached.size());
      if (fresh) reached.push_back(next);
      queue.push({through, slot->second});
    }
  }
  if (order) *order = std::move(reached);
}

// The waypoints' places from where the search began to `end`, along the waypoints each was reached
// from.
std::vector<Vec3> WayBack(const PointNode* end,
                          const std::unordered_map<const PointNode*, const PointNode*>& came_from) {
  std::vector<Vec3> way;
  for (const PointNode* n = end; n; n = came_from.count(n) ? came_from.at(n) : nullptr)
    way.push_back(n->transform()->position());
  std::reverse(way.begin(), way.end());
  return way;
}

}  // namespace

// The way that spends least of its walk where someone could see or hear him as things stand, to the
// object's waypoint: he waits where it comes into sight, as on any way, but round the father's room
// when the father on his sofa watches the shorter one for good.
bool Autoplay::PlanShy() {
  GraphManager* graph = GraphManager::Existing();
  platform::Collider* part = target_.aim.Get();
  PointNode* start = graph ? graph->FindStartPoint() : nullptr;
  if (!part || !start) return false;
  const PointNode* end = graph->FindEndPoint(target_.name);
  if (!end) end = graph->FindNearestPoint(AimPoint(*part));
  if (!end) return false;
  std::unordered_map<const PointNode*, bool> watched;
  std::unordered_map<const PointNode*, float> cost;
  std::unordered_map<const PointNode*, const PointNode*> came_from;
  WalkingDistances(
      start,
      [&](const PointNode* p, float walked) {
        return walked <= kBackOutWalk || !Seen(p, watched) ? 0.0f : kSeenToll;
      },
      cost, &came_from);
  if (!cost.count(end)) return false;
  route_ = WayBack(end, came_from);
  route_.push_back(AimPoint(*part));
  StartRoute(Phase::Walk);
  return true;
}

bool Autoplay::Seen(const PointNode* p, std::unordered_map<const PointNode*, bool>& known) const {
  auto seen = known.find(p);
  if (seen == known.end())
    seen = known.emplace(p, Watched(p->transform()->position() + Vec3(0, kEyeHeight - 0.1f, 0), true)).first;
  return seen->second;
}

// The cheapest way over the waypoints from `start` through none at which someone could see or hear
// him as things stand, to the one of those that is the shortest walk from `served` (the waypoint of
// the object), when that walk is short, or else nearest to the object; empty when there is none.
std::vector<Vec3> Autoplay::HiddenRoute(PointNode* start, PointNode* served, const platform::Collider& part) const {
  if (!start || !served) return {};
  std::unordered_map<const PointNode*, float> to_object;
  WalkingDistances(
      served, [](const PointNode*, float) { return 0.0f; }, to_object, nullptr);
  std::unordered_map<const PointNode*, bool> watched;
  std::unordered_map<const PointNode*, float> cost;
  std::unordered_map<const PointNode*, const PointNode*> came_from;
  std::vector<const PointNode*> order;
  WalkingDistances(
      start,
      [&](const PointNode* p, float walked) {
        // Where he stands someone may see him already (in a doorway): the first steps away are his.
        return walked <= kBackOutWalk || !Seen(p, watched) ? 0.0f : kClosed;
      },
      cost, &came_from, &order);
  const PointNode* end = nullptr;
  float best = kHiddenEndWalk;
  for (const PointNode* node : order)
    if (auto d = to_object.find(node); d != to_object.end() &&
                                       (d->second < best || (d->second == best && end && cost[node] < cost[end]))) {
      end = node;
      best = d->second;
    }
  // The object's own waypoint may lie in someone's sight or hearing (the phone, a few steps from the
  // father's sofa): the hidden waypoint nearest to it across the floor, when that is near. Where he
  // stands is chosen once he is there: the room is switched off from afar.
  if (!end) {
    const Vec3 aim = AimPoint(part);
    float nearest = kHiddenReachOut;
    for (const PointNode* node : order)
      if (const float d = FlatDistance(node->transform()->position(), aim); d < nearest) {
        end = node;
        nearest = d;
      }
  }
  if (!end) return {};
  return WayBack(end, came_from);
}

// A route over the waypoints from the one nearest to him to the one that serves `end_name` (or, when
// none serves it, the one nearest to `goal`), ending at `goal`.
bool Autoplay::Plan(Vec3 goal, const std::string& end_name) {
  GraphManager* graph = GraphManager::Existing();
  AStarPathfinder* search = AStarPathfinder::Existing();
  if (!graph || !search) {
    End("the house has no waypoints");
    return false;
  }
  PointNode* start = graph->FindStartPoint();
  PointNode* served = graph->FindEndPoint(end_name);
  PointNode* end = served ? served : graph->FindNearestPoint(goal);
  const AStarPathfinder::Route* route = search->FindPath(start, end);
  if (!route) {
    GiveUp("no way to " + end_name);
    return false;
  }
  route_.clear();
  for (const auto& node : *route)
    if (const PointNode* p = node.Get()) route_.push_back(p->transform()->position());
  // The way button's walk when the object has a waypoint of its own: the way line is drawn, the
  // guidance points at the object, and the stick steers itself, opening the doors on the way.
  MissionSystem* missions = MissionSystem::Existing();
  PathDrawer* line = PathDrawer::Existing();
  DirectionSystem* guide = DirectionSystem::Existing();
  const bool way_walk = served && !exit_leg_ && !detour_ && missions && line && guide;
  route_.push_back(goal);
  // The mission panel's way button (F) when it shows and asks for this mission's way; before the
  // panel shows, the same calls the button makes.
  const GameUICanvas* hud = GameUICanvas::Existing();
  const platform::Transform* button = hud ? hud->BtnFindWay.Get() : nullptr;
  if (way_walk && button && button->gameObject()->activeInHierarchy() &&
      FirstOpenMission() == mission_line_ && !key_down_) {
    PressKey(platform::Key::F);
    platform::log::Debug("[Autoplay] the way button for " + end_name);
    StartRoute(Phase::WayAsked);
    return true;
  }
  if (way_walk) {
    guide->FindObject(end_name);
    line->DrawPath(route);
  }
  StartRoute(way_walk && missions->AutomationState() ? Phase::WayWalk : Phase::Walk);
  return true;
}

// The game walks him along the way line; he lets go of the controls and watches.
void Autoplay::WayWalk() {
  MissionSystem* missions = MissionSystem::Existing();
  if (!missions || !missions->AutomationState()) {
    // The way's end, or near enough to the object: he walks up to it himself.
    Stop();
    phase_ = Phase::Approach;
    stand_.reset();
    phase_started_ = last_progress_time_ = engine_->time().time;
    last_progress_at_ = body_->position();
    return;
  }
  // Someone could see the way ahead, or the walk makes no headway: a thumb on the screen takes the
  // walk back, and he goes on by hand.
  size_t nearest = 0;
  for (size_t i = 1; i < route_.size(); ++i)
    if (FlatDistance(body_->position(), route_[i]) < FlatDistance(body_->position(), route_[nearest]))
      nearest = i;
  const Vec3 ahead = route_[std::min(nearest + 1, route_.size() - 1)] + Vec3(0, kEyeHeight, 0);
  const bool watched = Watched(body_->position(), true) || Watched(ahead, true);
  const bool stuck = StuckFor(kStuckSeconds);
  if (!watched && !stuck) return;
  if (stuck) say_("autoplay: the way's walk makes no headway; on by hand");
  missions->AutomationDisable();
  next_point_ = std::min(nearest + 1, route_.size() - 1);
  phase_ = Phase::Walk;
  last_progress_time_ = engine_->time().time;
  last_progress_at_ = body_->position();
}

void Autoplay::Walk(float dt) {
  if (OpenDoorAhead(Phase::Walk)) return;
  // The last point is what he goes to press: he stops short of it.
  const bool last = next_point_ + 1 >= route_.size();
  if (last && !exit_leg_) {
    phase_ = Phase::Approach;
    stand_.reset();
    phase_started_ = last_progress_time_ = engine_->time().time;
    return;
  }
  if (next_point_ >= route_.size()) {
    Stop();
    return;  // the street's volume ends the run; a frame or two later
  }
  const Vec3 point = route_[next_point_];
  if (Climb()) return;
  if (FlatDistance(body_->position(), point) < kReachedPoint &&
      std::fabs(body_->position().y - kEyeHeight - point.y) < 3) {
    ++next_point_;
    return;
  }
  if (StuckFor(kStuckSeconds)) {
    if (replans_++ < kMostReplans) {
      // A door he opened on the way may have swung shut again since (a parent's chase): it may be
      // pressed again.
      doors_tried_.clear();
      Plan(route_.back(), target_.name);
      return;
    }
    return GiveUp("stuck at " + Where(body_->position()) + " on the way to " + target_.name);
  }
  if (KeepOutOfSight(dt)) return;
  const Vec3 towards = point - body_->position();
  TurnTowardsWay(towards, dt);
  Steer(towards);
}

// The attic ladder: the way's points there stand one above the other. He climbs it as it is climbed
// from any side: walking onto it from a few steps off, facing the garret side where the way leaves it
// up there, and pushing on until the ladder sets him off onto the garret floor. True while he is at it.
bool Autoplay::Climb() {
  const auto column = [this](size_t i) {
    for (size_t j = 0; j < route_.size(); ++j)
      if (j != i && FlatDistance(route_[i], route_[j]) < 0.5f && std::fabs(route_[i].y - route_[j].y) > 3)
        return true;
    return false;
  };
  const size_t first = next_point_;
  if (first < route_.size() && !column(first)) {
    // Left on the ladder above a point of the floor below (the way's walk gives up there): down to it.
    // Standing at its foot he is still in the ladder's volume, where a push forward climbs again:
    // he backs out of it first.
    // A way planned from on the ladder starts at the floor point nearest to him: when it climbs the
    // ladder after, he goes on up from where he is.
    const PlayerHandle* player = body_->gameObject()->GetComponent<PlayerHandle>();
    const Vec3 at = body_->position();
    if (player && player->_isStair && route_[first].y < at.y - kEyeHeight + 0.5f) {
      size_t up = first;
      while (up < route_.size() && !(column(up) && route_[up].y > at.y - kEyeHeight)) ++up;
      if (up == route_.size()) return ClimbDown(first, first);
      while (up > first && column(up - 1)) --up;
      next_point_ = up;
      return Climb();
    }
  }
  if (first >= route_.size() || !column(first)) return false;
  size_t last = first;
  while (last + 1 < route_.size() && column(last + 1)) ++last;
  const Vec3 foot = route_[first], top = route_[last];
  if (top.y < foot.y) return ClimbDown(first, last);
  const size_t off = std::min(last + 1, route_.size() - 1);
  Vec3 along = route_[off] - top;
  along.y = 0;
  if (glm::length(along) < 1e-3f) return false;
  along = glm::normalize(along);
  const Vec3 here = body_->position();
  const float floor = here.y - kEyeHeight;
  const PlayerHandle* player = body_->gameObject()->GetComponent<PlayerHandle>();
  const bool on_ladder = player && player->_isStair;
  const float dt = std::max(1e-3f, engine_->time().deltaTime);
  if (!climbing_) {
    // A few steps short of it on the near side first.
    const Vec3 run_up = foot - along * 5.0f;
    if (!on_ladder && FlatDistance(here, run_up) > kReachedPoint) {
      const Vec3 towards = run_up - here;
      TurnTowardsWay(towards, dt);
      Steer(towards);
      return true;
    }
    climbing_ = true;
  }
  last_progress_time_ = engine_->time().time;  // climbing is not being stuck
  last_progress_at_ = here;
  if (!on_ladder && std::fabs(floor - top.y) < 1.5f && FlatDistance(here, top) > 2.5f) {
    // Off at the top.
    climbing_ = false;
    next_point_ = off;
    return false;
  }
  const float yaw_error = Wrap180(glm::degrees(std::atan2(along.x, along.z)) - body_->eulerAngles().y);
  if (!on_ladder && std::fabs(yaw_error) > 5) {
    Stop();
    TurnTowardsWay(along, dt);
    return true;
  }
  // On it he turns to the garret side as he climbs: he steps off at the top the way he faces.
  if (on_ladder) TurnTowardsWay(along, dt);
  input_->HostStick(Vec2(0, 1));
  return true;
}

// Down the attic ladder, the way's points from `first` (beside the hatch, up there) to `last` (its
// foot): he walks on over the hatch, drops onto the ladder and holds the stick back until he stands on
// the floor below, then walks on from its foot.
bool Autoplay::ClimbDown(size_t first, size_t last) {
  const Vec3 upper = route_[first], lower = route_[last];
  const Vec3 here = body_->position();
  const float floor = here.y - kEyeHeight;
  const PlayerHandle* player = body_->gameObject()->GetComponent<PlayerHandle>();
  const bool on_ladder = player && player->_isStair;
  const float dt = std::max(1e-3f, engine_->time().deltaTime);
  last_progress_time_ = engine_->time().time;  // climbing is not being stuck
  last_progress_at_ = here;
  // Off it below (the way may leave the ladder a rung or so above its foot).
  if (!on_ladder && floor < lower.y + 1.5f) {
    climbing_ = false;
    if (last > first) next_point_ = std::min(last + 1, route_.size() - 1);
    return false;
  }
  if (on_ladder && !climbing_) {
    climbing_ = true;
    climb_since_ = engine_->time().time;
  }
  if (climbing_ && engine_->time().time - climb_since_ > kLongestClimb) {
    climbing_ = false;
    GiveUp("stuck on the attic ladder at " + Where(here));
    return true;
  }
  if (on_ladder) {
    // On it the stick climbs: held back, he sinks. Down at its foot, still in its volume, he backs
    // out of it towards where the way goes on.
    const std::optional<Vec3> foot = player->LadderFoot();
    if (floor < lower.y + 0.3f && foot) {
      next_point_ = PastTheLadder(last > first ? std::min(last + 1, route_.size() - 1) : last, *foot);
      BackTowards(route_[next_point_], dt);
    } else {
      input_->HostStick(Vec2(0, -1));
    }
    return true;
  }
  const Vec3 towards = upper - here;
  TurnTowardsWay(towards, dt);
  Steer(towards);
  return true;
}

// The first point of the way from `from` on that lies clear of the ladder's volume, where a push
// forward no longer climbs.
size_t Autoplay::PastTheLadder(size_t from, Vec3 foot) const {
  for (size_t i = from; i < route_.size(); ++i)
    if (FlatDistance(route_[i], foot) > kClearOfLadder) return i;
  return route_.size() - 1;
}

// The people's own rules, with a margin: a clear line from the eyes and either inside the cone of
// sight or, while he moves, near enough to hear him. He walks crouched whenever someone is about
// (Crouch), so hearing is counted for a crouching boy.
bool Autoplay::Watched(Vec3 at, bool moving) const {
  const Vec3 centre = at - Vec3(0, 1.5f, 0);
  for (const NPCHandle* npc : people_) {
    // The dog looks all round but only while awake; seeing him it barks, and both parents come running.
    const auto* dog = dynamic_cast<const NPCDog*>(npc);
    if (dog && (dog->_isSleep || dog->_seedPlayer || bark_ != Bark::None)) continue;
    const platform::Transform* eyes = npc->_viewCenter.Get();
    if (!eyes) eyes = npc->transform();
    const Vec3 from = eyes->position();
    const Vec3 to = centre - from;
    const float distance = glm::length(to);
    if (std::fabs(to.y) > 8 || distance > kSightReach || distance < 1e-3f) continue;
    const float hearing = dog ? kSightReach : moving ? npc->_objectDistanceZoneStoop + kHearingMargin : 0;
    const float angle =
        glm::degrees(std::acos(std::clamp(glm::dot(to / distance, eyes->forward()), -1.0f, 1.0f)));
    if (distance >= hearing && angle >= npc->_cullingAngle + kSightMargin) continue;
    platform::RaycastHit hit;
    if (platform::physics::Linecast(from, centre, hit) && hit.collider && hit.collider->name() != "Player")
      continue;
    watcher_ = npc->gameObject()->name();
    return true;
  }
  return false;
}

// The viewed object is the one that hears the close-up controls. A puzzle it knows it solves with
// them; anything else it puts down again with the exit.
void Autoplay::CloseUp() {
  const double now = engine_->time().time;
  if (closeup_since_ < 0) {
    closeup_since_ = now;
    closeup_next_ = now + 0.5;  // the view's controls show on the next run of the task queue
    locks_.ViewOpened();
  }
  if (now < closeup_next_ || key_down_ || tap_down_) return;
  DynamicItemCore* viewed = nullptr;
  for (DynamicItemCore* item : engine_->FindObjectsOfType<DynamicItemCore>())
    if (item->IsJustLooksSubscribed()) viewed = item;
  if (!viewed) return;  // closing
  if (now - closeup_since_ > kLongestCloseUp) {
    say_("autoplay: " + viewed->gameObject()->name() + " stays unsolved; out of its view");
    PressKey(platform::Key::Escape);
    closeup_next_ = now + 1;
    return;
  }
  if (const auto* clock = dynamic_cast<const PendulumObject*>(viewed)) return SetTheClock(*clock);
  if (const auto* box = dynamic_cast<const WoodenBoxObject*>(viewed)) return Unscrew(*box);
  if (const auto* cabinet = dynamic_cast<const PuzzleCabinetHandle*>(viewed)) return SlideTiles(*cabinet);
  if (const auto* candles = dynamic_cast<const CandleSortObject*>(viewed)) return SwapCandles(*candles);
  const AutoplayCloseUp::Hands hands{[this](platform::Key key) { PressKey(key); },
                                     [this](const platform::Collider& part) { TapPart(part); }};
  if (const auto wait = locks_.Work(*viewed, hands)) {
    closeup_next_ = now + *wait;
    return;
  }
  PressKey(platform::Key::Escape);
  closeup_next_ = now + 1;
}

// The change buttons' keys, the shorter way round to half past seven (morning or evening).
void Autoplay::SetTheClock(const PendulumObject& clock) {
  if (clock.ShowsHalfPastSeven()) return;
  const int now = static_cast<int>(clock._timeHour) * 60 + static_cast<int>(clock._timeMinute);
  int on = 24 * 60, back = 24 * 60;
  for (int answer : {7 * 60 + 30, 19 * 60 + 30}) {
    on = std::min(on, ((answer - now) % (24 * 60) + 24 * 60) % (24 * 60));
    back = std::min(back, ((now - answer) % (24 * 60) + 24 * 60) % (24 * 60));
  }
  PressKey(on <= back ? platform::Key::Alpha2 : platform::Key::Alpha1);
  closeup_next_ = engine_->time().time + 0.05;
}

// Each screw that still holds a bar goes to an empty hole that holds none (the holes of a fallen bar
// count as free): a tap on it, a tap there. The bar with the fewest screws left first, so that its
// holes come free soonest; a hole under the view's own controls cannot be tapped.
void Autoplay::Unscrew(const WoodenBoxObject& box) {
  const auto held_bar_of =
      [&box](const platform::Transform* hole) -> const WoodenBoxObject::WoodenBarRequire* {
    for (const auto& bar : box._barRequires) {
      const platform::Transform* t = bar._bar.Get();
      const auto* body = t ? t->gameObject()->GetComponent<platform::Rigidbody>() : nullptr;
      if (!body || !body->isKinematic) continue;
      for (const auto& h : bar._requires)
        if (h.Get() == hole) return &bar;
    }
    return nullptr;
  };
  const auto screws_left = [](const WoodenBoxObject::WoodenBarRequire& bar) {
    int n = 0;
    for (const auto& h : bar._requires) n += h.Get() && h->childCount() == 2 ? 1 : 0;
    return n;
  };
  platform::EventSystem* ui = platform::EventSystem::current();
  const platform::Camera* eye = platform::Camera::main();
  const auto tappable = [&](const platform::Collider& c) {
    const Vec3 on_screen = eye->WorldToScreenPoint(AimPoint(c));
    if (on_screen.z <= 0) return false;
    // The look pad under the view takes no tap from the world; a button there would.
    const platform::GameObject* top = ui ? ui->RaycastTop(Vec2(on_screen.x, on_screen.y)) : nullptr;
    return !top || !top->GetComponentInParent<platform::Button>();
  };
  const platform::Transform* start = box._startTransform.Get();
  const platform::Collider* best = nullptr;
  int best_left = 1 << 20;
  const platform::Collider* start_part = nullptr;
  for (const auto& handle : box._ListenMessages) {
    const ListenMessage* part = handle.Get();
    if (!part || part->gameObject()->name().rfind(WoodenBoxObject::kHolePart, 0) != 0) continue;
    const platform::Transform* hole = part->transform()->parent();
    const platform::Collider* collider = part->gameObject()->GetComponent<platform::Collider>();
    if (!hole || !collider || !eye) continue;
    if (hole == start) start_part = collider;
    if (!tappable(*collider)) continue;
    const auto* bar = held_bar_of(hole);
    if (!start && bar && hole->childCount() == 2 && screws_left(*bar) < best_left) {
      best = collider;
      best_left = screws_left(*bar);
    }
    if (start && !bar && hole->childCount() == 1 && !best) best = collider;
  }
  closeup_next_ = engine_->time().time + 0.4;
  if (best) return TapPart(*best);
  // Picked with nowhere to go: a tap on it again lets it go. Nothing to pick: out of the view.
  if (start && start_part) return TapPart(*start_part);
  PressKey(platform::Key::Escape);
  closeup_next_ = engine_->time().time + 1;
}

namespace {

// The number of a cabinet position named "<number>.pos"; 0 for any other name.
int TilePosition(const platform::Transform& position) {
  const std::string& name = position.gameObject()->name();
  const std::string_view suffix = PuzzleCabinetHandle::kPositionSuffix;
  if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  int number = 0;
  for (size_t i = 0; i + suffix.size() < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

// The tile to tap first on the fewest taps home, under the cabinet's rule: a tile slides into the
// empty position three or one from its own by number. `at` maps position number to tile number (0:
// empty; tile k is home at position k). 0 when it is home already or cannot be brought there.
int FirstTileHome(const std::vector<int>& at) {
  const auto key = [](const std::vector<int>& s) {
    uint64_t k = 0;
    for (int v : s) k = k * 16 + static_cast<uint64_t>(v);
    return k;
  };
  std::vector<int> home(at.size(), 0);
  for (size_t p = 1; p + 1 < at.size(); ++p) home[p] = static_cast<int>(p);
  if (at == home) return 0;
  // Breadth first from home: the first tap from `at` is the move that leads one step nearer to it.
  std::unordered_map<uint64_t, int> depth;
  std::queue<std::vector<int>> open;
  depth[key(home)] = 0;
  open.push(home);
  const auto moves = [&at](const std::vector<int>& s, auto&& visit) {
    size_t empty = 1;
    while (empty < s.size() && s[empty] != 0) ++empty;
    for (int d : {-3, 3, -1, 1}) {
      const int from = static_cast<int>(empty) + d;
      if (from < 1 || from >= static_cast<int>(at.size())) continue;
      std::vector<int> next = s;
      std::swap(next[empty], next[static_cast<size_t>(from)]);
      visit(next, s[static_cast<size_t>(from)]);
    }
  };
  while (!open.empty() && !depth.count(key(at))) {
    const std::vector<int> s = open.front();
    open.pop();
    const int d = depth[key(s)];
    moves(s, [&](const std::vector<int>& next, int) {
      if (depth.emplace(key(next), d + 1).second) open.push(next);
    });
  }
  const auto found = depth.find(key(at));
  if (found == depth.end()) return 0;
  int tile = 0;
  moves(at, [&](const std::vector<int>& next, int moved) {
    if (const auto d = depth.find(key(next)); !tile && d != depth.end() && d->second == found->second - 1)
      tile = moved;
  });
  return tile;
}

}  // namespace

// The tiles home by the fewest taps, one tap at a time as the tiles stand.
void Autoplay::SlideTiles(const PuzzleCabinetHandle& cabinet) {
  std::vector<int> at(cabinet._pieces.size() + 1, 0);
  std::unordered_map<int, const platform::Collider*> tile_part;
  for (const auto& handle : cabinet._pieces) {
    const platform::Transform* position = handle.Get();
    const int p = position ? TilePosition(*position) : 0;
    if (p < 1 || p >= static_cast<int>(at.size()) || position->childCount() == 0) continue;
    const platform::Transform* tile = position->GetChild(0);
    at[static_cast<size_t>(p)] = std::atoi(tile->gameObject()->name().c_str());
    tile_part[at[static_cast<size_t>(p)]] = tile->gameObject()->GetComponent<platform::Collider>();
  }
  const int tile = FirstTileHome(at);
  const platform::Collider* part = tile ? tile_part[tile] : nullptr;
  if (!part) {
    PressKey(platform::Key::Escape);
    closeup_next_ = engine_->time().time + 1;
    return;
  }
  TapPart(*part);
  closeup_next_ = engine_->time().time + 0.35;
}

// One swap of two candles of different holders that brings every holder to its total; failing that,
// the swap that brings them nearest. A tap on each.
void Autoplay::SwapCandles(const CandleSortObject& candles) {
  const double now = engine_->time().time;
  if (candles._endCandle.Get()) {
    closeup_next_ = now + 0.2;
    return;  // a swap is under way
  }
  struct Piece {
    const platform::Collider* part;
    size_t holder;
    int size;
  };
  std::vector<Piece> pieces;
  std::vector<int> totals;
  for (const auto& handle : candles._CandlePositions) {
    const platform::Transform* holder = handle.Get();
    totals.push_back(holder ? CandleSortObject::HolderTotal(*holder) : 0);
  }
  for (const auto& handle : candles._ListenMessages) {
    const ListenMessage* part = handle.Get();
    const std::string& name = part ? part->gameObject()->name() : std::string();
    if (!name.ends_with(CandleSortObject::kCandlePartSuffix)) continue;
    const platform::Transform* candle = part->transform()->parent();
    for (size_t h = 0; h < candles._CandlePositions.size(); ++h)
      if (candle && candle->parent() == candles._CandlePositions[h].Get())
        pieces.push_back({part->gameObject()->GetComponent<platform::Collider>(), h,
                          std::atoi(candle->gameObject()->name().c_str())});
  }
  const auto miss = [&totals] {
    int m = 0;
    for (int t : totals) m += std::abs(t - CandleSortObject::kHolderTotal);
    return m;
  };
  const Piece* best_a = nullptr;
  const Piece* best_b = nullptr;
  int best = miss();
  for (const Piece& a : pieces)
    for (const Piece& b : pieces) {
      if (a.holder == b.holder || !a.part || !b.part) continue;
      totals[a.holder] += b.size - a.size;
      totals[b.holder] += a.size - b.size;
      if (const int m = miss(); m < best) {
        best = m;
        best_a = &a;
        best_b = &b;
      }
      totals[a.holder] -= b.size - a.size;
      totals[b.holder] -= a.size - b.size;
    }
  if (!best_a) {
    PressKey(platform::Key::Escape);
    closeup_next_ = now + 1;
    return;
  }
  // The first candle of the pair picked already: the second.
  const platform::Transform* picked = candles._startCandle.Get();
  const platform::Collider* next =
      picked == best_a->part->transform()->parent() ? best_b->part : best_a->part;
  // Another one picked: a tap on it again lets it go.
  if (picked && picked != best_a->part->transform()->parent())
    for (const Piece& piece : pieces)
      if (piece.part->transform()->parent() == picked) next = piece.part;
  TapPart(*next);
  closeup_next_ = now + 0.45;
}

// How far in front of him the object that owns `part` comes up in its view: he stands at least that
// far off, or the view would put it into the wall behind it.
float Autoplay::ViewRoom(const platform::Collider& part) const {
  const platform::GameObject* owner = OwnerOf(const_cast<platform::Collider*>(&part));
  if (!owner) return 0;
  if (const float room = AutoplayCloseUp::ViewRoom(*owner); room > 0) return room;
  constexpr float kAnchorAhead = 2;  // the centre anchor's place in front of the eyes
  if (const auto* cabinet = owner->GetComponent<PuzzleCabinetHandle>())
    return kAnchorAhead + cabinet->_distanceFromCamera + 0.5f;
  if (const auto* rack = owner->GetComponent<SortKitchenObject>())
    return kAnchorAhead + rack->_distanceFromCamera + 0.5f;
  return 0;
}

void Autoplay::TapPart(const platform::Collider& part) {
  const platform::Camera* eye = platform::Camera::main();
  if (!eye) return;
  const Vec3 on_screen = eye->WorldToScreenPoint(AimPoint(part));
  if (on_screen.z <= 0) return;
  tap_at_ = Vec2(on_screen.x, on_screen.y);
  input_->HostTouch(kTapFinger, tap_at_, platform::TouchPhase::Began);
  tap_down_ = true;
  std::string meets = "nothing";
  if (RaycastSystem* rays = RaycastSystem::Existing()) {
    platform::RaycastHit hit;
    if (rays->PerformRaycast(hit, tap_at_) && hit.collider)
      meets = hit.collider->gameObject()->name() + " at " + std::to_string(hit.distance);
  }
  platform::log::Debug("[Autoplay] tap on " + part.gameObject()->name() + " at " + std::to_string(tap_at_.x) +
                       "," + std::to_string(tap_at_.y) + ", meeting " + meets);
}

// Objects whose view turns with the look's pitch the wrong way are tapped with a level look.
bool Autoplay::TapsLevel(const platform::Collider& part) const {
  const platform::GameObject* owner = OwnerOf(const_cast<platform::Collider*>(&part));
  return owner && owner->GetComponent<WoodenBoxObject>();
}

bool Autoplay::Taps(const platform::Collider& part) const {
  if (TapsLevel(part) || part.gameObject()->name() == PaintingKitchenObject::kSwitchPart) return true;
  if (AutoplayCloseUp::Taps(part)) return true;
  // The silver key hangs thin and high on the cabinet's back, past the look's least step.
  const platform::GameObject* owner = OwnerOf(const_cast<platform::Collider*>(&part));
  const platform::GameObject* holder = owner ? HolderOf(*owner) : nullptr;
  return holder && holder->GetComponent<PuzzleCabinetHandle>();
}

// With someone in the house he goes crouched: they hear him only half as far.
// The father on his sofa watches the way: a pizza on the phone sends him to the front door for a
// while. Once per run.
bool Autoplay::CallThePizza() {
  if (pizza_wanted_ || pizza_called_ || !Cached(phone_)) return false;
  if (!FatherSeated()) return false;  // not on his sofa: he will go by
  pizza_wanted_ = true;
  hiding_ = false;
  phase_ = Phase::Choose;
  last_progress_time_ = engine_->time().time;  // the wait so far was not being stuck
  last_progress_at_ = body_->position();
  say_("autoplay: calling a pizza for the father");
  return true;
}

bool Autoplay::FatherSeated() const {
  for (const NPCHandle* npc : people_)
    if (const auto* father = dynamic_cast<const NPCFather*>(npc))
      return father->_event.empty() && father->_state == NPCHandle::State::Init;
  return false;
}

// Ordered, the pizza comes after its countdown, and only then does the father get up: until he has
// left his sofa, he stays still where he dialled, out of sight and, standing, out of hearing.
bool Autoplay::WaitForThePizza() {
  if (pizza_since_ < 0) return false;
  const double now = engine_->time().time;
  const bool seated = FatherSeated();
  if (!seated || now - pizza_since_ > kLongestPizzaWait) {
    if (!seated) say_("autoplay: the father is off to the door; on");
    pizza_since_ = -1;
    phase_ = Phase::Choose;
    return false;
  }
  Stop();
  last_progress_time_ = now;  // waiting for him is not being stuck
  last_progress_at_ = body_->position();
  return true;
}

NPCDog* Autoplay::AwakeDog() const {
  for (NPCHandle* npc : people_)
    if (auto* dog = dynamic_cast<NPCDog*>(npc); dog && !dog->_isSleep && !dog->_seedPlayer) return dog;
  return nullptr;
}

// The dog barks once a scene, and sends both parents running to the front door. It watches the hall
// on to the drying room, so he lets it: from the hall outside his own door, where it sees him, and
// then he waits in his bedroom, where nobody sees him, until both parents are home again.
bool Autoplay::StartTheBark() {
  DirectionSystem* guide = DirectionSystem::Existing();
  const DoorObject* door = guide ? guide->getDoor(kOwnDoor) : nullptr;
  bool parents = false;
  for (const NPCHandle* npc : people_) parents |= dynamic_cast<const NPCDog*>(npc) == nullptr;
  if (!door || !parents || bark_tried_) return false;
  bark_tried_ = true;
  const Vec3 doorway = door->transform()->position();
  bark_spot_ = Vec3(doorway.x, doorway.y, doorway.z - kBarkSpotOut);
  refuge_ = Vec3(doorway.x, doorway.y, doorway.z + kRefugeIn);
  bark_ = Bark::Going;
  walk_route_.clear();
  hiding_ = false;
  bark_since_ = engine_->time().time;
  say_("autoplay: letting the dog bark from outside his door");
  return true;
}

void Autoplay::LetTheDogBark(float dt) {
  const double now = engine_->time().time;
  last_progress_time_ = now;  // waiting for the dog and the parents is not being stuck
  last_progress_at_ = body_->position();
  const NPCDog* dog = nullptr;
  for (NPCHandle* npc : people_)
    if (auto* d = dynamic_cast<NPCDog*>(npc)) dog = d;
  if (now - bark_since_ > kLongestBark || !dog) {
    bark_ = Bark::None;
    phase_ = Phase::Choose;
    return;
  }
  switch (bark_) {
    case Bark::Going:
      if (dog->_seedPlayer) {
        say_("autoplay: the dog barked; into his bedroom");
        bark_ = Bark::Hiding;
        walk_route_.clear();
        return;
      }
      // Out of the parents' sight on the way; in it, he holds still until they pass.
      if (Watched(body_->position(), true)) return Stop();
      // Along the hall towards the dog until it sees him.
      if (WalkTo(bark_spot_, dt)) bark_spot_.x += kBarkStep;
      return;
    case Bark::Hiding:
      Crouch();
      if (WalkTo(refuge_, dt)) bark_ = Bark::Waiting;
      return;
    case Bark::Waiting: {
      Stop();
      bool home = true;
      for (const NPCHandle* npc : people_) {
        if (const auto* m = dynamic_cast<const NPCMother*>(npc))
          home &= m->_event.empty() && m->_state == NPCHandle::State::Init;
        if (const auto* f = dynamic_cast<const NPCFather*>(npc))
          home &= f->_event.empty() && f->_state == NPCHandle::State::Init;
      }
      if (!home) return;
      say_("autoplay: the parents are home again; on");
      bark_ = Bark::None;
      phase_ = Phase::Choose;
      return;
    }
    case Bark::None:
      return;
  }
}

// Over the waypoints to `goal`; true once he is there.
bool Autoplay::WalkTo(Vec3 goal, float dt) {
  GraphManager* graph = GraphManager::Existing();
  AStarPathfinder* search = AStarPathfinder::Existing();
  if (!graph || !search) return true;
  if (walk_route_.empty() || glm::distance(walk_route_.back(), goal) > 0.1f) {
    walk_route_.clear();
    if (const AStarPathfinder::Route* route = search->FindPath(graph->FindStartPoint(), graph->FindNearestPoint(goal)))
      for (const auto& node : *route)
        if (const PointNode* p = node.Get()) walk_route_.push_back(p->transform()->position());
    walk_route_.push_back(goal);
    walk_next_ = 0;
  }
  const Vec3 here = body_->position();
  while (walk_next_ + 1 < walk_route_.size() && FlatDistance(here, walk_route_[walk_next_]) < kReachedPoint)
    ++walk_next_;
  if (FlatDistance(here, goal) < kReachedPoint) {
    Stop();
    return true;
  }
  const Vec3 towards = walk_route_[walk_next_] - here;
  TurnTowardsWay(towards, dt);
  Steer(towards);
  return false;
}

void Autoplay::Crouch() {
  const PlayerHandle* player = body_->gameObject()->GetComponent<PlayerHandle>();
  if (!player || player->bodyState != PlayerHandle::BodyState::Erect || player->_isStair || key_down_) return;
  if (people_.empty()) return;
  PressKey(platform::Key::C);
}

bool Autoplay::KeepOutOfSight(float dt) {
  const double now = engine_->time().time;
  const Vec3 here = body_->position();
  const Vec3 next = route_[std::min(next_point_, route_.size() - 1)] + Vec3(0, kEyeHeight, 0);
  const bool seen_here = Watched(here, true), seen_next = Watched(next, true);
  if (!seen_here && !seen_next) {
    if (clear_since_ < 0) clear_since_ = now;
    if (!hiding_ || now - clear_since_ >= kClearSeconds) {
      hiding_ = false;
      return false;
    }
    Stop();
    return true;
  }
  clear_since_ = -1;
  // One who is after him already stands where his trail ends until he moves on, and leaves only
  // with a catch: waiting for her is waiting for good. He goes on, and sprays the gas when caught.
  for (const NPCHandle* npc : people_)
    if (npc->gameObject()->name() == watcher_ && npc->_state == NPCHandle::State::Follow) {
      if (hiding_) say_("autoplay: " + watcher_ + " is after him already; on");
      hiding_ = false;
      return false;
    }
  if (AwakeDog() && watcher_ == AwakeDog()->gameObject()->name() && StartTheBark()) return true;
  if (watcher_ == kFather && CallThePizza()) return true;
  // The pizza used up, the father on his sofa watches the way for good: once a mission, round his
  // room, whatever the longer way's other watchers.
  if (watcher_ == kFather && !shy_tried_ && FatherSeated()) {
    shy_tried_ = true;
    if (PlanShy()) {
      say_("autoplay: round the father's room");
      hiding_ = false;
      return true;
    }
  }
  if (!hiding_) {
    say_("autoplay: waiting out of " + watcher_ + "'s sight");
    hiding_since_ = now;
  }
  hiding_ = true;
  if (now - hiding_since_ > kLongestWait) {
    hiding_ = false;
    GiveUp(watcher_ + " watches the way to " + target_.name);
    return true;
  }
  last_progress_time_ = now;  // waiting is not being stuck
  last_progress_at_ = here;
  if (seen_here && next_point_ > 0) {
    // Back the way he came, to the point before, out of the way.
    const Vec3 back = route_[next_point_ - 1] - here;
    if (FlatDistance(back, Vec3(0)) > 0.3f) {
      TurnTowardsWay(back, dt);
      Steer(back);
      return true;
    }
  }
  Stop();
  return true;
}

void Autoplay::OpenDoor(float dt) {
  platform::GameObject* door = door_.Get();
  DoorObject* d = door ? door->GetComponent<DoorObject>() : nullptr;
  if (!d || d->_State != ItemCore::State::None) {
    // Open (or gone): on along the way once it has swung clear.
    if (engine_->time().time - phase_started_ > 0.6) phase_ = after_door_;
    return;
  }
  platform::Collider* part = PressPart(*door);
  if (!part) {
    phase_ = after_door_;
    return;
  }
  if (engine_->time().time < settle_until_) return;
  if (presses_ >= 2) return GiveUp("the door " + door->name() + " stays shut");
  if (!LookTowards(AimPoint(*part), dt)) return;
  PressKey(platform::Key::E);
  ++presses_;
  phase_started_ = engine_->time().time;
  settle_until_ = engine_->time().time + 1.0;
}

bool Autoplay::ChooseStand(float floor, std::optional<Vec3> from) {
  platform::Collider* part = target_.aim.Get();
  if (!part) return false;
  stand_ = StandPoint(*part, floor, from);
  if (stand_) return true;
  // Shut away (in a drawer, behind a cabinet door): the part of what holds it nearest to it first.
  platform::GameObject* holder = HolderOf(*target_.object.Get());
  auto* item = holder ? holder->GetComponent<ItemCore>() : nullptr;
  if (!item) return false;
  const Vec3 inside = AimPoint(*part);
  platform::Collider* nearest = nullptr;
  for (platform::Collider* c : TapParts(*item)) {
    // Pressed once for this already: pressed again it would shut.
    if (std::find(opened_.begin(), opened_.end(), platform::Handle<platform::Collider>(c)) != opened_.end())
      continue;
    if (!nearest || glm::distance(AimPoint(*c), inside) < glm::distance(AimPoint(*nearest), inside))
      nearest = c;
  }
  if (!nearest) return false;
  stand_ = StandPoint(*nearest, floor, from);
  if (!stand_) return false;
  target_.aim = nearest;
  opened_.emplace_back(nearest);
  return true;
}

void Autoplay::Approach(float dt) {
  platform::Collider* part = target_.aim.Get();
  if (!part) {
    phase_ = Phase::Choose;
    return;
  }
  if (!stand_ && !ChooseStand(body_->position().y - kEyeHeight, body_->position()))
    return GiveUp("no spot to stand from which " + target_.name + " shows");
  const Vec3 aim = *stand_;
  if (FlatDistance(body_->position(), aim) <= 0.4f || StuckFor(1.5)) {
    Stop();
    phase_ = Phase::Aim;
    phase_started_ = engine_->time().time;
    return;
  }
  if (OpenDoorAhead(Phase::Approach)) return;
  const Vec3 towards = aim - body_->position();
  TurnTowardsWay(towards, dt);
  Steer(towards);
}

void Autoplay::Aim(float dt) {
  platform::Collider* part = target_.aim.Get();
  if (!part || !part->gameObject()->activeInHierarchy()) {
    phase_ = Phase::Choose;
    return;
  }
  if (engine_->time().time < settle_until_) return;
  // He stands up to reach: the spot was chosen for a standing boy's eyes.
  if (const PlayerHandle* player = body_->gameObject()->GetComponent<PlayerHandle>();
      player && player->bodyState == PlayerHandle::BodyState::Stoop && !key_down_) {
    PressKey(platform::Key::C);
    settle_until_ = engine_->time().time + 0.5;
    return;
  }
  const double aiming = engine_->time().time - phase_started_;
  if (Taps(*part)) {
    // Looked at from above, the box would come up into its view tipped over onto its top, the holes
    // on its front out of sight: he looks level and taps it where it shows below. Small things he
    // taps where they show once they are in view.
    const Vec3 point = AimPoint(*part);
    const Vec3 level(point.x, platform::Camera::main()->transform()->position().y, point.z);
    if (LookTowards(TapsLevel(*part) ? level : point, dt)) phase_ = Phase::Press;
    if (aiming > 8) GiveUp("cannot turn to " + target_.name);
    return;
  }
  // Roughly on it, then finer until the crosshair's ray meets it: thin things (a lock pick lying
  // flat) take a steady hand.
  if (LookTowards(AimPoint(*part), dt, aiming > 1.0)) {
    platform::RaycastHit hit;
    RaycastSystem* rays = RaycastSystem::Existing();
    const bool on_it = rays && rays->PerformRaycast(hit, RaycastSystem::ScreenCentre()) &&
                       IsPartOf(hit.collider, part->gameObject());
    if (on_it || aiming > 4.0) phase_ = Phase::Press;
  }
  if (aiming > 8) GiveUp("cannot turn to " + target_.name);
}

void Autoplay::Press() {
  // What the press will meet first: the thing itself, or something in front of it.
  pressed_on_ = {};
  const bool tap = Taps(*target_.aim.Get());
  const platform::Camera* eye = platform::Camera::main();
  const Vec3 on_screen = eye->WorldToScreenPoint(AimPoint(*target_.aim.Get()));
  if (RaycastSystem* rays = RaycastSystem::Existing()) {
    platform::RaycastHit hit;
    if (rays->PerformRaycast(hit, tap ? Vec2(on_screen.x, on_screen.y) : RaycastSystem::ScreenCentre()))
      pressed_on_ = OwnerOf(hit.collider);
  }
  // The view went on turning after it came to rest on the target, and the press would meet nothing
  // that listens: aimed again first.
  if (const Vec3 to = AimPoint(*target_.aim.Get()) - eye->transform()->position();
      !tap && !pressed_on_.Get() && glm::length(to) > 1e-3f) {
    const float off = glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(to), eye->transform()->forward()), -1.0f, 1.0f)));
    if (off > kPressOffAim) {
      phase_ = Phase::Aim;
      return;
    }
  }
  if (tap)
    TapPart(*target_.aim.Get());
  else
    PressKey(platform::Key::E);
  ++presses_;
  platform::log::Debug("[Autoplay] press " + std::to_string(presses_) + " on " +
                       target_.aim->gameObject()->name() + " at " + Where(body_->position()) + ", meeting " +
                       (pressed_on_.Get() ? pressed_on_->name() : std::string("nothing interactive")));
  phase_ = Phase::Check;
  phase_started_ = engine_->time().time;
}

std::string Autoplay::FirstOpenMission() const {
  MissionSystem* missions = MissionSystem::Existing();
  const MissionData* group = missions ? missions->GetMissionData() : nullptr;
  const Mission* first = group ? group->FirstUndone() : nullptr;
  return first ? first->MissionID : std::string();
}

bool Autoplay::MissionOpen() const {
  MissionSystem* missions = MissionSystem::Existing();
  const MissionData* group = missions ? missions->GetMissionData() : nullptr;
  bool open = false;
  if (group)
    for (const Mission& m : group->Missions) open |= m.MissionID == mission_line_ && !m._IsComplete;
  return open;
}

void Autoplay::Check(float /*dt*/) {
  if (!MissionOpen()) {
    phase_ = Phase::Choose;
    return;
  }
  if (engine_->time().time - phase_started_ < kCheckSeconds) return;
  if (presses_ >= kMostPresses)
    return GiveUp("pressing " + target_.name + " does not finish \"" + mission_line_ + "\"");
  // Something in front of it took the press (a drawer or a cabinet door that opened): look again
  // at what is behind it. A moved thing may need another way there, too.
  phase_ = Phase::Choose;
  if (platform::GameObject* first = pressed_on_.Get(); first && first != target_.object.Get())
    settle_until_ = engine_->time().time + 0.5;
  // The press met nothing that listens (the edge of a counter before a small thing): the look from
  // that spot does not reach it, whatever the line from his eyes said.
  if (!pressed_on_.Get()) poor_stands_.push_back(body_->position());
}

namespace {

// This frame's turn, degrees: `wanted`, none once within `tolerance` of the way, and never below the
// look's least step, which the view would drop as a resting thumb's jitter.
float YawStep(float wanted, float error, float tolerance, const CameraLook& look) {
  if (std::fabs(error) < tolerance) return 0;
  if (std::fabs(wanted) <= look._MinSensivety) return std::copysign(look._MinSensivety * 1.2f, error);
  return wanted;
}

}  // namespace

// The view's turn for the coming frame towards `point`, as a thumb on the look pad would give it.
bool Autoplay::LookTowards(Vec3 point, float dt, bool fine) {
  const platform::Camera* eye = platform::Camera::main();
  CameraLook* look = Cached(look_);
  if (!eye || !look) return false;
  const Vec3 from = eye->transform()->position();
  const Vec3 to = point - from;
  // The turn given last frame shows only after this one: it is counted as made already.
  const Vec2 pending = LookPending();
  const float yaw_error = Wrap180(glm::degrees(std::atan2(to.x, to.z)) - body_->eulerAngles().y) - pending.x;
  const float pitch_wanted = glm::degrees(std::atan2(-to.y, glm::length(Vec2(to.x, to.z))));
  const float pitch_error = pitch_wanted - look->xRotation - pending.y;
  const Vec3 facing = eye->transform()->forward();
  const float off = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(to), facing), -1.0f, 1.0f)));
  // A turn smaller than the look's least step is not made at all: that much is left to the pitch.
  const float yaw_tolerance = look->_MinSensivety * 1.2f;
  const float pitch_tolerance = fine ? 0.1f : 1.0f;
  if (std::fabs(yaw_error) < yaw_tolerance && std::fabs(pitch_error) < pitch_tolerance &&
      (pending != Vec2(0) || off < (fine ? 1.0f : 2.0f)))
    return pending == Vec2(0);  // on it once the last turn has shown
  // Degrees per pixel of look movement this frame; half the error a frame settles without overshoot.
  const float per_pixel = std::max(1e-3f, look->_Sensivity * dt);
  const float yaw_step = YawStep(yaw_error / 2, yaw_error, yaw_tolerance, *look);
  Look(Vec2(yaw_step, pitch_error / 2), per_pixel);
  return false;
}

Vec2 Autoplay::LookPending() const {
  return look_frame_ == engine_->time().frameCount - 1 ? look_given_ : Vec2(0);
}

void Autoplay::Look(Vec2 degrees, float per_pixel) {
  // Dragging up looks up, and pitch up is negative.
  input_->HostLook(Vec2(degrees.x / per_pixel, -degrees.y / per_pixel));
  look_given_ = degrees;
  look_frame_ = engine_->time().frameCount;
}

// Walking, he looks where he goes and level, as players do; climbing the ladder needs his face to it.
void Autoplay::TurnTowardsWay(Vec3 towards, float dt) {
  if (FlatDistance(towards, Vec3(0)) < 0.3f) return;
  const platform::Camera* eye = platform::Camera::main();
  CameraLook* look = Cached(look_);
  if (!eye || !look) return;
  const Vec2 pending = LookPending();
  const float yaw_error =
      Wrap180(glm::degrees(std::atan2(towards.x, towards.z)) - body_->eulerAngles().y) - pending.x;
  const float per_pixel = std::max(1e-3f, look->_Sensivity * dt);
  const float yaw_step = YawStep(std::clamp(yaw_error / 3, -8.0f, 8.0f), yaw_error, 2.0f, *look);
  Look(Vec2(yaw_step, -(look->xRotation + pending.y) / 3), per_pixel);
}

// Backwards to `point`, his back to it: the stick held back never climbs a ladder.
void Autoplay::BackTowards(Vec3 point, float dt) {
  const Vec3 from = point - body_->position();
  TurnTowardsWay(-from, dt);
  const Vec3 local = body_->InverseTransformDirection(from);
  Vec2 push(local.x, local.z);
  push = glm::length(push) < 1e-3f ? Vec2(0, -1) : glm::normalize(push);
  input_->HostStick(Vec2(push.x, std::min(push.y, -0.2f)));
}

void Autoplay::Steer(Vec3 towards) {
  const Vec3 local = body_->InverseTransformDirection(towards);
  Vec2 push(local.x, local.z);
  push = glm::length(push) < 1e-3f ? Vec2(0) : glm::normalize(push);
  input_->HostStick(push);
}

// Down for this frame; BeforeFrame lets it up on the next, as a tap on a key does.
// The password it read off the house's clues (the birthday card, the wedding picture) goes into the
// field, and Return on the frame after. True while the account still asks for it.
bool Autoplay::TypePassword(const ComputerPopup& computer) {
  GameRuntimeData* save = GameRuntimeData::Instance();
  if (!save) return false;
  const bool locked = computer._idUser == ComputerPopup::kDorian ? save->RequireLaptopPassword()
                                                                 : save->RequireComputerPassword();
  const platform::InputField* field = computer._InputField.Get();
  if (!locked || !field || !field->isActiveAndEnabled()) return false;
  if (field->text() == computer._passwordRequire) {
    PressKey(platform::Key::Return);
  } else if (field->text().empty()) {
    input_->HostText(computer._passwordRequire);
  } else {
    PressKey(platform::Key::Backspace);
  }
  return true;
}

void Autoplay::PressKey(platform::Key key) {
  input_->HostKey(key, true);
  key_down_ = true;
  pressed_key_ = key;
}

void Autoplay::Stop() {
  if (input_) input_->HostStick(Vec2(0));
}

// A mission it cannot finish is left for the others of its group, which may not need it; the run
// stops once none of the group's missions can be done.
void Autoplay::GiveUp(const std::string& why) {
  Stop();
  pizza_wanted_ = false;
  if (!mission_line_.empty() && !exit_leg_) {
    say_("autoplay: cannot finish \"" + mission_line_ + "\": " + why);
    if (blocked_.empty()) blocked_why_ = why;
    blocked_.push_back(mission_line_);
    phase_ = Phase::Choose;
    return;
  }
  End(why);
}

void Autoplay::End(const std::string& why) {
  Stop();
  ending_ = mission_line_.empty() || exit_leg_ ? why : "stopped at \"" + mission_line_ + "\": " + why;
  say_("autoplay: " + ending_);
  phase_ = Phase::Finished;
}

bool Autoplay::StuckFor(double seconds) {
  const double now = engine_->time().time;
  if (glm::distance(body_->position(), last_progress_at_) > 0.5f) {
    last_progress_at_ = body_->position();
    last_progress_time_ = now;
    return false;
  }
  return now - last_progress_time_ > seconds;
}

// A shut door just ahead: he stops to open it, and goes on in `then`.
bool Autoplay::OpenDoorAhead(Phase then) {
  platform::GameObject* door = ClosedDoorAhead();
  if (!door) return false;
  door_ = door;
  doors_tried_.emplace_back(door);
  after_door_ = then;
  phase_ = Phase::OpenDoor;
  phase_started_ = engine_->time().time;
  presses_ = 0;
  Stop();
  return true;
}

// A shut door near him on the way he is going, not tried yet this leg.
platform::GameObject* Autoplay::ClosedDoorAhead() const {
  DirectionSystem* guide = DirectionSystem::Existing();
  if (!guide) return nullptr;
  const Vec3 here = body_->position();
  const Vec3 next = route_.empty() ? here : route_[std::min(next_point_, route_.size() - 1)];
  const Vec3 ahead = next - here;
  for (const auto& handle : guide->_allOfDoors) {
    DoorObject* door = handle.Get();
    if (!door || door->_State != ItemCore::State::None) continue;
    platform::GameObject* object = door->gameObject();
    if (std::find(doors_tried_.begin(), doors_tried_.end(), platform::Handle<platform::GameObject>(object)) !=
        doors_tried_.end())
      continue;
    platform::Collider* part = PressPart(*object);
    if (!part) continue;
    const Vec3 at = AimPoint(*part);
    if (FlatDistance(here, at) > kDoorLookAhead || std::fabs(at.y - here.y) > 6) continue;
    // Ahead of him, within a stride of the line to the next point.
    const Vec3 rel = at - here;
    if (glm::dot(Vec2(rel.x, rel.z), Vec2(ahead.x, ahead.z)) <= 0) continue;
    const Vec2 dir =
        glm::length(Vec2(ahead.x, ahead.z)) > 1e-3f ? glm::normalize(Vec2(ahead.x, ahead.z)) : Vec2(0);
    const Vec2 r(rel.x, rel.z);
    const float side = std::fabs(r.x * dir.y - r.y * dir.x);
    if (side < 3.0f) return object;
  }
  return nullptr;
}

}  // namespace sneakout
