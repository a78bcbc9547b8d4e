/*
 * Hooks Xlib's I/O error handler so that one callback runs when the connection breaks, then passes
 * the error on to the handler it displaced.
 */
#include "host/desktop/display_lost.h"

#include <X11/Xlib.h>

#include <utility>

namespace sneakout::desktop {
namespace {

std::function<void()> g_on_lost;
XIOErrorHandler g_xlib_handler = nullptr;
bool g_watching = false;

int OnIoError(Display* display) {
  if (g_on_lost) {
    // Once: what it runs may itself talk to the broken display.
    std::function<void()> on_lost = std::move(g_on_lost);
    g_on_lost = nullptr;
    on_lost();
  }
  return g_xlib_handler ? g_xlib_handler(display) : 0;
}

}  // namespace

void WatchForLostDisplay(std::function<void()> on_lost) {
  g_on_lost = std::move(on_lost);
  // Installing twice would return OnIoError as the previous handler, and it would then call itself
  // without end.
  if (g_watching) return;
  g_xlib_handler = XSetIOErrorHandler(OnIoError);
  g_watching = true;
}

void StopWatchingForLostDisplay() {
  g_on_lost = nullptr;
  if (!g_watching) return;
  XSetIOErrorHandler(g_xlib_handler);
  g_xlib_handler = nullptr;
  g_watching = false;
}

}  // namespace sneakout::desktop
