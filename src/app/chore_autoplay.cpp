/*
 * Plays one chore by feeding stick, look and key input a frame at a time. BeforeFrame drives a
 * phase machine: once the chore has started, Plan turns the scene into a list of steps, Work
 * carries out the current one, the walk to the parent follows, and the run finishes when the house
 * is back in play. A step's done test reads the scene itself, so progress is judged by what
 * changed there and not by what was pressed. WalkTowards and LookTowards only set this frame's
 * input and report arrival, so they are called again each frame until they return true.
 * StartWithChore stands apart and only gets the chore scene loaded.
 */
#include "app/chore_autoplay.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/manager.h"
#include "minigames/mini_game1.h"
#include "minigames/mini_game2.h"
#include "minigames/mini_game3.h"
#include "minigames/mini_game4.h"
#include "minigames/mini_game5.h"
#include "minigames/mini_game_system.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "player/camera_look.h"
#include "player/player_handle.h"

namespace sneakout {
namespace {

using platform::Vec2;
using platform::Vec3;

constexpr float kChoreBotStandOff = 4.5f;     // how far from a stain, a piece or an object he presses from
constexpr float kChoreBotParentReach = 5.0f;  // flat distance he walks to the parent
constexpr double kChoreBotStepSeconds = 15;   // a step not done by then is given up
constexpr int kChoreBotPressTries = 4;

float ChoreFlatDistance(Vec3 a, Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Brings an angle into [-180, 180), so a turn takes the short way round: 270 becomes 450, then 90
// after fmod, then -90. fmod keeps the sign of its input, hence the separate branch for negative
// remainders.
float ChoreWrap180(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  return degrees < 0 ? degrees + 180.0f : degrees - 180.0f;
}

// Where he stands to press `target`: on the floor, `off` from it towards `from`.
Vec3 StandBefore(Vec3 target, Vec3 from, float off) {
  // Vec2's y holds the world z here. For a target at (0, 1, 10) approached from the origin with
  // off 4.5, d becomes (0, -1) and he stands at (0, 0, 5.5).
  Vec2 d(from.x - target.x, from.z - target.z);
  // Normalizing a zero vector would give NaN, so a start right at the target falls back to the -z
  // side.
  d = glm::length(d) < 1e-3f ? Vec2(0, -1) : glm::normalize(d);
  return {target.x + d.x * off, 0, target.z + d.y * off};
}

// Walks down one name per slash and gives null as soon as a name is not found, or when root is
// null. Among children with the same name the last one wins, since the inner loop does not stop at
// a match.
platform::Transform* ChildPath(platform::Transform* root, const std::string& path) {
  platform::Transform* at = root;
  size_t start = 0;
  while (at && start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    platform::Transform* next = nullptr;
    for (int i = 0; i < at->childCount(); ++i)
      if (at->GetChild(i)->gameObject()->name() == name) next = at->GetChild(i);
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

}  // namespace

void StartWithChore(platform::Engine& engine, const std::string& id) {
  // The id is captured by value because the task runs after the caller has returned. While the
  // manager is not ready the task queues itself again, so the wait does not block the frame.
  engine.tasks().Enqueue([&engine, id] {
    Manager* manager = Manager::Existing();
    if (!manager && GameManager::Instance()) {
      // A scene started on its own (--scene 1 or 2) has no manager to load the chore scene with.
      platform::log::Warning("--chore " + id + ": no application manager in this run (start from scene 0)");
      return;
    }
    // Until the loading scene has asked for the house (after consent and the ad network), wait.
    if (!manager || !manager->IsLoading) return StartWithChore(engine, id);
    // The loading scene has asked for the house; the chore is asked for in its place.
    platform::tween::Kill(manager);
    manager->ShowLoading(id);
  });
}

ChoreAutoplay::ChoreAutoplay(Say say) : say_(std::move(say)) {}

// The key stays down until the next BeforeFrame lets it go. Only one key is remembered, so
// pressing a second while key_down_ is set would leave the first one held.
void ChoreAutoplay::PressKey(platform::Key key) {
  input_->HostKey(key, true);
  key_down_ = true;
  pressed_key_ = key;
}

// Clears the stick and the look but not a pressed key, which BeforeFrame releases. input_ is null
// until the first BeforeFrame.
void ChoreAutoplay::Stop() {
  if (input_) {
    input_->HostStick(Vec2(0));
    input_->HostLook(Vec2(0));
  }
}

void ChoreAutoplay::End(const std::string& why) {
  Stop();
  ending_ = why;
  say_("chore autoplay: " + why);
  phase_ = Phase::Finished;
}

void ChoreAutoplay::StandUp() {
  const PlayerHandle* player = body_ ? body_->gameObject()->GetComponent<PlayerHandle>() : nullptr;
  const double now = engine_->time().time;
  // One press, then time for him to rise: a second one would crouch him again.
  if (!player || player->bodyState != PlayerHandle::BodyState::Stoop || key_down_ || now < stand_again_at_) return;
  PressKey(platform::Key::C);
  stand_again_at_ = now + 1.0;
}

void ChoreAutoplay::BeforeFrame(platform::Engine& engine) {
  engine_ = &engine;
  input_ = &engine.System<platform::InputSystem>();
  // Comes before the Finished return, so a key pressed in the bot's last working frame is still
  // released.
  if (key_down_) {
    input_->HostKey(pressed_key_, false);
    key_down_ = false;
  }
  if (phase_ == Phase::Finished) return;
  // The floor keeps later divisions by the frame time finite on a frame of zero length.
  const float dt = std::max(1e-3f, engine.time().deltaTime);
  // Only the chore scene has the chore's system: elsewhere looking for it would search every object
  // of the house each frame.
  MiniGameSystem* system = engine.activeSceneIndex() == static_cast<int>(::sneakout::Scene::MiniGame) ? MiniGameSystem::Existing() : nullptr;
  // Tested before the missing-system case below, because on the way back the chore's system is
  // expected to vanish. The bot ends only once the house scene is active and its game state is
  // InGame.
  if (phase_ == Phase::Leaving) {
    const GameManager* gm = GameManager::Instance();
    if (!system && engine.activeSceneIndex() == 1 && gm && gm->_GameState == GameState::InGame)
      End("back in the house after " + chore_id_);
    return;
  }
  if (!system) {
    if (phase_ != Phase::WaitForChore) End("the chore scene ended before " + chore_id_ + " was done");
    return;
  }
  if (system->leaving()) {
    Stop();
    say_(std::string("chore autoplay: ") + (chore_ && chore_->finished() ? chore_id_ + " done" : chore_id_ + " ended") +
         ", on the way back");
    phase_ = Phase::Leaving;
    return;
  }
  body_ = system->_PlayerObject.Get();
  // Planning waits until the chore reports it has started, because the plans copy positions out of
  // the scene once and do not refresh them.
  if (phase_ == Phase::WaitForChore) {
    platform::Transform* root = system->chore();
    MiniGameChore* chore = root ? root->gameObject()->GetComponent<MiniGameChore>() : nullptr;
    if (!chore || !body_ || !chore->started()) return;
    chore_ = chore;
    chore_id_ = system->gameId();
    say_("chore autoplay: playing " + chore_id_ + ": " + chore->Instruction());
    Plan();
    phase_ = Phase::Work;
  }
  StandUp();
  // Two separate ifs: when Work runs out of steps it sets ToParent, and the walk to the parent
  // begins in the same frame.
  if (phase_ == Phase::Work) Work(dt);
  if (phase_ == Phase::ToParent) {
    MiniGameChore* chore = chore_.Get();
    const platform::Transform* parent = chore ? (chore->ForParent() == MiniGameChore::Parent::Mother
                                                     ? system->_MotherObject
                                                     : system->_FatherObject)
                                                    .Get()
                                              : nullptr;
    if (!parent) return End("no parent to go to");
    // Arriving does not change the phase. He stands there until the system reports that it is
    // leaving, which is handled above.
    if (WalkTowards(parent->position(), kChoreBotParentReach, dt)) Stop();
  }
}

// The chore's class picks the plan. A chore that matches none, or whose objects are not found,
// leaves steps_ empty, and Work then goes straight on to the parent.
void ChoreAutoplay::Plan() {
  steps_.clear();
  step_ = 0;
  MiniGameChore* chore = chore_.Get();
  if (dynamic_cast<MiniGame1*>(chore)) PlanStains();
  else if (dynamic_cast<MiniGame2*>(chore)) PlanTrash();
  else if (dynamic_cast<MiniGame3*>(chore)) PlanGate();
  else if (dynamic_cast<MiniGame4*>(chore)) PlanLaps();
  else if (dynamic_cast<MiniGame5*>(chore)) PlanShelf();
  step_started_ = engine_->time().time;
}

void ChoreAutoplay::PlanStains() {
  platform::Transform* root = chore_->transform();
  platform::Transform* stains = ChildPath(root, "Bathroom/Stains");
  if (!stains) return;
  const Vec3 start = body_->position();
  for (int i = 0; i < stains->childCount(); ++i) {
    platform::Handle<platform::Transform> stain(stains->GetChild(i));
    const Vec3 at = stain->position();
    steps_.push_back({Step::Kind::Walk, StandBefore(at, start, kChoreBotStandOff), 0.6f, nullptr});
    // The handle is captured instead of a pointer so the test can run after the stain is
    // destroyed, which counts as done.
    steps_.push_back({Step::Kind::Press, at, 0, [stain] { return !stain || stain->gameObject()->name() == "changeComplete"; }});
  }
}

void ChoreAutoplay::PlanTrash() {
  auto* chore = static_cast<MiniGame2*>(chore_.Get());
  const Vec3 start = body_->position();
  for (const auto& piece : chore->_objects) {
    if (!piece) continue;
    platform::Handle<platform::GameObject> p = piece;
    const Vec3 at = piece->transform()->position();
    steps_.push_back({Step::Kind::Walk, StandBefore(at, start, kChoreBotStandOff), 0.6f, nullptr});
    steps_.push_back({Step::Kind::Press, at, 0, [p] { return !p || !p->activeSelf(); }});
  }
}

// There are no Walk steps: each bar is aimed at and pressed from where he already stands. A bar
// without a renderer counts as done.
void ChoreAutoplay::PlanGate() {
  platform::Transform* bars = ChildPath(chore_->transform(), "Front Yard/Gate/Bars");
  if (!bars) return;
  for (int i = 0; i < bars->childCount(); ++i) {
    platform::Handle<platform::Transform> bar(bars->GetChild(i));
    steps_.push_back({Step::Kind::Press, bar->position(), 0, [bar] {
                        auto* r = bar ? bar->gameObject()->GetComponent<platform::MeshRenderer>() : nullptr;
                        return !r || (r->sharedMaterial() && r->sharedMaterial()->name.starts_with("material.ChangeComplete"));
                      }});
  }
}

void ChoreAutoplay::PlanLaps() {
  auto* chore = static_cast<MiniGame4*>(chore_.Get());
  const platform::Transform* garden = ChildPath(chore->transform(), "Garden");
  const Vec3 o = garden ? garden->position() : Vec3(0);
  // Round the house on the track, anticlockwise seen from above: west, north, east, south.
  lap_corners_ = {o + Vec3(-14, 0, -13), o + Vec3(-14, 0, 13), o + Vec3(14, 0, 13), o + Vec3(14, 0, -13)};
  lap_corner_ = 0;
  platform::Handle<MiniGame4> laps(chore);
  // One Lap step covers the whole run. Work cycles through the corners until the chore's own
  // counter reaches three, and the 15 second limit does not apply to it.
  steps_.push_back({Step::Kind::Lap, Vec3(0), 1.5f, [laps] { return !laps || laps->NumberCricle >= 3; }});
}

void ChoreAutoplay::PlanShelf() {
  auto* chore = static_cast<MiniGame5*>(chore_.Get());
  platform::Transform* shelf = ChildPath(chore->transform(), "Storeroom/Shelf");
  if (!shelf) return;
  // Three places on each of the two upper boards, well apart.
  std::vector<Vec3> slots;
  for (const char* board : {"Board 3", "Board 2"}) {
    const platform::Transform* b = ChildPath(shelf, board);
    if (!b) continue;
    const float top = b->position().y + b->lossyScale().y / 2;
    // The slot lies on the board's top face, half a unit in from its low-z edge: a board centred
    // at z 10 and 2 deep gives 10 - 1 + 0.5 = 9.5.
    for (float dx : {-4.5f, 0.0f, 4.5f}) slots.push_back({b->position().x + dx, top, b->position().z - b->lossyScale().z / 2 + 0.5f});
  }
  const Vec3 start = body_->position();
  platform::Handle<MiniGame5> packing(chore);
  size_t slot = 0;
  for (const auto& object : chore->_objects) {
    // With both boards found there are six slots. Objects beyond the number of slots get no steps.
    if (!object || slot >= slots.size()) continue;
    platform::Handle<platform::Transform> o = object;
    const Vec3 at = object->position();
    const Vec3 put = slots[slot++];
    steps_.push_back({Step::Kind::Walk, StandBefore(at, start, kChoreBotStandOff), 0.6f, nullptr});
    // The pick-up has taken when the chore's _target is this very object. The steps after it carry
    // it to a spot 6 units in front of the slot, let it settle and press again to put it down.
    steps_.push_back({Step::Kind::Press, at, 0, [packing, o] { return packing && packing->_target == o.Get(); }});
    steps_.push_back({Step::Kind::Walk, {put.x, 0, put.z - 6}, 0.6f, nullptr});
    steps_.push_back({Step::Kind::Wait, put, 0.3f, nullptr});
    steps_.push_back({Step::Kind::Press, put + Vec3(0, 0.15f, 0), 0, [o] { return !o || o->gameObject()->name() == "_complete"; }});
  }
}

void ChoreAutoplay::Work(float dt) {
  const double now = engine_->time().time;
  if (step_ >= steps_.size()) {
    say_("chore autoplay: " + chore_id_ + " worked through, to the parent");
    phase_ = Phase::ToParent;
    return;
  }
  Step& s = steps_[step_];
  // Resets all per-step state together; a leftover settle_until_ would make the next Press step
  // believe it had already pressed.
  auto next = [&] {
    ++step_;
    tries_ = 0;
    step_started_ = now;
    settle_until_ = 0;
  };
  // A step that takes too long is skipped, not fatal: the bot goes on with the rest of the plan.
  if (now - step_started_ > kChoreBotStepSeconds && s.kind != Step::Kind::Lap) {
    say_("chore autoplay: gave up a step of " + chore_id_);
    Stop();
    return next();
  }
  switch (s.kind) {
    case Step::Kind::Walk:
      if (WalkTowards(s.at, s.within, dt)) {
        Stop();
        next();
      }
      break;
    case Step::Kind::Wait:
      // The held object settles on the board the view rests on.
      if (!LookTowards(s.at, dt)) return;
      Stop();
      // For a Wait step, within is a time in seconds, not a distance. Zero means the clock has not
      // started; it starts when the aim first arrives.
      if (settle_until_ == 0) settle_until_ = now + s.within;
      if (now >= settle_until_) next();
      break;
    case Step::Kind::Lap:
      if (s.done()) {
        Stop();
        return next();
      }
      if (WalkTowards(lap_corners_[lap_corner_], s.within, dt)) lap_corner_ = (lap_corner_ + 1) % lap_corners_.size();
      break;
    case Step::Kind::Press:
      // Checked before any press, so something already done is not pressed again.
      if (s.done()) {
        Stop();
        return next();
      }
      if (settle_until_ > 0) {
        // Pressed: see whether it took before pressing again.
        if (now < settle_until_) return;
        settle_until_ = 0;
        // Counts a press only after its 0.25 seconds have passed without effect. The first three
        // failures fall through to aim and press again; the fourth moves on to the next step.
        if (++tries_ >= kChoreBotPressTries) {
          say_("chore autoplay: a press of " + chore_id_ + " did not take");
          return next();
        }
      }
      // key_down_ can be set here when StandUp pressed its key earlier in this frame; E then waits
      // for a later frame.
      if (!LookTowards(s.at, dt) || key_down_) return;
      Stop();
      PressKey(platform::Key::E);
      settle_until_ = now + 0.25;
      break;
  }
}

bool ChoreAutoplay::WalkTowards(Vec3 goal, float within, float dt) {
  const Vec3 here = body_->position();
  // Returns without touching the input, so the stick keeps its last push unless the caller stops
  // it or sets a new goal.
  if (ChoreFlatDistance(here, goal) < within) return true;
  const Vec3 to = goal - here;
  // The stick is relative to the body, so the world direction is turned into his frame. He
  // therefore heads for the goal even before he has finished turning towards it.
  const Vec3 local = body_->InverseTransformDirection(Vec3(to.x, 0, to.z));
  Vec2 push(local.x, local.z);
  push = glm::length(push) < 1e-3f ? Vec2(0) : glm::normalize(push);
  input_->HostStick(push);
  // He looks where he goes, level.
  const CameraLook* look = engine_->FindObjectOfType<CameraLook>();
  if (!look) return false;
  const float yaw_error = ChoreWrap180(glm::degrees(std::atan2(to.x, to.z)) - body_->eulerAngles().y);
  const float per_pixel = std::max(1e-3f, look->_Sensivity * dt);
  // Turns a third of the error per frame, at most 8 degrees: an error of 12 gives 4, one of 90
  // gives 8. Small turns are raised just above _MinSensivety so they are not below the look's
  // least step.
  float yaw = std::clamp(yaw_error / 3, -8.0f, 8.0f);
  if (std::fabs(yaw_error) < 2) yaw = 0;
  else if (std::fabs(yaw) <= look->_MinSensivety) yaw = std::copysign(look->_MinSensivety * 1.2f, yaw_error);
  input_->HostLook(Vec2(yaw / per_pixel, (look->xRotation / 3) / per_pixel));
  return false;
}

bool ChoreAutoplay::LookTowards(Vec3 point, float dt) {
  const platform::Camera* eye = platform::Camera::main();
  const CameraLook* look = engine_->FindObjectOfType<CameraLook>();
  if (!eye || !look) return false;
  const Vec3 to = point - eye->transform()->position();
  const float yaw_error = ChoreWrap180(glm::degrees(std::atan2(to.x, to.z)) - body_->eulerAngles().y);
  // Positive pitch is downwards: a point one unit below the eye and one unit ahead gives 45
  // degrees.
  const float pitch_error = glm::degrees(std::atan2(-to.y, glm::length(Vec2(to.x, to.z)))) - look->xRotation;
  // The angle between the camera's real forward and the point. It holds back success while the
  // camera does not yet match the body's yaw and xRotation.
  const float off =
      glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(to), eye->transform()->forward()), -1.0f, 1.0f)));
  // Equal to the smallest turn made below, so the aim can come to rest. With _MinSensivety 0.5 the
  // tolerance is 0.6: an error of 0.8 halves to 0.4, is raised to 0.6, and leaves 0.2.
  const float yaw_tolerance = look->_MinSensivety * 1.2f;
  if (std::fabs(yaw_error) < yaw_tolerance && std::fabs(pitch_error) < 0.5f && off < 1.2f) {
    input_->HostLook(Vec2(0));
    return true;
  }
  const float per_pixel = std::max(1e-3f, look->_Sensivity * dt);
  float yaw = yaw_error / 2;
  if (std::fabs(yaw_error) < yaw_tolerance) yaw = 0;
  else if (std::fabs(yaw) <= look->_MinSensivety) yaw = std::copysign(look->_MinSensivety * 1.2f, yaw_error);
  // The look's y axis runs opposite to xRotation, hence the minus sign on the pitch.
  input_->HostLook(Vec2(yaw / per_pixel, -(pitch_error / 2) / per_pixel));
  return false;
}

}  // namespace sneakout
