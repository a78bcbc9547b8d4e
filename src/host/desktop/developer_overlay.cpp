/*
 * Times the physics part of an engine frame and shows timings, counts, game facts and world lines
 * through ImGui. Two probes, a system and a component, hold a pointer to a FrameTimer: the first
 * starts its clock in a fixed step, the second stops it at the next component pass, and the timer
 * sums the gaps. BeginFrame has to run before the engine's frame, or the sum carries over from the
 * last one. The overlay takes its times as an argument and does not read the timer itself.
 */
#include "host/desktop/developer_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

namespace sneakout::desktop {

namespace {

class StepProbeSystem : public platform::EngineSystem {
 public:
  explicit StepProbeSystem(platform::Engine&) {}
  void FixedStep(float) override {
    if (timer) timer->StepBegins();
  }
  FrameTimer* timer = nullptr;
};

// Whichever pass comes first after a step closes it. The last step of a frame may have no further
// FixedUpdate behind it, so Update reports as well.
class StepProbe : public platform::Component {
 public:
  void FixedUpdate() override {
    if (timer) timer->SomethingElse();
  }
  void Update() override {
    if (timer) timer->SomethingElse();
  }
  FrameTimer* timer = nullptr;
};

std::string Ms(double seconds) {
  char text[32];
  std::snprintf(text, sizeof(text), "%6.2f ms", seconds * 1000);
  return text;
}

}  // namespace

// Both probes keep a raw pointer to this timer, so it must stay at its address for as long as the
// engine runs them. DontDestroyOnLoad keeps the component probe alive across scene loads; without
// it the steps would no longer be closed.
FrameTimer::FrameTimer(platform::Engine& engine) {
  engine.System<StepProbeSystem>().timer = this;
  platform::GameObject* probe = engine.CreateObject("Desktop Frame Timer");
  engine.DontDestroyOnLoad(probe);
  probe->AddComponent<StepProbe>()->timer = this;
}

void FrameTimer::BeginFrame() {
  physics_ = 0;
  in_step_ = false;
}

void FrameTimer::StepBegins() {
  step_start_ = Clock::now();
  in_step_ = true;
}

// Calls outside a step are ignored, so a step is counted once. Two steps of 2 ms and 3 ms in one
// frame add up to 0.005.
void FrameTimer::SomethingElse() {
  if (!in_step_) return;
  physics_ += std::chrono::duration<double>(Clock::now() - step_start_).count();
  in_step_ = false;
}

void DeveloperOverlay::Draw(platform::Engine& engine, const OverlayTimes& times, const SceneStats& scene,
                            int ui_items, int voices, int controllers, int width, int height) {
  // Moves 5% of the way to the newest value, which keeps the figures readable: from 0.016 s, one
  // frame of 0.036 s gives 0.017 s.
  smoothed_frame_ += (times.frame - smoothed_frame_) * 0.05;
  smoothed_interval_ += (times.interval - smoothed_interval_) * 0.05;
  history_[history_at_] = static_cast<float>(times.frame * 1000);
  // After the step forward this index points at the oldest sample, which is where PlotLines has to
  // start to draw the ring in time order.
  history_at_ = (history_at_ + 1) % static_cast<int>(std::size(history_));

  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_Once);
  ImGui::SetNextWindowBgAlpha(0.78f);
  if (!ImGui::Begin("Developer (F3)", nullptr,
                    ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
    // ImGui wants End even when Begin returns false. Leaving here also spares the facts callback
    // while the window is collapsed.
    ImGui::End();
    return;
  }
  // Frames shown a second, and how many the work alone would allow: the two part when the frame rate
  // is capped (vertical sync, pacing) or the picture waits on the display.
  ImGui::Text("%.0f fps shown   %.0f fps of work   %dx%d", smoothed_interval_ > 0 ? 1.0 / smoothed_interval_ : 0.0,
              smoothed_frame_ > 0 ? 1.0 / smoothed_frame_ : 0.0, width, height);
  ImGui::PlotLines("##frames", history_, static_cast<int>(std::size(history_)), history_at_, "frame ms", 0,
                   50, ImVec2(260, 40));
  if (ImGui::BeginTable("times", 2)) {
    auto row = [](const char* label, const std::string& value) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(label);
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(value.c_str());
    };
    row("frame", Ms(times.frame));
    row("  update", Ms(times.update));
    row("  physics", Ms(times.physics));
    row("  drawing", Ms(times.draw));
    row("  present", Ms(times.present));
    ImGui::EndTable();
  }
  ImGui::Separator();
  // Calling an empty std::function throws, so an unset callback becomes an empty list.
  const std::vector<std::pair<std::string, std::string>> facts =
      facts_ ? facts_(engine) : std::vector<std::pair<std::string, std::string>>{};
  if (facts.empty()) ImGui::TextDisabled("no game facts (game state, focus, room, NPCs) in this build");
  for (const auto& [label, value] : facts) {
    if (label.empty()) {
      ImGui::TextUnformatted(value.c_str());
    } else {
      ImGui::TextUnformatted(label.c_str());
      ImGui::SameLine(110);
      // The value goes in as an argument, since a percent sign in it would otherwise be read as a
      // format.
      ImGui::TextWrapped("%s", value.c_str());
    }
  }
  ImGui::SetNextItemOpen(true, ImGuiCond_Once);
  if (ImGui::CollapsingHeader("Engine and drawing")) {
    ImGui::Text("scene %d, %zu live objects, time %.1f s (x%.2f)", engine.activeSceneIndex(),
                engine.LiveObjectCount(), engine.time().time, engine.time().timeScale);
    ImGui::Text("%d cameras, %d renderers (%d behind walls), %d draw calls", scene.cameras, scene.renderers,
                scene.occluded, scene.draw_calls);
    ImGui::Text("%d lights, %d lines, %d outlined, %d UI graphics", scene.lights, scene.lines, scene.outlined,
                ui_items);
    ImGui::Text("%d voices, %d gamepads", voices, controllers);
    ImGui::TextWrapped("%s", graphics_.c_str());
  }
  ImGui::End();
}

void DeveloperOverlay::DrawWorldLines(platform::Engine& engine, const platform::Camera& camera, int width,
                                      int height) {
  if (!lines_) return;
  line_buffer_.clear();
  lines_(engine, line_buffer_);
  if (line_buffer_.empty()) return;
  const platform::Mat4 view_proj = camera.ProjectionMatrix() * camera.ViewMatrix();
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  auto on_screen = [w, h](const platform::Vec4& clip) {
    // Clip space to pixels, with y turned over because ImGui counts downwards. At 1280x720, x/w =
    // 0.5 and y/w = 0.5 land on (960, 180).
    return ImVec2((clip.x / clip.w * 0.5f + 0.5f) * w, (0.5f - clip.y / clip.w * 0.5f) * h);
  };
  for (const OverlayLine& line : line_buffer_) {
    platform::Vec4 a = view_proj * platform::Vec4(line.from, 1), b = view_proj * platform::Vec4(line.to, 1);
    // Cut the part behind the near plane (z > -w in clip space): projected, it would fold back across
    // the screen.
    const float da = a.z + a.w, db = b.z + b.w;
    if (da < 0 && db < 0) continue;
    // The distances to the plane give the cut: da = -1 and db = 3 move a by 1/4 of the way to b,
    // where z + w is 0. At most one of the two cuts runs, as lines with both ends behind were
    // skipped.
    if (da < 0) a = glm::mix(a, b, da / (da - db));
    if (db < 0) b = glm::mix(b, a, db / (db - da));
    // on_screen divides by w, so an end at or near zero is dropped.
    if (a.w <= 1e-5f || b.w <= 1e-5f) continue;
    draw->AddLine(
        on_screen(a), on_screen(b),
        ImGui::ColorConvertFloat4ToU32(ImVec4(line.color.r, line.color.g, line.color.b, line.color.a)), 2.0f);
  }
}

}  // namespace sneakout::desktop
