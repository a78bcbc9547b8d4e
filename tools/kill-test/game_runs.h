#pragma once
// One headless run of the game, ended by SIGKILL at a chosen moment: either at a step of a file write
// (the process is traced, and killed when it is about to make its n-th change to the data folder) or
// at a moment of the wall clock, measured from the start or from one of its save lines.

#include <filesystem>
#include <string>
#include <vector>

namespace killtest {

// A change the game makes to its data folder, as one system call: creating or truncating a file,
// writing to one, renaming, removing, making a folder. The log's appends are left out: they are not
// saves. Flushes and closes change nothing a crash could see.
struct FileStep {
  std::string kind;            // "create", "write", "rename", "remove", "truncate", "mkdir"
  std::string file;            // the name in the data folder it changes (for a rename, the new name)
  std::string from;            // a rename's old name
  bool in_pause_save = false;  // between the "Application Pause" line and its "Save all data in game"
};

struct TracedRun {
  std::vector<FileStep> steps;  // every step the run began, the one it was killed at last
  bool killed = false;          // killed at steps.back(), before that step ran
  int pause_saves = 0;          // "Application Pause" lines the game wrote
  int finished_saves = 0;       // "Save all data in game" lines
  std::string error;            // why the run could not be done (spawn, trace or a hang)
};

// Runs `command` traced; kills it just before its `kill_at`-th step (1-based), or never when 0.
TracedRun RunTraced(const std::vector<std::string>& command, const std::filesystem::path& data_dir,
                    int kill_at);

struct TimedKill {
  int after_save_start = 0;  // wait for this "Application Pause" line first (1-based); 0 from the start
  double delay_seconds = 0;  // then this long
};

struct TimedRun {
  bool killed = false;
  double seconds = 0;               // from the start to the kill or the end
  std::vector<double> save_starts;  // seconds at which each "Application Pause" line arrived
  std::vector<double> save_ends;    // and each "Save all data in game"
  std::string error;
  // Killed after a save's first line and before its last one (what the game wrote before it died).
  bool KilledInsideSave() const { return killed && save_starts.size() > save_ends.size(); }
};

// Runs `command` with its standard error read line by line; kills it as `kill` says, or never when
// `kill` is null.
TimedRun RunTimed(const std::vector<std::string>& command, const TimedKill* kill);

}  // namespace killtest
