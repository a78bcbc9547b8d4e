#include "host/desktop/desktop_host.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <string_view>
#include <vector>

#include "host/desktop/controls.h"
#include "host/desktop/developer_overlay.h"
#include "host/desktop/display_lost.h"
#include "host/desktop/gl_util.h"
#include "host/desktop/gpu_textures.h"
#include "host/desktop/imgui_layer.h"
#include "host/desktop/mixer_audio.h"
#include "host/desktop/scene_renderer.h"
#include "host/desktop/screenshot.h"
#include "host/desktop/ui_painter.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/notice.h"

namespace sneakout {

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu";
// Counted from the drawn frame that picks the notice up, not from the moment it was posted.
constexpr double kNoticeSeconds = 6;

// A hang-up (the terminal closed, the session ended) asks the loop to stop as the close button does.
// SDL turns SIGINT and SIGTERM into its quit event by itself.
std::atomic<bool> g_hang_up{false};
// Runs as a signal handler, where logging, allocating or calling the engine is not allowed. It
// just sets the flag, and Loop reads that after its events on the next pass.
extern "C" void OnHangUp(int) {
  g_hang_up = true;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void SayNoDisplay(const char* why) {
  std::fprintf(stderr,
               "sneakout: cannot open a window: %s\n"
               "  With no display, draw off screen:  SDL_VIDEODRIVER=offscreen sneakout --screenshot "
               "shot.png --frames 120\n"
               "  or under a virtual display:        xvfb-run -s \"-screen 0 1280x720x24\" sneakout\n"
               "  or without drawing at all:         sneakout --headless --frames 600\n",
               why);
}

// A screenshot name for F12: the data folder, then the wall clock, which only names files here.
std::filesystem::path F12ScreenshotPath(const std::filesystem::path& data_dir) {
  const std::time_t now = std::time(nullptr);
  // The stamp is eight digits, a hyphen and six digits: 15 characters and the terminator, well
  // within 32.
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", std::localtime(&now));
  return data_dir / "screenshots" / (std::string("sneakout-") + stamp + ".png");
}

// The process's SDL, window and GL context, torn down in reverse on every path out.
class Window {
 public:
  // Each step checks its own handle, because Open can return after any stage: a failed
  // SDL_CreateWindow leaves sdl_ set and the other two null. The context goes before the window it
  // was made for, and SDL itself last.
  ~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_) SDL_Quit();
  }

  // False with the reason printed when there is no display or no GL 3.3.
  bool Open(const DesktopOptions& o) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers reach the game as fingers only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Just video and events are required here. Gamepads and sound are started separately below, so
    // that a machine without them still gets a window.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      SayNoDisplay(SDL_GetError());
      return false;
    }
    // Set at once, so the early returns below still reach SDL_Quit through the destructor.
    sdl_ = true;
    // With no display SDL falls back to drawing off screen: right for a screenshot or a counted run,
    // an invisible window that never ends otherwise.
    driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (offscreen()) {
      // A run with --frames 120 or with --screenshot ends by itself and may go on unseen; with
      // neither, the loop would have no last frame and no window for anyone to close.
      if (o.frames <= 0 && o.screenshot.empty()) {
        SayNoDisplay("there is no display, and nothing asked for frames or a screenshot");
        return false;
      }
      platform::log::Info("[Desktop] no display: drawing off screen");
    }
    // A failure of either subsystem is logged and the run continues, without gamepads or without
    // sound.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      platform::log::Info(std::string("[Desktop] no gamepad support: ") + SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
      platform::log::Warning(std::string("[Desktop] no sound: ") + SDL_GetError());

    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the outline passes
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Sneakout", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                               flags);
    if (!window_) {
      SayNoDisplay(SDL_GetError());
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      std::fprintf(stderr, "sneakout: this display gives no OpenGL 3.3 core context (%s)\n", SDL_GetError());
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // epoxy gives the version as ten times the major number plus the minor, so 33 is 3.3 and 46
    // would print as 4.6. It asks the current context, hence the SDL_GL_MakeCurrent first.
    if (epoxy_gl_version() < 33) {
      std::fprintf(stderr, "sneakout: OpenGL 3.3 is needed, this display has %d.%d\n",
                   epoxy_gl_version() / 10, epoxy_gl_version() % 10);
      return false;
    }
    return true;
  }

  SDL_Window* get() const { return window_; }
  // The video driver SDL chose: "x11", "wayland", or "offscreen"/"dummy" with no display at all.
  std::string_view driver() const { return driver_; }
  // True for both drivers that show nothing. Open uses it to refuse an endless run, and
  // TellNoticesAtQuit to avoid a message box nobody could close.
  bool offscreen() const { return driver_ == "offscreen" || driver_ == "dummy"; }

 private:
  std::string driver_;
  bool sdl_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

// glGetString returns null on an error. The empty string in its place lets callers build a
// std::string from the result, which null would not allow.
const char* GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

// One entry per completed frame in each of the four lists, added together by Loop and just when
// frame_stats is set. A frame left early by a quit adds nothing.
struct FrameStats {
  std::vector<double> frames, update, draw, present;  // seconds
  // Takes its own copy because nth_element reorders it. With an even count it picks the upper of
  // the two middle values: for four entries that is index 2. The result is in milliseconds, and 0
  // for an empty list.
  static double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2] * 1000;
  }
  void Print() const {
    if (frames.empty()) return;
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    // Picks the nearest entry at or below the percentile, without interpolating. With 100 frames,
    // q = 0.99 gives 0.99 * 99 = 98.01, so index 98, and q = 0.1 gives 9.9, so index 9.
    auto at = [&](double q) {
      return sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))] * 1000;
    };
    std::printf("frames=%zu p10_ms=%.2f p90_ms=%.2f p99_ms=%.2f max_ms=%.2f\n", sorted.size(), at(0.1),
                at(0.9), at(0.99), sorted.back() * 1000);
    std::printf("median_update_ms=%.2f median_draw_submit_ms=%.2f median_present_ms=%.2f\n", Median(update),
                Median(draw), Median(present));
    std::printf("median_frame_ms=%.2f\n", at(0.5));
    std::fflush(stdout);
  }
};

class DesktopHost;
// The lost-display callback captures nothing, so it finds the host here. Run sets it once the
// window is open and the destructor clears it; it points at one host at a time.
DesktopHost* g_live_host = nullptr;

class DesktopHost {
 public:
  explicit DesktopHost(const DesktopOptions& o) : o_(o) {}
  ~DesktopHost() {
    // A host whose window never opened did not register itself and has nothing to undo. This body
    // runs before the members are destroyed, so the watch has ended by the time window_ closes the
    // display.
    if (g_live_host != this) return;
    desktop::StopWatchingForLostDisplay();
    g_live_host = nullptr;
  }

  // The display went away under the game: Xlib ends the process as soon as this returns, and the
  // frame loop will not come back. The game gets its quit notice, which writes the saves. It runs
  // before exit() starts, while every static the saving needs (the cipher's pass phrase, OpenSSL's
  // tables) still exists; an exit hook would run after some of them were gone.
  void QuitForLostDisplay() {
    // engine_ is null before Run creates it and again once Shutdown has released it, and a quit
    // already asked for is not repeated. The before_shutdown hook is called here by hand because
    // Shutdown will not be reached.
    if (!engine_ || engine_->quitRequested()) return;
    platform::log::Warning("[Desktop] the process is ending without the window closing (the display went away?): saving");
    engine_->Quit();
    if (o_.before_shutdown) o_.before_shutdown(*engine_);
  }

  int Run() {
    if (!window_.Open(o_)) return 1;
    g_live_host = this;
    if (window_.driver() == "x11") desktop::WatchForLostDisplay([] {
        if (g_live_host) g_live_host->QuitForLostDisplay();
      });
    struct sigaction hang_up = {};
    hang_up.sa_handler = OnHangUp;
    sigemptyset(&hang_up.sa_mask);
    sigaction(SIGHUP, &hang_up, nullptr);
    engine_ = std::make_unique<platform::Engine>(o_.seed);
    timer_ = std::make_unique<desktop::FrameTimer>(*engine_);
    platform::Engine& engine = *engine_;
    engine.SetDataFolder(o_.data_dir);
    engine.SetSceneCatalog(platform::SceneCatalog::FromAssetDir(o_.asset_dir));
    if (o_.prepare) o_.prepare(engine);
    engine.SetUrlOpener([](const std::string& url) {
      platform::log::Info("[Desktop] opening " + url);
      if (SDL_OpenURL(url.c_str()) != 0) platform::log::Warning("[Desktop] no browser opened " + url + ": " + SDL_GetError());
    });

    auto& display = engine.display();
    display.graphicsInterface = std::string("OpenGL ") + GlString(GL_VERSION);
    display.graphicsVendor = GlString(GL_VENDOR);
    display.graphicsDevice = GlString(GL_RENDERER);
    platform::log::Info("[Desktop] " + display.graphicsInterface + " on " + display.graphicsDevice);
    overlay_.SetGraphics(display.graphicsInterface + "\n" + display.graphicsDevice);
    overlay_.SetFacts(o_.overlay_facts);
    overlay_.SetLines(o_.overlay_lines);
    show_overlay_ = o_.developer_overlay;

    textures_ = std::make_unique<desktop::GpuTextures>(o_.asset_dir);
    scene_ = std::make_unique<desktop::SceneRenderer>(*textures_);
    imgui_ = std::make_unique<desktop::ImGuiLayer>();
    if (!scene_->Init() || !imgui_->Init(kFontDir, o_.asset_dir.string())) {
      std::fprintf(stderr, "sneakout: the GL drawing could not be set up (see the log)\n");
      return Shutdown(1);
    }
    imgui_->SetSolidTexture(textures_->white());
    ui_ = std::make_unique<desktop::UiPainter>(*imgui_, *textures_);
    auto& input = engine.System<platform::InputSystem>();
    controls_ = std::make_unique<desktop::Controls>(input);
    audio_ = desktop::MixerAudio::Open();
    if (audio_) engine.System<platform::AudioSystem>().SetBackend(audio_);
    UpdateSize(true);
    SetSwapInterval(o_.vsync ? 1 : 0);

    std::string error;
    const bool loaded = o_.scene_file.empty() ? engine.LoadSceneNow(o_.first_scene, &error)
                                              : engine.LoadSceneFile(o_.scene_file, &error);
    if (!loaded) {
      std::fprintf(stderr, "sneakout: %s\n", error.c_str());
      return Shutdown(1);
    }
    return Shutdown(Loop());
  }

 private:
  static constexpr int kTrimAfterFrames = 30;
  int trimmed_scene_ = -1;
  int trim_at_frame_ = -1;
  static void ReleaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
  }

  int Loop() {
    platform::Engine& engine = *engine_;
    const int screenshot_frame = o_.screenshot.empty() ? -1 : (o_.frames > 0 ? o_.frames : 120);
    const int last_frame = o_.frames > 0 ? o_.frames : screenshot_frame;
    Clock::time_point previous = Clock::now();
    int exit_code = 0;
    // Nothing paces a swap under the offscreen driver (nor under a compositor that never blocks), and a
    // threaded software rasteriser then queues frame after frame, each holding the buffers it drew
    // from: the window's memory grew by most of a megabyte a frame. Waiting for the frame before last
    // keeps two in flight, which costs a GPU that keeps up nothing.
    GLsync in_flight[2] = {nullptr, nullptr};
    for (int frame = 1; running_; ++frame) {
      const Clock::time_point start = Clock::now();
      if (o_.before_events) o_.before_events(engine, frame);
      PumpEvents();
      if (g_hang_up) {
        platform::log::Info("[Desktop] hang-up: closing as the window's close button would");
        running_ = false;
      }
      if (!running_ || engine.quitRequested()) break;
      UpdateSize(false);

      const float measured = static_cast<float>(Seconds(previous, start));
      previous = start;
      const float dt = o_.fixed_step ? 1.0f / 60.0f : std::clamp(measured, 0.0f, 0.25f);
      controls_->Poll(dt);
      if (o_.before_frame) o_.before_frame(engine);

      timer_->BeginFrame();
      engine.Frame(dt);
      // Loading a scene parses its file and builds its objects: what that freed stays in the process
      // unless handed back, before the drawing takes more. Again once the new scene has drawn a while
      // (its pieces at rest are stored by then).
      if (engine.activeSceneIndex() != trimmed_scene_) {
        trimmed_scene_ = engine.activeSceneIndex();
        trim_at_frame_ = frame + kTrimAfterFrames;
        ReleaseFreeMemory();
      }
      const Clock::time_point updated = Clock::now();
      if (audio_) audio_->Update();

      if (!minimised_) Draw(dt);
      const Clock::time_point drawn = Clock::now();
      if (frame == screenshot_frame || screenshot_now_) {
        const std::filesystem::path file =
            frame == screenshot_frame ? std::filesystem::path(o_.screenshot) : F12ScreenshotPath(o_.data_dir);
        std::string error;
        if (desktop::SaveScreenshot(file, width_, height_, &error)) {
          platform::log::Info("[Desktop] screenshot " + file.string());
          if (frame == screenshot_frame) std::printf("screenshot=%s\n", file.string().c_str());
        } else {
          platform::log::Error("[Desktop] screenshot failed: " + error);
          if (frame == screenshot_frame) exit_code = 1;
        }
        screenshot_now_ = false;
      }
      for (const std::filesystem::path& file : engine.TakeFrameCaptures()) {
        std::string error;
        if (desktop::SaveScreenshot(file, width_, height_, &error))
          platform::log::Info("[Desktop] screenshot " + file.string());
        else
          platform::log::Error("[Desktop] screenshot " + file.string() + " failed: " + error);
      }
      if (!minimised_) SDL_GL_SwapWindow(window_.get());
      // Benchmarks time the picture, not the queue: wait for the GPU to finish it.
      if (o_.frame_stats) glFinish();
      if (in_flight[0]) {
        glClientWaitSync(in_flight[0], GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(in_flight[0]);
      }
      in_flight[0] = in_flight[1];
      in_flight[1] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      if (frame == trim_at_frame_) ReleaseFreeMemory();
      const Clock::time_point end = Clock::now();

      times_.interval = measured;
      times_.frame = Seconds(start, end);
      times_.physics = timer_->physicsSeconds();
      times_.update = Seconds(start, updated) - times_.physics;
      times_.draw = Seconds(updated, drawn);
      times_.present = Seconds(drawn, end);
      if (o_.frame_stats) {
        stats_.frames.push_back(times_.frame);
        stats_.update.push_back(times_.update + times_.physics);
        stats_.draw.push_back(times_.draw);
        stats_.present.push_back(times_.present);
      }
      ApplyDisplaySettings();
      Pace(start);
      if (last_frame > 0 && frame >= last_frame) break;
    }
    for (GLsync fence : in_flight)
      if (fence) glDeleteSync(fence);
    engine.Quit();
    TellNoticesAtQuit();
    if (o_.frame_stats) stats_.Print();
    return exit_code;
  }

  // A notice posted by the quit itself (the last save failed) can no longer be drawn: it goes to
  // stderr, and to a message box when a person is at the window to read it.
  void TellNoticesAtQuit() {
    const std::vector<std::string> last = platform::TakeNotices(*engine_);
    if (last.empty()) return;
    std::string text;
    for (const std::string& line : last) text += (text.empty() ? "" : "\n") + line;
    std::fprintf(stderr, "sneakout: %s\n", text.c_str());
    // A message box blocks until someone dismisses it, which would hang an offscreen, counted or
    // fixed-step run.
    const bool someone_watches = !window_.offscreen() && o_.frames <= 0 && !o_.fixed_step;
    if (someone_watches) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Sneakout", text.c_str(), window_.get());
  }

  // The scene goes first and the rest is laid over it. The game's UI, the notices and the overlay
  // all go through ImGui, so they must stay between its BeginFrame and EndFrameAndDraw.
  void Draw(float dt) {
    platform::Engine& engine = *engine_;
    scene_->Render(engine, width_, height_);
    desktop::PointerForImGui pointer;
    // With the overlay closed ImGui sees no pointer and no buttons, so the mouse belongs to the
    // game alone.
    pointer.inside = show_overlay_ && controls_->mouseInside();
    pointer.x = controls_->mouseX();
    pointer.y = controls_->mouseY();
    for (int b = 0; b < 3; ++b) pointer.down[b] = show_overlay_ && controls_->mouseDown(b);
    // Taken each drawn frame even with the overlay closed, so scrolling does not pile up and jump
    // when it opens.
    pointer.wheel = controls_->TakeWheel();
    imgui_->BeginFrame(width_, height_, dt, pointer);
    ui_->Paint(engine, height_, [this](const std::string& name, int* w, int* h) -> GLuint {
      return RenderTextureNamed(name, w, h);
    });
    DrawNotices();
    if (show_overlay_) {
      // The lines are drawn over the window, so they make sense only when the main camera draws
      // there and not into a texture.
      if (const platform::Camera* eye = platform::Camera::main(); eye && !eye->targetTexture)
        overlay_.DrawWorldLines(engine, *eye, width_, height_);
      overlay_.Draw(engine, times_, scene_->stats(), ui_->drawnCount(), audio_ ? audio_->playingCount() : 0,
                    controls_->controllerCount(), width_, height_);
    }
    imgui_->EndFrameAndDraw(width_, height_);
    textures_->Sweep();
  }

  // What the game asked to tell the player outside its own UI (a save that failed), each shown for a
  // few seconds at the top of the window.
  void DrawNotices() {
    // A notice taken at 10 s gets until = 16 and is dropped on the first drawn frame after that.
    // Nothing is taken while minimised, so a notice posted then keeps its full time for when the
    // window is back.
    const double now = Seconds(started_, Clock::now());
    for (std::string& text : platform::TakeNotices(*engine_)) notices_.push_back({std::move(text), now + kNoticeSeconds});
    std::erase_if(notices_, [now](const Notice& n) { return n.until < now; });
    if (notices_.empty()) return;
    // The pivot of 0.5 centres the box on that point whatever its width: in a 1280-pixel window
    // its middle sits at 640, 20 pixels from the top.
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(width_) * 0.5f, 20), ImGuiCond_Always, ImVec2(0.5f, 0));
    ImGui::SetNextWindowBgAlpha(0.85f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoSavedSettings;
    // ImGui wants End called whatever Begin returns, so it stands outside the condition.
    if (ImGui::Begin("##notices", nullptr, flags))
      for (const Notice& n : notices_) ImGui::TextUnformatted(n.text.c_str());
    ImGui::End();
  }

  // The picture of the camera that draws into the render texture of that name this frame.
  GLuint RenderTextureNamed(const std::string& name, int* w, int* h) {
    auto* screen = engine_->FindSystem<platform::ScreenSystem>();
    if (!screen) return 0;
    for (const platform::Camera* camera : screen->cameras())
      if (camera->targetTexture && camera->targetTexture->name() == name) {
        // A camera whose texture has no GL colour image yet is passed over, and another with the
        // same name may still answer. When the result is 0, w and h are left untouched.
        if (const GLuint id = textures_->TargetColour(camera->targetTexture.get())) {
          *w = camera->targetTexture->width();
          *h = camera->targetTexture->height();
          return id;
        }
      }
    return 0;
  }

  // Empties SDL's queue once a frame. Everything but SDL_QUIT also goes on to the controls, window
  // events included.
  void PumpEvents() {
    platform::Engine& engine = *engine_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        running_ = false;
        // The rest of the queue is still drained; Loop sees running_ afterwards.
        continue;
      }
      if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            // Losing focus pauses the game but leaves the window drawn; being minimised or hidden
            // stops the drawing as well.
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) minimised_ = true;
            // Minimising usually brings a focus loss too. paused_ makes the pair one pause, and
            // held input is let go before the game hears of it.
            if (!paused_) {
              controls_->ReleaseAll();
              engine.SendApplicationPause(true);
              paused_ = true;
            }
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED) minimised_ = false;
            // Focus alone does not resume a window that is still minimised; the restored or shown
            // event clears that flag first, and the game is told once.
            if (paused_ && !minimised_) {
              engine.SendApplicationPause(false);
              paused_ = false;
            }
            break;
          case SDL_WINDOWEVENT_CLOSE:
            running_ = false;
            break;
          default:
            break;
        }
      }
      const desktop::HostAction action = controls_->HandleEvent(e, show_overlay_ && imgui_->wantsMouse());
      switch (action) {
        case desktop::HostAction::DeveloperOverlay:
          show_overlay_ = !show_overlay_;
          break;
        case desktop::HostAction::FullScreen: {
          const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          break;
        }
        case desktop::HostAction::Screenshot:
          // Just noted here, because this frame's picture does not exist yet; Loop saves it after
          // drawing.
          screenshot_now_ = true;
          break;
        case desktop::HostAction::None:
          break;
      }
    }
  }

  void UpdateSize(bool force) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_.get(), &pw, &ph);
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    // A window without a drawable area keeps its last real size, so width_ and height_ do not fall
    // to zero.
    if (pw <= 0 || ph <= 0) return;
    if (!force && pw == width_ && ph == height_) return;
    width_ = pw;
    height_ = ph;
    // The controls get both sizes to turn mouse points into pixels, while the engine's input is
    // told pixels alone.
    controls_->SetWindowSize(ww, wh, pw, ph);
    engine_->System<platform::InputSystem>().HostScreenSize(pw, ph);
  }

  void SetSwapInterval(int interval) {
    // Where the driver cannot sync (offscreen), Pace() keeps the rate instead.
    if (SDL_GL_SetSwapInterval(interval) != 0)
      platform::log::Debug(std::string("[Desktop] no swap interval ") + std::to_string(interval) + ": " +
                           SDL_GetError());
    // Recorded even when the driver refused. Otherwise ApplyDisplaySettings would see a
    // difference, ask again and log it every frame.
    swap_interval_ = interval;
  }

  // The game asks for vertical sync and a frame rate; --no-vsync overrides both (benchmarks).
  void ApplyDisplaySettings() {
    if (!o_.vsync) return;
    const int wanted = engine_->display().vSyncCount > 0 ? 1 : 0;
    if (wanted != swap_interval_) SetSwapInterval(wanted);
  }

  // Keeps to 60 frames a second (or the game's frame rate) where the swap does not wait for the
  // display, as under the offscreen driver; a fixed-step run or a benchmark goes flat out, except
  // while minimised.
  void Pace(Clock::time_point frame_start) {
    double period = 0;
    if (!o_.fixed_step && o_.vsync) {
      const int target = engine_->display().targetFrameRate;
      period = target > 0 ? 1.0 / target : 0.0;
      // With sync on, the wait is at least 1/60 s: a target of 120 or of 0 gives 16.7 ms, and a
      // target of 30 keeps its 33.3 ms. With sync off and no target the period stays 0 and nothing
      // waits.
      if (swap_interval_ > 0) period = std::max(period, 1.0 / 60.0);
    }
    if (minimised_) period = std::max(period, 1.0 / 30.0);  // nothing is drawn: no need to hurry
    if (period <= 0) return;
    // SDL_Delay can oversleep, so it is asked for a millisecond less than what is left and the
    // clock is read again. With 10 ms left it sleeps about 9, then finds about 1 left and stops,
    // ending slightly early rather than late.
    for (;;) {
      const double left = period - Seconds(frame_start, Clock::now());
      if (left <= 0.0005) break;
      SDL_Delay(static_cast<Uint32>(std::max(0.0, (left - 0.001) * 1000)));
      if (left < 0.002) break;
    }
  }

  // Does nothing without an engine, and so nothing on a second call. The hook runs first, while
  // all parts still exist. The audio system lets go of its backend before the host does, and the
  // GL owners go while window_ still holds their context.
  int Shutdown(int code) {
    if (engine_) {
      if (o_.before_shutdown) o_.before_shutdown(*engine_);
      if (audio_) engine_->System<platform::AudioSystem>().SetBackend(nullptr);
      ui_.reset();
      imgui_.reset();
      scene_.reset();
      textures_.reset();
      controls_.reset();
      audio_.reset();
      engine_.reset();
      timer_.reset();
    }
    return code;
  }

  // A reference, not a copy: the caller's options must outlive the host.
  const DesktopOptions& o_;
  // Declared ahead of the GL owners, so even without Shutdown it would be destroyed after them.
  Window window_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<desktop::FrameTimer> timer_;
  std::unique_ptr<desktop::GpuTextures> textures_;
  std::unique_ptr<desktop::SceneRenderer> scene_;
  std::unique_ptr<desktop::ImGuiLayer> imgui_;
  std::unique_ptr<desktop::UiPainter> ui_;
  std::unique_ptr<desktop::Controls> controls_;
  std::shared_ptr<desktop::MixerAudio> audio_;
  desktop::DeveloperOverlay overlay_;
  desktop::OverlayTimes times_;
  FrameStats stats_;
  int width_ = 0, height_ = 0;
  // Neither 0 nor 1, so it matches no wanted interval until SetSwapInterval has run.
  int swap_interval_ = -1;
  bool running_ = true;
  bool paused_ = false;
  bool minimised_ = false;
  bool show_overlay_ = false;
  bool screenshot_now_ = false;
  struct Notice {
    std::string text;
    double until;  // seconds since started_
  };
  std::vector<Notice> notices_;
  Clock::time_point started_ = Clock::now();
};

// Both numbers must be present and between 64 and 16384: "1920x1080" passes, "1920" and "32x32" do
// not. w and h may have been written even when this returns false.
bool ParseSize(const char* text, int& w, int& h) {
  return std::sscanf(text, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

}  // namespace

// Blocks for the whole run and returns the exit code. The host is a local, so its window is closed
// by the time the caller has the result.
int RunDesktop(const DesktopOptions& options) {
  DesktopHost host(options);
  return host.Run();
}

// Returns how many arguments it used: 1 for a switch, 2 for a flag with its value, 0 for a flag
// that is not one of these, and -1 for a bad or absent value, with the reason in error if that is
// not null. The caller moves i on by the result, and i must be below argc.
int ParseDesktopFlag(int argc, char** argv, int i, DesktopOptions& o, std::string* error) {
  const std::string_view a = argv[i];
  auto value = [&]() -> const char* { return i + 1 < argc ? argv[i + 1] : nullptr; };
  // The comma sets the option first and then returns 1.
  if (a == "--fullscreen") return o.fullscreen = true, 1;
  if (a == "--no-vsync") return o.vsync = false, 1;
  if (a == "--fixed-step") return o.fixed_step = true, 1;
  if (a == "--frame-stats") return o.frame_stats = true, 1;
  if (a == "--dev-overlay") return o.developer_overlay = true, 1;
  if (a == "--size") {
    const char* v = value();
    if (!v || !ParseSize(v, o.width, o.height)) {
      if (error) *error = "--size takes WIDTHxHEIGHT, for example 1920x1080";
      return -1;
    }
    return 2;
  }
  if (a == "--scene-file") {
    const char* v = value();
    if (!v) {
      if (error) *error = "--scene-file needs a file";
      return -1;
    }
    o.scene_file = v;
    return 2;
  }
  return 0;
}

std::string DesktopHelp() {
  return std::string(
             "Window options:\n"
             "  --size WxH          window size in pixels (default 1280x720)\n"
             "  --fullscreen        start full screen (F11 switches)\n"
             "  --no-vsync          draw as fast as possible (benchmarks)\n"
             "  --fixed-step        every frame is 1/60 s of game time (reproducible screenshots)\n"
             "  --frame-stats       print frame-time percentiles at exit, the median last\n"
             "  --scene-file FILE   load this scene file instead of --scene\n"
             "  --dev-overlay       open the developer overlay (F3) from the start\n"
             "\n") +
         desktop::BindingsHelp();
}

}  // namespace sneakout
