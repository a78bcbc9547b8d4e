#pragma once
// The test player of `--autoplay` in the chore scene: it plays whichever chore the scene shows through
// the input a player has (the stick, the look axis, the interaction key that presses at the crosshair),
// then walks to the parent the chore is done for and waits for the house to come back. It reads the
// scene to choose what to aim at, as the house's bot does.
//
// `--chore ID` starts a run with a chore: the application manager, once it is there, is sent to the
// chore scene with that id in place of the house, as the game flow does after a defeat.

#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {
class Engine;
class InputSystem;
}  // namespace platform

namespace sneakout {

class MiniGameChore;

// Asks for the chore scene with `id` as soon as the application manager exists (from the next frame's
// task queue on).
void StartWithChore(platform::Engine& engine, const std::string& id);

class ChoreAutoplay {
 public:
  using Say = std::function<void(const std::string&)>;
  explicit ChoreAutoplay(Say say);

  // The input of the coming frame; nothing outside the chore scene and the way back from it.
  void BeforeFrame(platform::Engine& engine);
  // A chore has been seen since the bot started.
  bool engaged() const { return phase_ != Phase::WaitForChore; }
  // The chore ended and the house is back, or the bot gave up.
  bool finished() const { return phase_ == Phase::Finished; }
  const std::string& ending() const { return ending_; }

 private:
  enum class Phase { WaitForChore, Work, ToParent, Leaving, Finished };
  // One thing to do: walk somewhere, aim at something and press, or wait.
  struct Step {
    enum class Kind { Walk, Press, Wait, Lap } kind;
    platform::Vec3 at{0, 0, 0};  // where to walk to, or what to aim at
    float within = 0.6f;
    std::function<bool()> done;  // for a press: whether it took; for a lap: whether the laps are run
  };

  void Plan();
  void PlanStains();
  void PlanTrash();
  void PlanGate();
  void PlanLaps();
  void PlanShelf();
  void Work(float dt);
  bool WalkTowards(platform::Vec3 goal, float within, float dt);
  bool LookTowards(platform::Vec3 point, float dt);
  void PressKey(platform::Key key);
  void Stop();
  void End(const std::string& why);
  // Stands up: the chore's clock leaves no time to crouch.
  void StandUp();

  Say say_;
  Phase phase_ = Phase::WaitForChore;
  platform::Engine* engine_ = nullptr;
  platform::InputSystem* input_ = nullptr;
  platform::Transform* body_ = nullptr;
  platform::Handle<MiniGameChore> chore_;
  std::string chore_id_;
  std::vector<Step> steps_;
  size_t step_ = 0;
  int tries_ = 0;
  double step_started_ = 0;
  double settle_until_ = 0;
  double stand_again_at_ = 0;
  size_t lap_corner_ = 0;
  std::vector<platform::Vec3> lap_corners_;
  bool key_down_ = false;
  platform::Key pressed_key_ = platform::Key::E;
  std::string ending_;
};

}  // namespace sneakout
