#pragma once
// The F3 overlay: frame rate and where the frame's time goes (update, physics, drawing), what the
// renderer drew, and the game's own facts (state, focused object, room, NPCs) handed in by main().

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/desktop/desktop_host.h"
#include "host/desktop/scene_renderer.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace sneakout::desktop {

// Splits the engine's frame into physics and the rest. A system made before any other sees the fixed
// steps' system hooks first, and a component made before any other runs first in each fixed update
// and update pass; the time from the first to the next of the second is the physics step (with the
// other systems' fixed-step hooks, which do little).
class FrameTimer {
 public:
  // Call right after the engine is made, before anything else creates systems or objects.
  explicit FrameTimer(platform::Engine& engine);
  void BeginFrame();  // before engine.Frame
  double physicsSeconds() const { return physics_; }

  // Used by the probes.
  void StepBegins();     // a fixed step's systems hooks start
  void SomethingElse();  // the next fixed update pass, or the updates, start

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point step_start_;
  bool in_step_ = false;
  double physics_ = 0;
};

struct OverlayTimes {
  double interval = 0;  // from the previous frame's start to this one's, seconds: what the eye gets
  double frame = 0;   // the work of the whole frame, seconds (waiting for the next one not counted)
  double update = 0;  // engine frame without physics
  double physics = 0;
  double draw = 0;     // scene, UI and overlay submission
  double present = 0;  // buffer swap (and the GPU catching up)
};

class DeveloperOverlay {
 public:
  using Facts = std::function<std::vector<std::pair<std::string, std::string>>(platform::Engine&)>;

  void SetFacts(Facts facts) { facts_ = std::move(facts); }
  void SetGraphics(std::string description) { graphics_ = std::move(description); }
  void SetLines(std::function<void(platform::Engine&, std::vector<OverlayLine>&)> lines) {
    lines_ = std::move(lines);
  }
  // Between ImGuiLayer::BeginFrame and EndFrameAndDraw.
  void Draw(platform::Engine& engine, const OverlayTimes& times, const SceneStats& scene, int ui_items,
            int voices, int controllers, int width, int height);
  // The game's world lines as `camera` sees them, behind the overlay's windows. Between the same two
  // calls as Draw.
  void DrawWorldLines(platform::Engine& engine, const platform::Camera& camera, int width, int height);

 private:
  Facts facts_;
  std::function<void(platform::Engine&, std::vector<OverlayLine>&)> lines_;
  std::vector<OverlayLine> line_buffer_;
  std::string graphics_;
  double smoothed_frame_ = 1.0 / 60;
  double smoothed_interval_ = 1.0 / 60;
  float history_[120] = {};
  int history_at_ = 0;
};

}  // namespace sneakout::desktop
