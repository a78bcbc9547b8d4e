#pragma once
// When the X connection breaks (the server died, the session ended), Xlib calls its I/O error handler
// and then ends the process; the window is gone and the frame loop never comes back. The handler is
// the last moment the program can still act with everything intact, so the window host saves there.
// Xlib's names stay in the .cpp: its macros (None, Status, Bool) would clash with the engine's.

#include <functional>

namespace sneakout::desktop {

// `on_lost` runs on the main thread, inside the Xlib call that found the connection broken; Xlib's own
// handler runs after it and ends the process. One watch at a time; a new one replaces the last.
void WatchForLostDisplay(std::function<void()> on_lost);
void StopWatchingForLostDisplay();

}  // namespace sneakout::desktop
