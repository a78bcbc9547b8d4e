#pragma once
// The test player of `--autoplay`: it plays the house's missions from a fresh save, through the input
// a player has (the movement stick, the look axis and the interaction key at the crosshair), and says
// each mission as it finishes it and where it stopped.
//
// Each frame, before the frame runs, it looks at the house as it is and gives the input for that frame.
// For the current mission it finds the object to act on the way the mission panel's way button does,
// walks the waypoint graph's route there, opening the doors on the way by pressing them, turns until the
// object sits under the crosshair and presses. When the press finds something else in the way (a
// drawer front, a cabinet door) that opened, it presses again. It is a test player, not a fair one: it
// reads the house's state to decide, and waits for a parent to go by rather than sneak.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/autoplay_closeup.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace platform {
class Engine;
class InputSystem;
}  // namespace platform

namespace sneakout {

class CameraLook;
class CandleSortObject;
class ComputerPopup;
class DynamicItemCore;
class NPCDog;
class NPCHandle;
class PendulumObject;
class PhoneObject;
class PointNode;
class PuzzleCabinetHandle;
class StoryManager;
class WoodenBoxObject;

class Autoplay {
 public:
  using Say = std::function<void(const std::string&)>;
  explicit Autoplay(Say say);

  // The input of the coming frame.
  void BeforeFrame(platform::Engine& engine);

  bool finished() const { return phase_ == Phase::Finished; }
  // "escaped", or what it was doing when it gave up or the run ended; empty while it plays.
  const std::string& ending() const { return ending_; }
  // The line of the mission it works on (or stopped at); empty once every mission is done.
  const std::string& mission() const { return mission_line_; }
  int missionsDone() const { return missions_done_; }
  // Closes the account when the run ends before the bot does: the mission it was on.
  void RunEnded();

 private:
  enum class Phase {
    WaitForPlay,
    Choose,
    WayAsked,
    WayWalk,
    Walk,
    OpenDoor,
    Approach,
    Aim,
    Press,
    Check,
    Finished
  };

  struct Target {
    platform::Handle<platform::GameObject> object;  // what the mission acts on
    platform::Handle<platform::Collider> aim;       // where the press goes
    std::string name;
  };

  void ReportProgress();
  void Choose();
  void WayWalk();
  void Walk(float dt);
  bool Climb();
  bool ClimbDown(size_t first, size_t last);
  size_t PastTheLadder(size_t from, platform::Vec3 foot) const;
  void OpenDoor(float dt);
  void Approach(float dt);
  void Aim(float dt);
  void Press();
  void Check(float dt);

  bool Plan(platform::Vec3 goal, const std::string& end_name);
  bool PlanHidden();
  bool PlanShy();
  // Whether someone could see or hear him at waypoint `p`, as things stand; `known` keeps the answers.
  bool Seen(const PointNode* p, std::unordered_map<const PointNode*, bool>& known) const;
  bool FatherSeated() const;
  // Walks route_ from its first point ahead of him, in `walk` (his own or the way button's).
  void StartRoute(Phase walk);
  std::vector<platform::Vec3> HiddenRoute(PointNode* start, PointNode* served,
                                          const platform::Collider& part) const;
  // Where he stands to press the target (or what holds it shut), on the floor at `floor`.
  bool ChooseStand(float floor, std::optional<platform::Vec3> from);
  // `from`: where he walks there from in a straight line, at his body's origin.
  // None: wherever a waypoint leads to, the way planned after.
  std::optional<platform::Vec3> StandPoint(const platform::Collider& part, float floor,
                                           std::optional<platform::Vec3> from) const;
  // True once the crosshair rests on `point`; turns the view a step towards it otherwise.
  bool LookTowards(platform::Vec3 point, float dt, bool fine = false);
  void TurnTowardsWay(platform::Vec3 towards, float dt);
  // A look turn of `degrees` (yaw, pitch down) this frame. The view takes a turn a frame after it is
  // given: LookPending is the one given last frame, still to show.
  void Look(platform::Vec2 degrees, float per_pixel);
  platform::Vec2 LookPending() const;
  void Steer(platform::Vec3 towards);
  void BackTowards(platform::Vec3 point, float dt);
  void Stop();
  // The mission on hand cannot be finished: on to another of its group.
  void GiveUp(const std::string& why);
  // The run is over for the bot.
  void End(const std::string& why);
  bool StuckFor(double seconds);
  // The mission on hand is still to do, in the current group.
  bool MissionOpen() const;
  // The line of the current group's first mission still to do: the one the way button shows the way to.
  std::string FirstOpenMission() const;
  void Caught(const std::string& by);
  platform::GameObject* ClosedDoorAhead() const;
  bool OpenDoorAhead(Phase then);
  void PressKey(platform::Key key);
  bool TypePassword(const ComputerPopup& computer);
  // True when one of the people could see or hear him at `at` (his body's origin there), crouching
  // along (`moving`) or standing still; `watcher_` names who.
  bool Watched(platform::Vec3 at, bool moving) const;
  // Holds or backs off while someone could see the way ahead; true while he does.
  bool KeepOutOfSight(float dt);
  void Crouch();
  NPCDog* AwakeDog() const;
  bool StartTheBark();
  bool CallThePizza();
  bool WaitForThePizza();
  void LetTheDogBark(float dt);
  bool WalkTo(platform::Vec3 goal, float dt);
  // In a close-up view: works the viewed puzzle with its controls and taps, as a player would.
  void CloseUp();
  void SetTheClock(const PendulumObject& clock);
  void Unscrew(const WoodenBoxObject& box);
  void SlideTiles(const PuzzleCabinetHandle& cabinet);
  void SwapCandles(const CandleSortObject& candles);
  float ViewRoom(const platform::Collider& part) const;
  bool TapsLevel(const platform::Collider& part) const;
  // Parts he taps on the screen rather than pressing at the crosshair.
  bool Taps(const platform::Collider& part) const;
  // A finger on the screen where `part` shows, lifted on the next frame.
  void TapPart(const platform::Collider& part);

  template <class T>
  struct Found {
    platform::Handle<T> handle;
    double next_search = 0;
  };
  template <class T>
  T* Cached(Found<T>& found);
  std::vector<NPCHandle*> People();

  Say say_;
  Found<StoryManager> story_;
  Found<CameraLook> look_;
  Found<PhoneObject> phone_;
  std::vector<platform::Handle<NPCHandle>> people_found_;
  double people_next_search_ = 0;
  Phase phase_ = Phase::WaitForPlay;
  bool home_key_released_ = true;  // a menu key (Enter, Esc) is let up a frame before the next
  platform::Engine* engine_ = nullptr;
  platform::InputSystem* input_ = nullptr;
  platform::Transform* body_ = nullptr;
  std::vector<NPCHandle*> people_;  // the people of the house this frame (none in Easy)
  bool key_down_ = false;           // a key was pressed last frame and lifts now: `pressed_key_`
  platform::Key pressed_key_ = platform::Key::E;
  platform::Vec2 look_given_{0, 0};  // the look turn given in frame `look_frame_`, in degrees
  int64_t look_frame_ = -1;
  double caught_since_ = -1;  // a parent has held him since then; -1 while free
  bool gas_pressed_ = false;

  // The mission on hand, and the progress seen so far (group, position in it).
  std::string mission_line_;
  std::string ending_;
  int missions_done_ = 0;
  int seen_group_ = -1;
  std::vector<std::vector<bool>> seen_done_;
  Target target_;
  std::vector<std::string> blocked_;  // missions of the current group it could not finish
  std::string blocked_why_;           // why the first of them could not be
  bool exit_leg_ = false;             // walking out of the gate once every mission is done
  bool detour_ = false;               // the target is what the mission needs first, not its object
  bool shy_tried_ = false;            // the way round the father's room was tried for this mission

  // The route on hand and where along it he is.
  std::vector<platform::Vec3> route_;
  size_t next_point_ = 0;
  platform::Handle<platform::GameObject> door_;  // the door being opened on the way
  std::vector<platform::Handle<platform::GameObject>> doors_tried_;
  std::vector<platform::Handle<platform::Collider>> opened_;  // what he opened to reach the mission's object
  Phase after_door_ = Phase::Walk;

  double phase_started_ = 0;
  double last_progress_time_ = 0;
  platform::Vec3 last_progress_at_{0, 0, 0};
  int presses_ = 0;
  int replans_ = 0;
  double settle_until_ = 0;
  platform::Handle<platform::GameObject> pressed_on_;  // what the last press met first
  std::optional<platform::Vec3> stand_;                // where he stands to press, at his body's origin
  std::vector<platform::Vec3> poor_stands_;            // spots of this mission whose press met nothing
  double clear_since_ = -1;  // the way ahead has been out of everyone's sight since then
  bool hiding_ = false;
  double hiding_since_ = 0;
  mutable std::string watcher_;  // who could see him, last time someone could
  bool climbing_ = false;        // walking onto the attic ladder and up it
  double climb_since_ = 0;       // on the way down the ladder since then
  bool tap_down_ = false;        // a finger touched the screen last frame and lifts now, at `tap_at_`
  platform::Vec2 tap_at_{0, 0};
  double closeup_since_ = -1;  // the close-up view has been open since then; -1 while none is
  double closeup_next_ = 0;    // the next control or tap waits for the last one's move until then
  AutoplayCloseUp locks_;      // the close-up objects and code locks on the way

  // Letting the dog bark: to the hall outside his door, back into his bedroom, waiting there.
  enum class Bark { None, Going, Hiding, Waiting };
  Bark bark_ = Bark::None;
  bool bark_tried_ = false;
  double bark_since_ = 0;
  platform::Vec3 bark_spot_{0, 0, 0};
  platform::Vec3 refuge_{0, 0, 0};
  bool pizza_wanted_ = false;  // the phone first, for the pizza that sends the father to the door
  bool pizza_called_ = false;
  double hidden_wait_since_ = -1;  // waiting for a hidden way to the phone since then; -1 while not
  double pizza_since_ = -1;        // ordered then, and the father not yet off his sofa; -1 otherwise
  std::vector<platform::Vec3> walk_route_;
  size_t walk_next_ = 0;
};

}  // namespace sneakout
