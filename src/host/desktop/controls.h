#pragma once
// Mouse, touch, keyboard and gamepad into the platform's input. Mouse and fingers go through the
// touch list and the primary pointer exactly as a phone's would, so the on-screen widgets work with
// either; keys pass through as keys, and a gamepad's buttons as the keys of the same actions. The
// keyboard's and the gamepad's movement and look reach the game as the input's stick and look axes.
// One table of bindings (controls.cpp) names them all, and is what --help prints; what each key does
// in the game is the game's business.

#include <SDL.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "host/desktop/desktop_host.h"
#include "platform/input.h"

namespace sneakout::desktop {

// What the host itself does on a binding, beside what the game sees.
enum class HostAction { None, DeveloperOverlay, FullScreen, Screenshot };

class Controls {
 public:
  explicit Controls(platform::InputSystem& input) : input_(input) {}
  ~Controls();
  Controls(const Controls&) = delete;
  Controls& operator=(const Controls&) = delete;

  // The window's size in points and its drawable size in pixels (they differ on high-DPI screens).
  void SetWindowSize(int points_w, int points_h, int pixels_w, int pixels_h);
  // Takes one SDL event; returns the host action it triggered, if any. `ui_has_mouse` leaves the mouse
  // to the developer overlay while it is over one of the overlay's windows.
  HostAction HandleEvent(const SDL_Event& event, bool ui_has_mouse);
  // Gives the input this frame's stick and look from the keys, the mouse-look and the gamepad's
  // sticks; `dt` is the frame's real time. The stick is sent only when it changes.
  void Poll(float dt);
  // Focus lost: every finger, key and button the platform thinks is held is let go.
  void ReleaseAll();

  // Mouse state for ImGui, in pixels with the origin top-left.
  float mouseX() const { return mouse_px_x_; }
  float mouseY() const { return mouse_px_y_; }
  bool mouseDown(int button) const { return mouse_down_[button]; }
  bool mouseInside() const { return mouse_inside_; }
  float TakeWheel() {
    const float w = wheel_;
    wheel_ = 0;
    return w;
  }
  int controllerCount() const { return static_cast<int>(controllers_.size()); }

 private:
  platform::Vec2 ToScreen(float x_points, float y_points) const;
  int FingerSlot(SDL_FingerID finger, bool allocate);
  void OpenController(int device_index);

  platform::InputSystem& input_;
  float scale_x_ = 1, scale_y_ = 1;
  int pixels_h_ = 720, pixels_w_ = 1280;
  float mouse_px_x_ = 0, mouse_px_y_ = 0;
  bool mouse_down_[3] = {false, false, false};
  bool mouse_inside_ = false;
  float wheel_ = 0;
  platform::Vec2 look_pixels_{0, 0};  // right-button mouse motion since the last Poll
  std::map<SDL_FingerID, int> fingers_;
  std::array<bool, SDL_NUM_SCANCODES> held_{};
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  platform::Vec2 stick_sent_{0, 0};
  // The left trigger held is Shift for the item bar: the d-pad gives slots 1 to 4 (up, right, down,
  // left) instead of walking, and the shoulders slots 5 and 6 instead of the powers.
  bool item_shift_ = false;
  std::array<bool, 4> item_pad_{};
  bool relative_look_ = false;  // the right button holds the pointer in place while it looks
};

// The bindings table as text, for --help.
std::string BindingsHelp();

}  // namespace sneakout::desktop
