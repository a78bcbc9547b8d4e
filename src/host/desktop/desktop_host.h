#pragma once
// The window host: an SDL2 window with an OpenGL 3.3 core context, the scene and its UI drawn every
// frame, SDL2_mixer sound, and mouse, touch, keyboard and gamepad fed into the platform's input.
// Nothing of SDL, GL or ImGui leaks out of this folder; main() hands in what it parsed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace sneakout {

// A line the game asks the developer overlay to draw in the world, over the scene and through walls.
struct OverlayLine {
  platform::Vec3 from, to;
  platform::Color color;
};

struct DesktopOptions {
  uint64_t seed = 1;
  int first_scene = 0;
  std::filesystem::path scene_file;  // when set, loaded in place of first_scene (tools, benchmarks)
  std::filesystem::path asset_dir;
  std::filesystem::path data_dir;
  int frames = -1;         // stop after this many frames; -1 runs until the window closes
  std::string screenshot;  // PNG of the last frame (needs frames, else taken at frame 120)
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;               // off: frames as fast as the GPU goes (benchmarks)
  bool fixed_step = false;         // every frame advances 1/60 s whatever the clock says (screenshots)
  bool frame_stats = false;        // prints frame-time percentiles at exit; the median is the last line
  bool developer_overlay = false;  // F3 overlay open from the start

  // Registers the game's component types; runs once, before the first scene is read.
  std::function<void(platform::Engine&)> prepare;
  // Runs before the window's events of each frame are read: tests push SDL events here, as a player's
  // keyboard and mouse would. `frame` counts from 1.
  std::function<void(platform::Engine&, int frame)> before_events;
  // Runs before every engine frame, after the window's own input went in (a replayed input journal).
  std::function<void(platform::Engine&)> before_frame;
  // Runs once when play ends, while the engine still exists (an input recorder saves and lets go).
  std::function<void(platform::Engine&)> before_shutdown;
  // Lines for the developer overlay (game state, focused object, room, NPCs), label then value.
  std::function<std::vector<std::pair<std::string, std::string>>(platform::Engine&)> overlay_facts;
  // World-space lines drawn while the overlay is open (the NPCs' sight and hearing, their trails).
  // `lines` comes in empty and is kept from frame to frame, so filling it costs no allocation once
  // it has grown.
  std::function<void(platform::Engine&, std::vector<OverlayLine>& lines)> overlay_lines;
};

// Opens the window and plays until the window closes, the game quits, or `frames` have run. Returns
// the process exit code: 0, or 1 with a message on stderr when there is no display or no GL 3.3.
int RunDesktop(const DesktopOptions& options);

// Reads a flag only the window host knows ("--size 1920x1080", "--fullscreen", "--no-vsync",
// "--fixed-step", "--frame-stats", "--scene-file F", "--dev-overlay") at argv[i]. Returns how many
// arguments it took (0 when the flag is not one of these), or -1 with `error` set for a bad value.
int ParseDesktopFlag(int argc, char** argv, int i, DesktopOptions& options, std::string* error);

// The window flags and the bindings table, formatted for --help.
std::string DesktopHelp();

}  // namespace sneakout
