// sneakout-kill-test: kills the headless game again and again on one data folder, mostly while it
// saves, and checks after every kill that no file it keeps was damaged or lost.
//
// Each trial kills the game in one of three ways:
//   - at a file step: the game runs traced and is killed just before one of its changes to the data
//     folder (creating, writing or renaming a file...), chosen at random among the steps of a run, so
//     every such kill falls inside a save and every step of a write gets its turn;
//   - in a save: at a random moment within about one save's length after a random "Application
//     Pause" line, which is written just before the save starts;
//   - anywhere: at a random moment of the whole run.
// While the folder lacks the files the game writes only on its first run (settings.json, device_id),
// the kills aim at the steps that write them.
//
// After each kill every file of the folder must be the one from before the trial, byte for byte, or
// a new one that the game's own readers take whole; a file that was there must still be there. The
// log may only have grown, and no line the game logged may refuse a file. Temp files of interrupted
// writes are counted and must be gone once the file they belong to is written again.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <signal.h>

#include "kill-test/folder_check.h"
#include "kill-test/game_runs.h"
#include "persistence/hash_lib.h"
#include "platform/log.h"

namespace {
namespace fs = std::filesystem;
using namespace killtest;

constexpr const char* kUsage = R"(Usage: sneakout-kill-test --game SNEAKOUT --data-dir DIR [options]

Kills the headless game with SIGKILL, mostly while it saves, and checks its data folder after each kill.
DIR is emptied first and kept across the trials.

Options:
  --trials N        how many kills (default 1000)
  --seed N          seed of the random choice of moments (default 1)
  --frames N        frames of each run (default 150)
  --pause-every N   the game pauses and resumes, and so saves twice, every N frames (default 10)
  --verbose         one line per trial
)";

struct Options {
  std::string game;
  fs::path data_dir;
  int trials = 1000;
  uint64_t seed = 1;
  int frames = 150;
  int pause_every = 10;
  bool verbose = false;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--verbose") {
      o.verbose = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "sneakout-kill-test: unknown option or missing value: %s\n", argv[i]);
      return false;
    }
    const char* v = argv[++i];
    char* end = nullptr;
    const long long n = std::strtoll(v, &end, 10);
    const bool number = end != v && *end == '\0' && n >= 0;
    if (a == "--game") {
      o.game = v;
    } else if (a == "--data-dir") {
      o.data_dir = v;
    } else if (number && a == "--trials") {
      o.trials = static_cast<int>(n);
    } else if (number && a == "--seed") {
      o.seed = static_cast<uint64_t>(n);
    } else if (number && n > 0 && a == "--frames") {
      o.frames = static_cast<int>(n);
    } else if (number && n > 0 && a == "--pause-every") {
      o.pause_every = static_cast<int>(n);
    } else {
      std::fprintf(stderr, "sneakout-kill-test: bad option %s %s\n", std::string(a).c_str(), v);
      return false;
    }
  }
  if (o.game.empty() || o.data_dir.empty()) {
    std::fputs(kUsage, stderr);
    return false;
  }
  return true;
}

std::vector<std::string> Command(const Options& o, const fs::path& folder, uint64_t seed) {
  return {o.game,          "--headless",
          "--frames",      std::to_string(o.frames),
          "--seed",        std::to_string(seed),
          "--data-dir",    folder.string(),
          "--pause-every", std::to_string(o.pause_every)};
}

bool IsOneTime(std::string_view name) {
  const Role role = RoleOf(name);
  if (role == Role::Settings || role == Role::DeviceId) return true;
  if (role != Role::Temp) return false;
  return name.starts_with("settings.json.") || name.starts_with("device_id.");
}

// Which save a step belongs to, for the summary.
std::string SaveOf(const FileStep& step) {
  if (step.in_pause_save) return "pause or resume save";
  if (IsOneTime(step.file)) return "first-run file";
  const Role role = RoleOf(step.file);
  const bool record = role == Role::PlayerRecord || role == Role::SoundRecord ||
                      (role == Role::Temp && Describe(step.file).find("record") != std::string::npos);
  return record ? "quit save" : "other";
}

std::string StepName(const FileStep& step) {
  const bool temp = RoleOf(step.file) == Role::Temp;
  if (step.kind == "create" || step.kind == "write")
    return step.kind + (temp ? " the temp file" : " the file itself");
  if (step.kind == "rename") return "rename over the file";
  if (step.kind == "remove") return temp ? "remove a stale temp file" : "remove a file";
  return step.kind;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Tally(std::map<std::string, int>& counts, const std::string& key) {
  ++counts[key];
}

std::string Join(const std::map<std::string, int>& counts) {
  std::string out;
  for (const auto& [key, n] : counts) out += (out.empty() ? "" : ", ") + key + " " + std::to_string(n);
  return out.empty() ? "-" : out;
}

struct Calibration {
  int first_run_steps = 0;  // steps up to the last one that writes a first-run file
  int steps = 0;            // file steps of a run on a folder that has everything
  int saves = 0;            // "Application Pause" lines of such a run
  double save_seconds = 0;  // the median length of a save
  double run_seconds = 0;
};

bool Calibrate(const Options& o, const fs::path& folder, Calibration& c) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  const TracedRun fresh = RunTraced(Command(o, folder, 1), folder, 0);
  const TracedRun steady = RunTraced(Command(o, folder, 1), folder, 0);
  const TimedRun timed = RunTimed(Command(o, folder, 1), nullptr);
  fs::remove_all(folder, ec);
  for (const TracedRun* run : {&fresh, &steady}) {
    if (!run->error.empty()) {
      std::fprintf(stderr, "sneakout-kill-test: the traced run failed: %s\n", run->error.c_str());
      return false;
    }
  }
  if (!timed.error.empty()) {
    std::fprintf(stderr, "sneakout-kill-test: the timed run failed: %s\n", timed.error.c_str());
    return false;
  }
  for (size_t i = 0; i < fresh.steps.size(); ++i)
    if (IsOneTime(fresh.steps[i].file)) c.first_run_steps = static_cast<int>(i) + 1;
  c.steps = static_cast<int>(steady.steps.size());
  c.saves = steady.pause_saves;
  std::vector<double> lengths;
  for (size_t i = 0; i < timed.save_starts.size() && i < timed.save_ends.size(); ++i)
    lengths.push_back(timed.save_ends[i] - timed.save_starts[i]);
  // A disk without a flush to wait for saves in microseconds; the timed kills still need a window.
  c.save_seconds = std::max(Median(lengths), 0.0005);
  c.run_seconds = timed.seconds;
  if (c.saves == 0 || c.steps == 0 || timed.save_starts.empty()) {
    std::fprintf(
        stderr,
        "sneakout-kill-test: the game did not save during a run of %d frames (%d pause lines, %d file "
        "steps); does it take --pause-every?\n",
        o.frames, c.saves, c.steps);
    return false;
  }
  return true;
}

struct Totals {
  int at_step = 0, in_save = 0, anywhere = 0, not_killed = 0, errors = 0;
  int during_save = 0, timed_inside_window = 0, timed_left_temp = 0;
  std::map<std::string, int> step_saves, step_kinds;
  int unchanged = 0;
  std::map<std::string, int> replaced;
  int temp_left = 0, temp_cleaned = 0;
  std::vector<std::string> corrupt, lost, refused, disk_full;
  std::set<std::string> unknown;
};

void Report(const std::string& what, int trial, const std::vector<std::string>& lines,
            std::vector<std::string>& into) {
  for (const std::string& line : lines) {
    std::fprintf(stderr, "trial %d: %s: %s\n", trial, what.c_str(), line.c_str());
    into.push_back("trial " + std::to_string(trial) + ": " + line);
  }
}

void Add(Totals& t, const FolderVerdict& v, int trial) {
  t.unchanged += v.unchanged;
  for (const std::string& name : v.replaced) Tally(t.replaced, Describe(name));
  t.temp_cleaned += static_cast<int>(v.temp_cleaned.size());
  Report("CORRUPT", trial, v.corrupt, t.corrupt);
  Report("LOST", trial, v.lost, t.lost);
  Report("the game logged", trial, v.refused, t.refused);
  Report("the disk was full", trial, v.disk_full, t.disk_full);
  t.unknown.insert(v.unknown.begin(), v.unknown.end());
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!Parse(argc, argv, o)) return 2;
  if (const char* phrase = std::getenv("SNEAKOUT_SAVE_PASSPHRASE"); phrase && *phrase)
    sneakout::HashLib::SetPassPhrase(phrase);
  // The game's readers say what they refuse; the check collects that itself.
  platform::log::SetStderrLevel(platform::log::Level::Error);
  std::error_code ec;
  o.data_dir = fs::absolute(o.data_dir).lexically_normal();
  if (o.data_dir.filename().empty()) o.data_dir = o.data_dir.parent_path();
  const fs::path scratch = o.data_dir.string() + ".check";
  const auto started = std::chrono::steady_clock::now();

  Calibration c;
  if (!Calibrate(o, o.data_dir.string() + ".calibrate", c)) return 1;
  std::printf(
      "kill-test: a run of %d frames takes %.2f s, saves %d times (a save takes %.2f ms) and makes %d file "
      "steps; a first run writes its one-time files within its first %d steps\n",
      o.frames, c.run_seconds, c.saves + 1, c.save_seconds * 1e3, c.steps, c.first_run_steps);
  std::fflush(stdout);

  fs::remove_all(o.data_dir, ec);
  fs::create_directories(o.data_dir, ec);
  std::mt19937_64 random(o.seed);
  auto uniform = [&random](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

  Totals t;
  for (int trial = 1; trial <= o.trials; ++trial) {
    std::vector<std::string> odd;
    const Snapshot before = TakeSnapshot(o.data_dir, &odd);
    const bool has_one_time_files = before.contains("settings.json") && before.contains("device_id");
    const uint64_t game_seed = random() % 1000000 + 1;
    const std::vector<std::string> command = Command(o, o.data_dir, game_seed);
    const double way = uniform(0, 1);
    const bool timed = has_one_time_files && way >= 0.5;
    std::string said;
    std::string error;
    bool killed = false;
    bool inside_save_window = false;
    if (!timed) {
      const int at = pick(1, has_one_time_files || c.first_run_steps == 0 ? c.steps : c.first_run_steps + 1);
      const TracedRun run = RunTraced(command, o.data_dir, at);
      error = run.error;
      killed = run.killed && error.empty();
      if (killed) {
        const FileStep& step = run.steps.back();
        ++t.at_step;
        ++t.during_save;
        Tally(t.step_saves, SaveOf(step));
        Tally(t.step_kinds, StepName(step));
        said = "killed before step " + std::to_string(at) + " (" + StepName(step) + " " + step.file + ", " +
               SaveOf(step) + ")";
      }
    } else {
      TimedKill kill;
      const bool at_save = way < 0.85;
      if (at_save) {
        kill.after_save_start = pick(1, c.saves);
        kill.delay_seconds = uniform(0, 1.5 * c.save_seconds);
      } else {
        kill.delay_seconds = uniform(0, c.run_seconds);
      }
      const TimedRun run = RunTimed(command, &kill);
      error = run.error;
      killed = run.killed && error.empty();
      if (killed) {
        ++(at_save ? t.in_save : t.anywhere);
        inside_save_window = run.KilledInsideSave();
        if (inside_save_window) ++t.timed_inside_window;
        char text[160];
        std::snprintf(text, sizeof text, "killed at %.4f s (%s)%s", run.seconds,
                      at_save ? ("save " + std::to_string(kill.after_save_start)).c_str() : "anywhere",
                      run.KilledInsideSave() ? ", inside a save" : "");
        said = text;
      }
    }
    if (!error.empty()) {
      ++t.errors;
      std::fprintf(stderr, "trial %d: %s\n", trial, error.c_str());
    } else if (!killed) {
      ++t.not_killed;
      said = "ran to the end";
    }
    const Snapshot after = TakeSnapshot(o.data_dir, &odd);
    const FolderVerdict v = Judge(before, after, scratch);
    int new_temp = 0;
    for (const std::string& name : v.temp_left) new_temp += before.contains(name) ? 0 : 1;
    t.temp_left += new_temp;
    if (killed && timed) {
      if (new_temp > 0) ++t.timed_left_temp;
      // A temp file left behind, or a save begun and not ended: either way it died saving.
      if (new_temp > 0 || inside_save_window) ++t.during_save;
    }
    Add(t, v, trial);
    for (const std::string& name : odd) t.unknown.insert(name + " (not a file)");
    if (o.verbose)
      std::printf("trial %d: seed %llu, %s; unchanged %d, replaced %zu, temp files %zu\n", trial,
                  static_cast<unsigned long long>(game_seed), said.c_str(), v.unchanged, v.replaced.size(),
                  v.temp_left.size());
  }

  // A run that is not killed must take the folder as it is and leave no stale temp file of the files
  // it wrote.
  const Snapshot before = TakeSnapshot(o.data_dir);
  const TimedRun last = RunTimed(Command(o, o.data_dir, 1), nullptr);
  const Snapshot after = TakeSnapshot(o.data_dir);
  const FolderVerdict v = Judge(before, after, scratch);
  Add(t, v, o.trials + 1);
  if (!last.error.empty() || last.killed) {
    ++t.errors;
    std::fprintf(stderr, "the last run, not killed, failed: %s\n", last.error.c_str());
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const int killed = t.at_step + t.in_save + t.anywhere;
  std::printf("kill-test: %d trials in %.1f s (seed %llu, --frames %d --pause-every %d)\n", o.trials, seconds,
              static_cast<unsigned long long>(o.seed), o.frames, o.pause_every);
  std::printf("  killed                      %d\n", killed);
  std::printf("    at a file step            %d  (%s)\n", t.at_step, Join(t.step_saves).c_str());
  std::printf("      by step                 %s\n", Join(t.step_kinds).c_str());
  std::printf("    timed, in a save          %d\n", t.in_save);
  std::printf("    timed, anywhere           %d\n", t.anywhere);
  std::printf("      of the timed kills, %d came between a save's first and last line, %d left a temp file\n",
              t.timed_inside_window, t.timed_left_temp);
  std::printf(
      "  kills during a save         %d  (every kill at a file step, and the timed ones seen inside)\n",
      t.during_save);
  std::printf("  ran to the end unkilled     %d\n", t.not_killed);
  std::printf("  files as before             %d\n", t.unchanged);
  std::printf("  files replaced, read whole  %s\n", Join(t.replaced).c_str());
  std::printf("  temp files left by kills    %d (removed later by the game: %d)\n", t.temp_left,
              t.temp_cleaned);
  std::string still;
  for (const std::string& name : v.temp_left) still += " " + name + " (" + Describe(name) + ")";
  std::printf("  temp files after a clean run %zu%s\n", v.temp_left.size(), still.c_str());
  if (!t.unknown.empty()) {
    std::string names;
    for (const std::string& name : t.unknown) names += " " + name;
    std::printf("  files the game does not own:%s\n", names.c_str());
  }
  std::printf("  corrupt files               %zu\n", t.corrupt.size());
  std::printf("  lost files                  %zu\n", t.lost.size());
  std::printf("  files refused or unsaved    %zu\n", t.refused.size());
  if (!t.disk_full.empty())
    std::printf(
        "  saves lost to a full disk   %zu (not counted against the game: the files stayed as they were)\n",
        t.disk_full.size());
  if (t.errors > 0) std::printf("  runs that failed            %d\n", t.errors);
  // Temp files of the records must not pile up: the clean run wrote both records.
  // One whose pid now belongs to a live process is kept by the game on purpose: it may be writing.
  int stale_record_temps = 0;
  for (const std::string& name : v.temp_left) {
    const pid_t pid = static_cast<pid_t>(std::atoi(name.substr(name.rfind(".tmp-") + 5).c_str()));
    if (!IsOneTime(name) && !(pid > 0 && ::kill(pid, 0) == 0)) ++stale_record_temps;
  }
  if (stale_record_temps > 0)
    std::printf("  FAIL: %d temp files of the records outlived a clean run that wrote them\n",
                stale_record_temps);
  const bool ok =
      t.corrupt.empty() && t.lost.empty() && t.refused.empty() && t.errors == 0 && stale_record_temps == 0;
  std::printf("kill-test: %s\n", ok ? "no file was damaged or lost" : "FAILED");
  return ok ? 0 : 1;
}
