#pragma once

// Short notices for the player about things outside play that he must know, such as "Your progress
// could not be saved: ...". The game posts them; the host that draws takes them between frames and
// shows them as it likes (a banner, a toast). A headless run takes none; every notice is also written
// to the log as it is posted, so a run without a window still records it.
//
// The queue belongs to the engine (a new engine, like a new process, starts with none) and lives as
// long as it does. Main thread only, like the engine.

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class Engine;

// Notices wait until taken; a host that never takes them (headless) keeps at most this many, the
// newest: posting one more drops the oldest.
inline constexpr size_t kMaxPendingNotices = 8;

// Queues `text` for the current engine and logs it as "[Notice] <text>" (Info). An empty text is
// ignored. Without a current engine the text is only logged.
void PostNotice(std::string text);
void PostNotice(Engine& engine, std::string text);

// The notices posted since the last take, oldest first; the queue is empty afterwards. Nothing
// without a current engine.
std::vector<std::string> TakeNotices();
std::vector<std::string> TakeNotices(Engine& engine);

}  // namespace platform
