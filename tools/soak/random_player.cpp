/*
 * Plays the game at random through the host side of its input system, with touches, keys, a
 * gamepad stick and a mouse, so a long run meets odd mixes of input. NewSession picks the screen
 * size that points are drawn from and clamped to, and BeforeFrame then runs once per frame. It
 * either lets the random gestures overlap or hands the whole frame to an errand, which walks to a
 * part, turns the view onto it and acts. Both share the finger, key and tap state, so an errand
 * first ends what is held and gives the fingers back when done. Each gesture is logged with its
 * frame number for RecentActions.
 */
#include "random_player.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/listen_message.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/player_handle.h"
#include "player/raycast_system.h"

namespace soak {

using platform::Key;
using platform::TouchPhase;
using platform::Vec2;

namespace {

// The ids must differ, because the stick, look and tap gestures can be down at the same time.
// Errands reuse the same ids.
constexpr int kStickFinger = 0;
constexpr int kLookFinger = 1;
constexpr int kTapFinger = 2;
constexpr size_t kRecentActions = 40;
// The look pad turns the view a sixth of a degree per pixel; a thumb moves at most this far in a frame.
constexpr float kLookPixelsPerDegree = 6;
constexpr float kMaxLookStep = 40;
// Clickable parts are within reach from 12 away; an errand walks until it is closer than this.
constexpr float kErrandReach = 7;

// Distance over the ground, leaving out height: a part on a high shelf counts as near once the
// player stands below it.
float FlatDistance(platform::Vec3 a, platform::Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Brings an angle into -180 up to but not including 180. fmod keeps the sign of its input, hence
// the two cases: 190 gives 370, then 10, then -170, while -190 gives -10, then 170.
float Wrap180(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  return degrees < 0 ? degrees + 180.0f : degrees - 180.0f;
}

// Landscape screens of phones, tablets and desktop windows.
constexpr std::pair<int, int> kScreens[] = {{1280, 720}, {1920, 1080}, {2400, 1080},
                                            {1024, 768}, {2732, 2048}, {800, 480}};

// E does what most players press most: the interaction.
constexpr Key kActionKeys[] = {Key::E, Key::E, Key::E, Key::C, Key::C, Key::Escape, Key::M, Key::H, Key::Space};
// The order is tied to wasd_: Axes reads index 0 as up, 1 as left, 2 as down and 3 as right.
constexpr Key kWasd[] = {Key::W, Key::A, Key::S, Key::D};

}  // namespace

// All gestures draw from this one generator, so adding or removing a single draw changes the
// choices that come after it for the same seed.
RandomPlayer::RandomPlayer(uint64_t seed, const int64_t& clock) : random_(seed), clock_(clock) {}

// Drops the player's record of held input without sending any lifts, unlike ReleaseAll. The counts
// and the recent actions carry over from the session before.
void RandomPlayer::NewSession(platform::Engine& engine) {
  Forget();
  const auto [w, h] = kScreens[random_.Range(0, static_cast<int>(std::size(kScreens)))];
  width_ = w;
  height_ = h;
  engine.System<platform::InputSystem>().HostScreenSize(width_, height_);
  Note("new session on a " + std::to_string(width_) + "x" + std::to_string(height_) + " screen");
}

// The input system and the player's own record must be cleared together. Otherwise the next frame
// would move or lift a finger that the input system has already let go.
void RandomPlayer::ReleaseAll(platform::Engine& engine) {
  engine.System<platform::InputSystem>().HostReleaseAll();
  Forget();
}

// A tap_lift_in_ of -1 means no tap is down, since 0 already means "lift on the next frame".
// key_lift_in_ needs no reset, because it is read only while held_key_ is set.
void RandomPlayer::Forget() {
  errand_ = {};
  stick_finger_ = {};
  look_finger_ = {};
  tap_lift_in_ = -1;
  held_key_ = Key::None;
  wasd_ = {};
  wasd_frames_left_ = 0;
  pad_ = {0, 0};
  pad_frames_left_ = 0;
  stick_sent_ = {0, 0};
  mouse_look_frames_left_ = 0;
  mouse_down_ = false;
  mouse_frames_left_ = 0;
}

// The chances are per frame, so 1 in 30000 means about once in 30000 frames. HostBeginFrame comes
// before any event of the frame, and a loss of focus ends the frame with everything released.
void RandomPlayer::BeforeFrame(platform::Engine& engine) {
  platform::InputSystem& input = engine.System<platform::InputSystem>();
  input.HostBeginFrame();
  if (Chance(1.0f / 30000)) {
    ++counts_.focus_losses;
    Note("focus lost");
    ReleaseAll(engine);
    return;
  }
  // The draw may pick the size already in use. A finger that is down keeps its old position until
  // its next move is clamped to the new screen.
  if (Chance(1.0f / 40000)) {
    const auto [w, h] = kScreens[random_.Range(0, static_cast<int>(std::size(kScreens)))];
    width_ = w;
    height_ = h;
    input.HostScreenSize(width_, height_);
    ++counts_.resizes;
    Note("window resized to " + std::to_string(w) + "x" + std::to_string(h));
  }
  // During an errand none of the random gestures run, so their countdowns stand still too.
  if (errand_.step != Errand::Step::None) {
    RunErrand(engine, input);
    return;
  }
  // StartErrand may find nothing to go for; the step then stays None and the random gestures get
  // this frame as usual. A new errand takes its first step on the next frame.
  if (Chance(1.0f / 600)) {
    StartErrand(engine, input);
    if (errand_.step != Errand::Step::None) return;
  }
  Stick(engine, input);
  Look(input);
  Taps(engine, input);
  Keys(input);
  Axes(input);
  Mouse(input);
}

// One drag of the left thumb: it lands, chases a goal that changes now and then, and lifts when
// frames_left runs out. At most one touch event is sent per frame.
void RandomPlayer::Stick(platform::Engine& engine, platform::InputSystem& input) {
  Finger& f = stick_finger_;
  Vec2 centre;
  float reach = 0;
  if (!f.down) {
    if (!Chance(1.0f / 90)) return;
    FindStick(engine, centre, reach);
    // Mostly on the stick; now and then a thumb misses it and lands beside it.
    const bool on_stick = random_.Value() < 0.85f;
    f.at = ClampToScreen(
        on_stick ? centre + RandomOffset(20)
                 : Vec2(random_.Range(0.0f, width_ * 0.35f), random_.Range(0.0f, height_ - 1.0f)));
    // Goals spread evenly over a disc 1.5 times the stick's reach. Before clamping, about 44
    // percent (1 / 2.25) fall within reach and the others drag the thumb past the rim.
    f.goal = ClampToScreen(centre + RandomOffset(reach * 1.5f));
    f.frames_left = Frames(20, 900);
    f.retarget_in = Frames(15, 90);
    f.down = true;
    input.HostTouch(kStickFinger, f.at, TouchPhase::Began);
    ++counts_.stick_drags;
    Note(std::string("stick drag") + (on_stick ? "" : " beside the stick") + " for " +
         std::to_string(f.frames_left) + " frames");
    return;
  }
  if (--f.frames_left <= 0) {
    Lift(input, kStickFinger, f);
    return;
  }
  if (--f.retarget_in <= 0) {
    // The stick is looked up again because the window can be resized in the middle of a drag.
    FindStick(engine, centre, reach);
    f.goal = ClampToScreen(centre + RandomOffset(reach * 1.5f));
    f.retarget_in = Frames(15, 90);
  }
  const Vec2 to = f.goal - f.at;
  // The thumb covers at most 35 pixels a frame, so a goal 100 pixels away takes three frames: 35,
  // 35 and 30. Stopping below half a pixel also keeps normalize from dividing by a zero length.
  const float step = std::min(glm::length(to), 35.0f);
  if (step < 0.5f) return;
  f.at = ClampToScreen(f.at + glm::normalize(to) * step);
  input.HostTouch(kStickFinger, f.at, TouchPhase::Moved);
}

// Starts in the right 65 percent of the screen and then drifts at a set velocity in pixels per
// frame, instead of chasing a goal as the stick's thumb does.
void RandomPlayer::Look(platform::InputSystem& input) {
  Finger& f = look_finger_;
  if (!f.down) {
    if (!Chance(1.0f / 60)) return;
    f.at = Vec2(random_.Range(width_ * 0.35f, width_ - 1.0f), random_.Range(0.0f, height_ - 1.0f));
    f.velocity = Vec2(random_.Range(-30.0f, 30.0f), random_.Range(-20.0f, 20.0f));
    f.frames_left = Frames(10, 400);
    f.retarget_in = Frames(10, 60);
    f.down = true;
    input.HostTouch(kLookFinger, f.at, TouchPhase::Began);
    ++counts_.look_drags;
    Note("look drag for " + std::to_string(f.frames_left) + " frames");
    return;
  }
  if (--f.frames_left <= 0) {
    Lift(input, kLookFinger, f);
    return;
  }
  if (--f.retarget_in <= 0) {
    // A thumb rests on the pad now and then, and wanders off it onto the rest of the screen.
    f.velocity = random_.Value() < 0.2f ? Vec2(0, 0)
                                        : Vec2(random_.Range(-40.0f, 40.0f), random_.Range(-25.0f, 25.0f));
    f.retarget_in = Frames(10, 60);
  }
  // Clamping each axis by itself lets the thumb slide along an edge. A thumb that is resting or
  // stuck in a corner sends no move.
  const Vec2 next = ClampToScreen(f.at + f.velocity);
  if (next == f.at) return;
  f.at = next;
  input.HostTouch(kLookFinger, f.at, TouchPhase::Moved);
}

// One tap at a time: while one is down, this only counts towards its lift and starts no other.
void RandomPlayer::Taps(platform::Engine& engine, platform::InputSystem& input) {
  if (tap_lift_in_ >= 0) {
    if (tap_lift_in_-- == 0) input.HostTouch(kTapFinger, tap_at_, TouchPhase::Ended);
    return;
  }
  if (!Chance(1.0f / 100)) return;
  // One draw splits the taps: half at the screen's centre, four in ten anywhere, one in ten on the
  // stick, where they can meet a stick drag.
  const float where = random_.Value();
  std::string what;
  if (where < 0.5f) {
    tap_at_ = Screen() * 0.5f;
    ++counts_.centre_taps;
    what = "tap at the centre";
  } else if (where < 0.9f) {
    tap_at_ = RandomPoint();
    what = "tap";
  } else {
    Vec2 centre;
    float reach = 0;
    FindStick(engine, centre, reach);
    tap_at_ = ClampToScreen(centre + RandomOffset(reach));
    what = "tap on the stick";
  }
  ++counts_.taps;
  // Some taps land and lift between two frames; the input holds the lift over to the next.
  const int hold = random_.Value() < 0.3f ? 0 : Frames(1, 8);
  // A hold of N frames lifts N frames later. With a hold of 1, tap_lift_in_ becomes 0 and the next
  // call lifts; with 0, both events go out in this same frame.
  input.HostTouch(kTapFinger, tap_at_, TouchPhase::Began);
  if (hold == 0)
    input.HostTouch(kTapFinger, tap_at_, TouchPhase::Ended);
  else
    tap_lift_in_ = hold - 1;
  Note(what + " at " + std::to_string(static_cast<int>(tap_at_.x)) + "," +
       std::to_string(static_cast<int>(tap_at_.y)) + " held " + std::to_string(hold) + " frames");
}

// Holds one action key at a time. An errand's E press is also lifted here, since the errand ends
// right after pressing it.
void RandomPlayer::Keys(platform::InputSystem& input) {
  if (held_key_ != Key::None) {
    if (--key_lift_in_ <= 0) {
      input.HostKey(held_key_, false);
      held_key_ = Key::None;
    } else if (Chance(1.0f / 8)) {
      input.HostKey(held_key_, true);  // the keyboard's auto-repeat
    }
    return;
  }
  if (!Chance(1.0f / 150)) return;
  held_key_ = kActionKeys[random_.Range(0, static_cast<int>(std::size(kActionKeys)))];
  key_lift_in_ = Frames(1, 20);
  input.HostKey(held_key_, true);
  ++counts_.action_keys;
  Note("key " + std::string(platform::KeyName(held_key_)) + " for " + std::to_string(key_lift_in_) +
       " frames");
}

// WASD and a gamepad's left stick both steer through the movement axis, added up as the window host
// does; the look axis is the mouse-look and the right stick.
void RandomPlayer::Axes(platform::InputSystem& input) {
  // The else-if keeps a new hold from starting in the frame that ends the old one. Each key joins
  // with a chance of 0.4, so about 13 percent of holds (0.6 to the fourth) press nothing yet still
  // run their time.
  if (wasd_frames_left_ > 0 && --wasd_frames_left_ == 0) {
    for (size_t i = 0; i < wasd_.size(); ++i)
      if (wasd_[i]) input.HostKey(kWasd[i], false);
    wasd_ = {};
  } else if (wasd_frames_left_ == 0 && Chance(1.0f / 400)) {
    std::string keys;
    for (size_t i = 0; i < wasd_.size(); ++i) {
      wasd_[i] = random_.Value() < 0.4f;
      if (!wasd_[i]) continue;
      input.HostKey(kWasd[i], true);
      keys += platform::KeyName(kWasd[i]);
    }
    wasd_frames_left_ = Frames(30, 400);
    ++counts_.wasd_holds;
    Note("keys " + (keys.empty() ? std::string("(none)") : keys) + " for " +
         std::to_string(wasd_frames_left_) + " frames");
  }
  if (pad_frames_left_ > 0 && --pad_frames_left_ == 0) {
    pad_ = {0, 0};
  } else if (pad_frames_left_ == 0 && Chance(1.0f / 600)) {
    pad_ = RandomOffset(1.0f);
    pad_frames_left_ = Frames(30, 600);
    ++counts_.pad_pushes;
    Note("gamepad stick for " + std::to_string(pad_frames_left_) + " frames");
  }
  // Opposite keys cancel out, and the sum is cut to length 1: W with D gives (1, 1), sent as about
  // (0.71, 0.71). A lighter push of the gamepad keeps its own length.
  Vec2 move = pad_;
  if (wasd_[0]) move.y += 1;
  if (wasd_[1]) move.x -= 1;
  if (wasd_[2]) move.y -= 1;
  if (wasd_[3]) move.x += 1;
  if (glm::length(move) > 1) move = glm::normalize(move);
  // Only changes are sent, so stick_sent_ must match what the input system holds. Code that stops
  // the movement elsewhere has to reset both.
  if (move != stick_sent_) {
    input.HostStick(move);
    stick_sent_ = move;
  }

  // Unlike the movement axis, the look is sent again on each frame it lasts, starting with the
  // frame after it is chosen.
  if (mouse_look_frames_left_ > 0) {
    --mouse_look_frames_left_;
    if (Chance(1.0f / 15)) mouse_look_ = Vec2(random_.Range(-20.0f, 20.0f), random_.Range(-12.0f, 12.0f));
    input.HostLook(mouse_look_);
  } else if (Chance(1.0f / 400)) {
    mouse_look_ = Vec2(random_.Range(-20.0f, 20.0f), random_.Range(-12.0f, 12.0f));
    mouse_look_frames_left_ = Frames(10, 200);
    ++counts_.mouse_looks;
    Note("mouse look for " + std::to_string(mouse_look_frames_left_) + " frames");
  }
}

// A press that may wander up to 25 pixels at a time before it is let go, so longer clicks turn
// into small drags. The release goes out at the last position sent.
void RandomPlayer::Mouse(platform::InputSystem& input) {
  if (mouse_down_) {
    if (--mouse_frames_left_ <= 0) {
      input.HostPointer(mouse_at_, false);
      mouse_down_ = false;
      return;
    }
    if (Chance(1.0f / 3)) {
      mouse_at_ = ClampToScreen(mouse_at_ + RandomOffset(25));
      input.HostPointer(mouse_at_, true);
    }
    return;
  }
  if (!Chance(1.0f / 500)) return;
  mouse_at_ = random_.Value() < 0.4f ? Screen() * 0.5f : RandomPoint();
  mouse_frames_left_ = Frames(1, 40);
  mouse_down_ = true;
  input.HostPointer(mouse_at_, true);
  ++counts_.clicks;
  Note("mouse click at " + std::to_string(static_cast<int>(mouse_at_.x)) + "," +
       std::to_string(static_cast<int>(mouse_at_.y)) + " held " + std::to_string(mouse_frames_left_) +
       " frames");
}

// Picks a part near the player, ends the random input under way and sets the first step. Without a
// player, a main camera or a part in range, it returns before touching anything held.
void RandomPlayer::StartErrand(platform::Engine& engine, platform::InputSystem& input) {
  const auto* tom = engine.FindObjectOfType<sneakout::PlayerHandle>();
  if (!tom || !platform::Camera::main()) return;
  const platform::Vec3 at = tom->transform()->position();
  const platform::Vec3 eye = platform::Camera::main()->transform()->position();
  // In sight: the ray the interaction casts, through the layers it passes through, meets the part first.
  const sneakout::RaycastSystem* rays = sneakout::RaycastSystem::Existing();
  // Without a raycast system the mask is never used: the test below needs rays, so in_sight stays
  // empty and the choice falls to near.
  const uint32_t mask = rays ? ~static_cast<uint32_t>(rays->OutlineLayer) : 0;
  // Mostly something in sight, as a player goes for what he sees; now and then anything on his floor,
  // behind a wall or not.
  std::vector<platform::GameObject*> near, in_sight;
  for (sneakout::ListenMessage* part : engine.FindObjectsOfType<sneakout::ListenMessage>()) {
    const platform::Vec3 p = part->transform()->position();
    // Candidates lie within 25 on the ground and 3.5 in height, which keeps out parts on other
    // floors.
    if (FlatDistance(p, at) >= 25 || std::fabs(p.y - at.y) >= 3.5f) continue;
    near.push_back(part->gameObject());
    // The minimum distance avoids dividing by zero. The ray runs half a unit past the part's
    // origin, so a collider lying slightly behind that point can still be hit.
    const platform::Vec3 to = p - eye;
    const float distance = glm::length(to);
    platform::RaycastHit hit;
    if (rays && distance > 1e-3f && distance < 12 &&
        platform::physics::Raycast(eye, to / distance, hit, distance + 0.5f, mask) && hit.collider &&
        hit.collider->gameObject() == part->gameObject())
      in_sight.push_back(part->gameObject());
  }
  // in_sight is a subset of near, so pool is empty only when near is. With parts in sight, four
  // errands in five choose among them.
  const auto& pool = !in_sight.empty() && random_.Value() < 0.8f ? in_sight : near;
  if (pool.empty()) return;
  platform::GameObject* target = pool[static_cast<size_t>(random_.Range(0, static_cast<int>(pool.size())))];
  // Whatever was under way ends first: the thumbs lift, the keys come up.
  if (stick_finger_.down) Lift(input, kStickFinger, stick_finger_);
  // RunErrand takes the place of the calls that count these holds down, so anything left held here
  // would stay down for the whole errand. Each lift is sent only if its press was, and the record
  // is cleared with it.
  if (look_finger_.down) Lift(input, kLookFinger, look_finger_);
  if (tap_lift_in_ >= 0) input.HostTouch(kTapFinger, tap_at_, TouchPhase::Ended);
  tap_lift_in_ = -1;
  if (held_key_ != Key::None) input.HostKey(held_key_, false);
  held_key_ = Key::None;
  for (size_t i = 0; i < wasd_.size(); ++i)
    if (wasd_[i]) input.HostKey(kWasd[i], false);
  wasd_ = {};
  wasd_frames_left_ = 0;
  pad_ = {0, 0};
  pad_frames_left_ = 0;
  if (stick_sent_ != Vec2(0, 0)) input.HostStick({0, 0});
  stick_sent_ = {0, 0};
  mouse_look_frames_left_ = 0;
  if (mouse_down_) input.HostPointer(mouse_at_, false);
  mouse_down_ = false;

  // A part 9 away starts with Walk and up to 600 frames; one 5 away goes straight to Look with
  // 240.
  const float distance = FlatDistance(target->transform()->position(), at);
  errand_ = {};
  errand_.target = target;
  errand_.name = target->name();
  errand_.step = distance > kErrandReach ? Errand::Step::Walk : Errand::Step::Look;
  errand_.frames_left = errand_.step == Errand::Step::Walk ? 600 : 240;
  ++counts_.errands;
  Note("errand: " + errand_.name + ", " + std::to_string(static_cast<int>(distance)) + " m away");
}

void RandomPlayer::RunErrand(platform::Engine& engine, platform::InputSystem& input) {
  // The target is fetched anew each frame, since the game may destroy or switch it off while the
  // player is on his way. The errand then ends quietly, with both thumbs lifted.
  platform::GameObject* target = errand_.target.Get();
  const auto* tom = engine.FindObjectOfType<sneakout::PlayerHandle>();
  platform::Camera* eye = platform::Camera::main();
  if (!target || !target->activeInHierarchy() || !tom || !eye) {
    EndErrand(input);
    return;
  }
  const platform::Vec3 goal = target->transform()->position();
  const platform::Transform& body = *tom->transform();
  switch (errand_.step) {
    case Errand::Step::None:
      return;
    // Running out of time leads to Look as well, so a player stuck behind a wall still turns to
    // the part and tries to act on it.
    case Errand::Step::Walk: {
      // The thumb lands in the middle of the stick and pushes from there towards the goal.
      if (FlatDistance(body.position(), goal) < kErrandReach || --errand_.frames_left <= 0) {
        if (stick_finger_.down) Lift(input, kStickFinger, stick_finger_);
        errand_.step = Errand::Step::Look;
        errand_.frames_left = 240;
        return;
      }
      Vec2 centre;
      float reach = 0;
      FindStick(engine, centre, reach);
      if (!stick_finger_.down) {
        stick_finger_.down = true;
        stick_finger_.at = centre;
        input.HostTouch(kStickFinger, centre, TouchPhase::Began);
        return;
      }
      // The direction is taken in the body's own frame, where z is ahead and x is to the right, to
      // match the stick's up and right. A goal straight to the right gives (1, 0), which with a
      // reach of 100 puts the thumb 90 pixels right of the centre.
      const platform::Vec3 local = body.InverseTransformDirection(goal - body.position());
      Vec2 push(local.x, local.z);
      push = glm::length(push) < 1e-3f ? Vec2(0) : glm::normalize(push);
      stick_finger_.at = ClampToScreen(centre + push * reach * 0.9f);
      input.HostTouch(kStickFinger, stick_finger_.at, TouchPhase::Moved);
      return;
    }
    case Errand::Step::Look: {
      if (--errand_.frames_left <= 0) {
        Note("errand given up: the view never settled on " + errand_.name);
        EndErrand(input);
        return;
      }
      const platform::Vec3 to = goal - eye->transform()->position();
      const platform::Vec3 ahead = eye->transform()->forward();
      // Both headings are measured from the z axis towards x. Their difference can be most of a
      // turn too large: 170 minus -170 is 340, which Wrap180 turns into -20, the short way round.
      const float yaw_error = Wrap180(glm::degrees(std::atan2(to.x, to.z) - std::atan2(ahead.x, ahead.z)));
      // Positive when the part is above the line of sight. The clamp guards asin against a forward
      // vector that rounding has made slightly longer than 1.
      const float pitch_error = glm::degrees(std::atan2(to.y, glm::length(Vec2(to.x, to.z))) -
                                             std::asin(std::clamp(ahead.y, -1.0f, 1.0f)));
      if (std::fabs(yaw_error) < 1.5f && std::fabs(pitch_error) < 1.5f) {
        if (look_finger_.down) Lift(input, kLookFinger, look_finger_);
        // The look thumb is already up by now, so no further turn disturbs the aim while Act
        // waits.
        errand_.step = Errand::Step::Act;
        errand_.frames_left = 6;  // the view answers a thumb a frame late: let it come to rest
        return;
      }
      // The grip leaves room to drag both ways: on a 1280x720 screen it is (896, 360), with the
      // thumb kept between 512 and 1270 across.
      const Vec2 grip(width_ * 0.7f, height_ * 0.5f);
      if (!look_finger_.down) {
        look_finger_.down = true;
        look_finger_.at = grip;
        input.HostTouch(kLookFinger, grip, TouchPhase::Began);
        return;
      }
      // Half the way each frame, or the late answer overshoots; small turns are at least half a degree,
      // below which the pad takes a thumb's move for jitter.
      Vec2 step(yaw_error, pitch_error);
      // An error of 10 degrees asks for 30 pixels, which turn the view by 5. An error of 30 asks
      // for 90 and is cut to 40 pixels, under 7 degrees a frame.
      step *= kLookPixelsPerDegree / 2;
      for (int axis = 0; axis < 2; ++axis)
        if (std::fabs(step[axis]) < 4 && std::fabs(axis == 0 ? yaw_error : pitch_error) >= 1.5f)
          step[axis] = std::copysign(4.0f, step[axis]);
      if (glm::length(step) > kMaxLookStep) step = glm::normalize(step) * kMaxLookStep;
      const Vec2 next = look_finger_.at + step;
      if (next.x < width_ * 0.4f || next.x > width_ - 10.0f || next.y < 10 || next.y > height_ - 10.0f) {
        Lift(input, kLookFinger, look_finger_);  // the pad's edge: lift, and land again at the grip
        return;
      }
      look_finger_.at = next;
      input.HostTouch(kLookFinger, next, TouchPhase::Moved);
      return;
    }
    case Errand::Step::Act: {
      // From 6, the count lets five frames pass and acts on the sixth.
      if (--errand_.frames_left > 0) return;
      ++counts_.errands_on_target;
      const platform::Vec3 on_screen = eye->WorldToScreenPoint(goal);
      // A part behind the camera has no usable screen point, so it gets the key instead of a tap.
      if (random_.Value() < 0.5f || on_screen.z <= 0) {
        held_key_ = Key::E;
        key_lift_in_ = 2;
        input.HostKey(Key::E, true);
        Note("errand: E on " + errand_.name);
      } else {
        tap_at_ = ClampToScreen(Vec2(on_screen));
        tap_lift_in_ = 1;
        input.HostTouch(kTapFinger, tap_at_, TouchPhase::Began);
        Note("errand: tap on " + errand_.name);
      }
      // Ending the errand leaves held_key_ and tap_lift_in_ set on purpose: Keys or Taps, running
      // again from the next frame, makes the lift. A new errand starting before then lifts them
      // itself.
      EndErrand(input);
      return;
    }
  }
}

void RandomPlayer::EndErrand(platform::InputSystem& input) {
  if (stick_finger_.down) Lift(input, kStickFinger, stick_finger_);
  if (look_finger_.down) Lift(input, kLookFinger, look_finger_);
  errand_ = {};
}

// About one lift in twelve is sent as a cancel, the way a system gesture can take a touch away.
// Only down is cleared; the next landing sets the other fields it needs.
void RandomPlayer::Lift(platform::InputSystem& input, int id, Finger& finger) {
  const bool cancelled = random_.Value() < 0.08f;
  input.HostTouch(id, finger.at, cancelled ? TouchPhase::Canceled : TouchPhase::Ended);
  if (cancelled) ++counts_.cancelled_touches;
  finger.down = false;
}

// Reads the stick's place from the HUD when the ring exists, else estimates it from the screen's
// height: at 720, a centre of about (173, 173) and a reach of about 101.
void RandomPlayer::FindStick(platform::Engine& engine, Vec2& centre, float& reach) const {
  if (const platform::GameObject* ring = engine.FindByPath("HUD/Joystick/Background/Ring")) {
    if (const auto* rect = ring->GetComponent<platform::RectTransform>()) {
      const platform::Rect on_screen = rect->ScreenRect();
      centre = on_screen.center();
      reach = on_screen.width * 0.5f;
      return;
    }
  }
  centre = Vec2(height_ * 0.24f, height_ * 0.24f);
  reach = height_ * 0.14f;
}

// The last valid pixel is one less than the size, so both dimensions must be at least 1 for
// clamp's bounds to be in order.
Vec2 RandomPlayer::ClampToScreen(Vec2 p) const {
  return {std::clamp(p.x, 0.0f, width_ - 1.0f), std::clamp(p.y, 0.0f, height_ - 1.0f)};
}

Vec2 RandomPlayer::RandomPoint() {
  return {random_.Range(0.0f, width_ - 1.0f), random_.Range(0.0f, height_ - 1.0f)};
}

// The square root spreads points evenly over the disc; without it they would crowd the middle. For
// a radius of 20, a draw of 0.25 gives a length of 10, so a quarter of the points lie within half
// the radius.
Vec2 RandomPlayer::RandomOffset(float radius) {
  const float angle = random_.Range(0.0f, 6.2831853f);
  const float length = radius * std::sqrt(random_.Value());
  return {std::cos(angle) * length, std::sin(angle) * length};
}

// One line is added per call, so dropping one is enough to keep the list at its limit.
void RandomPlayer::Note(std::string what) {
  recent_.push_back("frame " + std::to_string(clock_) + ": " + std::move(what));
  if (recent_.size() > kRecentActions) recent_.pop_front();
}

// Lists the kept actions from oldest to newest, so the last line is the one closest to whatever
// went wrong.
std::string RandomPlayer::RecentActions() const {
  std::string out;
  for (const std::string& line : recent_) out += "  " + line + "\n";
  return out;
}

}  // namespace soak
