// sneakout-soak: plays the real game headless for a long stretch of simulated time with a seeded
// random player, and fails on the first error line of the game's log, on a game that stops reaching
// the house, and on resident memory that keeps growing once the game has warmed up. Besides the
// player's input it pauses and resumes the app, reloads scenes, and quits and starts the game again
// on the same data folder, as a player does over weeks.
//
//   sneakout-soak [--minutes M] [--seed N] [--assets DIR] [--warmup-minutes W] [--max-growth MB_PER_HOUR]
//                 [--rss-reported-only] [--report-growth] [--keep-data] [--verbose]
//
// Built with sanitizers (scripts/soak), a sanitizer report ends the run at once. Their allocator holds
// freed memory back in a quarantine and keeps a record of every allocating call stack, so resident
// memory grows there with no leak in the game: a sanitizer build judges the heap in use (what the game
// holds), a plain build resident memory as well.

#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_registry.h"
#include "core/game_manager.h"
#include "core/manager.h"
#include "host/headless/headless_host.h"
#include "persistence/runtime_storage_data.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "player/player_handle.h"
#include "random_player.h"
#include "world/enviroment_system.h"

namespace {

namespace fs = std::filesystem;
using platform::log::Level;

constexpr int kFramesPerSecond = 60;
constexpr int64_t kFramesPerMinute = 60 * kFramesPerSecond;
constexpr int kCheckEvery = kFramesPerSecond;  // frames between reads of the log and the game's state
// The opening story (45 s unless skipped) and the loading screen hand over to the house in under a
// minute; a start that has not got there in this long is stuck.
constexpr int64_t kHouseWithin = 60 * kFramesPerSecond;

struct Options {
  double minutes = 60;
  uint64_t seed = 1;
  std::string asset_dir = SNEAKOUT_ASSET_DIR;
  double warmup_minutes = -1;  // -1: a sixth of the run
  double max_growth_mb_per_hour = 2;
  bool report_growth_only = false;
  bool rss_reported_only = false;
  bool keep_data = false;
  bool verbose = false;
};

constexpr const char* kUsage = R"(Usage: sneakout-soak [options]

Plays Sneakout headless with a seeded random player for simulated time, with pauses, scene reloads
and restarts on one data folder. Fails on an error line in the game's log, on a game that no longer
reaches the house, and on resident memory or the heap in use growing faster than allowed after the
warm-up. The game's log is read by the soak and kept in the data folder; none of it reaches stderr
unless --verbose.

Options:
  --minutes M             simulated minutes to play (default 60)
  --seed N                seed of the player and of every game start (default 1)
  --assets DIR            the game's assets folder
  --warmup-minutes W      memory is measured from here on (default: a sixth of the run)
  --max-growth MB         resident memory, and the heap in use, may grow this much per simulated hour
                          after the warm-up (default 2)
  --rss-reported-only     judge the heap in use only, and print resident memory (sanitizer builds,
                          whose allocator keeps a growing store of its own)
  --report-growth         print the memory growth but do not fail on it (short runs)
  --keep-data             keep the data folder after a run that passed (a failed run always keeps it)
  --verbose               the game's info lines on stderr too
  --help                  this text
)";

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 < argc) return argv[++i];
      std::fprintf(stderr, "sneakout-soak: %s needs a value\n", argv[i]);
      return nullptr;
    };
    auto number = [&](double& out, bool whole) {
      const char* v = value();
      if (!v) return false;
      char* end = nullptr;
      out = std::strtod(v, &end);
      if (end == v || *end != '\0' || !std::isfinite(out) || out < 0 || (whole && out != std::floor(out))) {
        std::fprintf(stderr, "sneakout-soak: %s takes a %snumber >= 0, not %s\n", std::string(a).c_str(),
                     whole ? "whole " : "", v);
        return false;
      }
      return true;
    };
    double n = 0;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (a == "--minutes") {
      if (!number(o.minutes, false)) return false;
    } else if (a == "--seed") {
      if (!number(n, true)) return false;
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--warmup-minutes") {
      if (!number(o.warmup_minutes, false)) return false;
    } else if (a == "--max-growth") {
      if (!number(o.max_growth_mb_per_hour, false)) return false;
    } else if (a == "--assets") {
      const char* v = value();
      if (!v) return false;
      o.asset_dir = v;
    } else if (a == "--report-growth") {
      o.report_growth_only = true;
    } else if (a == "--rss-reported-only") {
      o.rss_reported_only = true;
    } else if (a == "--keep-data") {
      o.keep_data = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else {
      std::fprintf(stderr, "sneakout-soak: unknown option %s (see --help)\n", argv[i]);
      return false;
    }
  }
  if (o.minutes <= 0) {
    std::fprintf(stderr, "sneakout-soak: --minutes must be more than 0\n");
    return false;
  }
  if (o.warmup_minutes >= o.minutes) {
    std::fprintf(stderr, "sneakout-soak: the warm-up must end before the run does\n");
    return false;
  }
  return true;
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the game holds on the heap now, without what the allocator keeps for later (freed memory not yet
// given back, and under AddressSanitizer its quarantine): when resident memory grows, this tells a
// leak from an allocator that keeps more.
double HeapMegabytes() {
#if defined(__SANITIZE_ADDRESS__)
  const double bytes = static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  const double bytes = static_cast<double>(info.uordblks + info.hblkhd);
#endif
  return bytes / (1024.0 * 1024.0);
}

fs::path MakeDataFolder() {
  std::string pattern = (fs::temp_directory_path() / "sneakout-soak-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// What the game's log said, read a second at a time so that an hour of lines is never held at once:
// every error line (the run fails on the first), and the warnings grouped by their text with the
// numbers taken out.
class LogWatch {
 public:
  struct Kind {
    int64_t count = 0;
    std::string example;
    std::string first_seen;
  };

  LogWatch() : capture_(std::make_unique<platform::log::Capture>()) {}

  // Reads what was written since the last read; `where` says when, for the report. The Loading scene
  // loaded over a running game brings a second copy of each process-wide singleton, which destroys
  // itself with an error line: `reloaded_loading` takes those lines as expected.
  void Read(const std::string& where, bool reloaded_loading = false) {
    // The new capture first, so that no line falls between the two.
    auto fresh = std::make_unique<platform::log::Capture>();
    const auto lines = capture_->Lines();
    capture_ = std::move(fresh);
    lines_ += static_cast<int64_t>(lines.size());
    for (const auto& [level, text] : lines) {
      if (level == Level::Error && reloaded_loading && IsSecondSingleton(text)) {
        ++second_singletons_;
        continue;
      }
      if (level == Level::Error) errors_.push_back(where + ": E " + text);
      if (level != Level::Warning) continue;
      ++warnings_;
      Kind& kind = warning_kinds_[Shape(text)];
      if (kind.count++ == 0) {
        kind.example = text;
        kind.first_seen = where;
      }
    }
  }

  const std::vector<std::string>& errors() const { return errors_; }
  int64_t warnings() const { return warnings_; }
  int64_t lines() const { return lines_; }
  const std::map<std::string, Kind>& warningKinds() const { return warning_kinds_; }
  int64_t secondSingletons() const { return second_singletons_; }

 private:
  static bool IsSecondSingleton(std::string_view text) {
    constexpr std::string_view kStart = "Another instance of ",
                               kEnd = " is already exist! Destroying self...";
    return text.size() > kStart.size() + kEnd.size() && text.starts_with(kStart) && text.ends_with(kEnd);
  }

  // The text with every run of digits as "#", so one warning about many objects is one kind.
  static std::string Shape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] >= '0' && text[i] <= '9') {
        out += '#';
        while (i + 1 < text.size() && ((text[i + 1] >= '0' && text[i + 1] <= '9') || text[i + 1] == '.')) ++i;
      } else {
        out += text[i];
      }
    }
    return out;
  }

  std::unique_ptr<platform::log::Capture> capture_;
  std::vector<std::string> errors_;
  int64_t warnings_ = 0;
  int64_t lines_ = 0;
  int64_t second_singletons_ = 0;
  std::map<std::string, Kind> warning_kinds_;
};

struct Sample {
  double minute = 0;
  double rss_mb = 0;
  double heap_mb = 0;
  size_t live_objects = 0;
  int session = 0;
};

class Soak {
 public:
  Soak(const Options& options, fs::path data)
      : o_(options),
        data_(std::move(data)),
        player_(options.seed, frame_),
        director_(options.seed ^ 0x50a4c0ffeeULL) {}

  int Run();

 private:
  platform::Engine& engine() { return host_->engine(); }
  double Minute() const { return static_cast<double>(frame_) / kFramesPerMinute; }
  std::string Where() const {
    char text[96];
    std::snprintf(text, sizeof(text), "frame %lld (%.2f min, start %d)", static_cast<long long>(frame_),
                  Minute(), session_);
    return text;
  }

  bool StartGame(std::string* error);
  void EndGame(bool quit_notice);
  void OneFrame();
  void PauseAndResume();
  void Reload();
  void Restart();
  void ScheduleNextEvent();
  // False, with `failure_` set, when the run must stop.
  bool Check();
  void Fail(std::string reason) {
    if (failure_.empty()) failure_ = std::move(reason);
  }
  Sample SampleMemory();
  void Report(double wall_seconds);

  const Options& o_;
  fs::path data_;
  int64_t frame_ = 0;  // over every start; the player's notes count by it
  int64_t total_ = 0;  // frames to play
  soak::RandomPlayer player_;
  platform::Random director_;
  std::unique_ptr<platform::HeadlessHost> host_;
  LogWatch log_;

  int session_ = 0;
  int64_t next_event_ = 0;
  int planned_events_ = 0;
  std::string failure_;

  int64_t restarts_ = 0, killed_ = 0, game_quits_ = 0, pauses_ = 0, paused_frames_ = 0;
  std::map<int, int64_t> reloads_;
  int scenes_ = 0;  // in the catalog, which says which load indices exist
  // The last scene loaded in this start (-1: none yet) and the frame it was loaded on, to tell a start
  // that stalls.
  int loaded_scene_ = -1;
  int64_t loaded_at_ = 0;
  float lowest_tom_ = 1e9f, highest_tom_ = -1e9f;
  platform::Vec3 tom_at_{0, 0, 0};
  int64_t tom_scene_ = -1;
  int tom_session_ = 0;
  double walked_ = 0;
  std::map<std::string, int64_t> rooms_;  // frames spent in each room of the house, by its name

  int64_t warmup_frame_ = 0;
  std::optional<Sample> warm_;
  std::vector<Sample> samples_;
  std::vector<int64_t> sample_frames_;
};

bool Soak::StartGame(std::string* error) {
  ++session_;
  sneakout::RuntimeStorageData::ForgetProcessState();
  platform::log::OpenFile(data_ / "sneakout.log");
  platform::HeadlessOptions ho;
  ho.seed = o_.seed * 1000003ULL + static_cast<uint64_t>(session_);
  ho.asset_dir = o_.asset_dir;
  ho.data_dir = data_;
  ho.first_scene = 0;
  host_ = std::make_unique<platform::HeadlessHost>(ho);
  engine().SetDataFolder(data_);
  scenes_ = static_cast<int>(engine().sceneCatalog().scene_files.size());
  sneakout::RegisterAllTypes(engine().registry());
  loaded_scene_ = -1;
  engine().AddSceneLoadedListener([this](int index) {
    if (index == 0 && loaded_scene_ >= 0) log_.Read(Where() + ", loading the Loading scene again", true);
    loaded_scene_ = index;
    loaded_at_ = frame_;
  });
  player_.NewSession(engine());
  player_.Note("game started, seed " + std::to_string(ho.seed));
  host_->SetBeforeFrame([this](int) { player_.BeforeFrame(engine()); });
  return host_->Start(error);
}

// A quit sends the quit notice; a process the phone kills after it went to the background got the
// pause notice only.
void Soak::EndGame(bool quit_notice) {
  if (quit_notice) {
    host_->Quit();
  } else {
    host_->Pause();
  }
  host_.reset();
  platform::log::CloseFile();
}

void Soak::OneFrame() {
  if (host_->RunFrames(1) == 0) {
    // The game asked to quit: the player starts it again.
    ++game_quits_;
    player_.Note("the game quit by itself");
    Restart();
    return;
  }
  ++frame_;
}

void Soak::PauseAndResume() {
  ++pauses_;
  // Going to the background lifts every finger half the time; a desktop window may keep its keys.
  if (director_.Value() < 0.5f) player_.ReleaseAll(engine());
  // Mostly no frame runs in the background; a desktop window left open runs a few.
  const int frames = director_.Value() < 0.7f ? 0 : director_.Range(1, 61);
  player_.Note("pause, " + std::to_string(frames) + " frames, resume");
  host_->Pause();
  host_->SetBeforeFrame(nullptr);
  for (int i = 0; i < frames && frame_ < total_; ++i) {
    if (host_->RunFrames(1) == 0) break;
    ++frame_;
    ++paused_frames_;
  }
  host_->SetBeforeFrame([this](int) { player_.BeforeFrame(engine()); });
  host_->Resume();
}

void Soak::Reload() {
  const int index = director_.Range(0, scenes_);
  ++reloads_[index];
  player_.Note("load scene " + std::to_string(index));
  // The house asked for while the opening story plays comes through the application manager, as the
  // story's end asks for it: the house reads from the manager which scene it is.
  sneakout::Manager* manager = sneakout::Manager::Existing();
  if (index == 1 && manager && manager->Scene == sneakout::Scene::Loading)
    manager->LoadScene(sneakout::Scene::Ingame);
  else
    engine().LoadScene(index);
}

void Soak::Restart() {
  ++restarts_;
  const bool quit_notice = director_.Value() < 0.7f;
  if (!quit_notice) ++killed_;
  player_.Note(quit_notice ? "quit, start again" : "pause, killed in the background, start again");
  log_.Read(Where());
  EndGame(quit_notice);
  log_.Read(Where() + ", quitting");
  std::string error;
  if (!StartGame(&error)) Fail("the game did not start again: " + error);
}

// A reload and a restart in the first half minute, so even a one-minute run has both; afterwards a
// reload, a restart or a pause every 15 to 75 simulated seconds. Quick pauses come on their own.
void Soak::ScheduleNextEvent() {
  const int64_t gap = planned_events_ < 2 ? director_.Range(10, 21) : director_.Range(15, 76);
  next_event_ = frame_ + gap * kFramesPerSecond;
}

bool Soak::Check() {
  log_.Read(Where());
  if (!log_.errors().empty()) Fail("an error line in the game's log at " + log_.errors().front());
  if (!failure_.empty()) return false;
  const int64_t since = frame_ - loaded_at_;
  if (loaded_scene_ == 0 && since > kHouseWithin) {
    Fail("still on the loading screen " + std::to_string(since / kFramesPerSecond) +
         " s after it loaded, at " + Where());
    return false;
  }
  if (loaded_scene_ == 1 && since > 5 * kFramesPerSecond) {
    const sneakout::GameManager* gm = sneakout::GameManager::Instance();
    if (!gm || gm->_GameState == sneakout::GameManager::GameState::None) {
      Fail("the house has not begun to play " + std::to_string(since / kFramesPerSecond) +
           " s after it loaded, at " + Where());
      return false;
    }
  }
  if (const auto* rooms = engine().FindObjectOfType<sneakout::EnviromentSystem>())
    rooms_[std::string(platform::EnumToString(rooms->_Room))] += kCheckEvery;
  if (const auto* tom = engine().FindObjectOfType<sneakout::PlayerHandle>()) {
    const platform::Vec3 at = tom->transform()->position();
    // A new start or a new scene puts him back at the start: only steps within one scene count.
    if (tom_scene_ == loaded_at_ && tom_session_ == session_)
      walked_ += glm::length(platform::Vec2(at.x - tom_at_.x, at.z - tom_at_.z));
    tom_at_ = at;
    tom_scene_ = loaded_at_;
    tom_session_ = session_;
    const float y = at.y;
    lowest_tom_ = std::min(lowest_tom_, y);
    highest_tom_ = std::max(highest_tom_, y);
    // Below the house's ground floor he has fallen out of the world.
    if (y < -20) {
      Fail("Tom fell out of the house (height " + std::to_string(y) + ") at " + Where());
      return false;
    }
  }
  return true;
}

Sample Soak::SampleMemory() {
  return {Minute(), ResidentMegabytes(), HeapMegabytes(), engine().LiveObjectCount(), session_};
}

int Soak::Run() {
  const auto wall_start = std::chrono::steady_clock::now();
  total_ = std::max<int64_t>(1, std::llround(o_.minutes * kFramesPerMinute));
  const double warmup_minutes = o_.warmup_minutes >= 0 ? o_.warmup_minutes : o_.minutes / 6;
  warmup_frame_ = static_cast<int64_t>(std::llround(warmup_minutes * kFramesPerMinute));
  // Six samples between the warm-up and the end, the last at the end.
  for (int i = 1; i <= 6; ++i) sample_frames_.push_back(warmup_frame_ + (total_ - warmup_frame_) * i / 6);
  size_t next_sample = 0;
  const int64_t progress_every = o_.minutes >= 10 ? 5 * kFramesPerMinute : 0;

  std::string error;
  if (!StartGame(&error)) Fail("the game did not start: " + error);
  ScheduleNextEvent();
  while (failure_.empty() && frame_ < total_) {
    if (frame_ >= next_event_) {
      const float pick = director_.Value();
      if (planned_events_ == 0 || (planned_events_ >= 2 && pick < 0.45f))
        Reload();
      else if (planned_events_ == 1 || pick < 0.8f)
        Restart();
      else
        PauseAndResume();
      ++planned_events_;
      ScheduleNextEvent();
    } else if (director_.Value() < 1.0f / (30 * kFramesPerSecond)) {
      PauseAndResume();
    }
    if (!failure_.empty()) break;
    const int64_t before = frame_;
    OneFrame();
    if (frame_ / kCheckEvery != before / kCheckEvery && !Check()) break;
    if (!warm_ && frame_ >= warmup_frame_) warm_ = SampleMemory();
    while (next_sample < sample_frames_.size() && frame_ >= sample_frames_[next_sample] && frame_ < total_) {
      samples_.push_back(SampleMemory());
      ++next_sample;
    }
    if (progress_every && frame_ % progress_every == 0 && frame_ != before)
      std::fprintf(stderr, "soak: %.0f of %.0f simulated minutes, %.1f MB resident, %lld restarts\n",
                   Minute(), o_.minutes, ResidentMegabytes(), static_cast<long long>(restarts_));
  }
  if (failure_.empty()) samples_.push_back(SampleMemory());  // the end, with the game still running
  if (host_) {
    player_.Note("quit at the end");
    log_.Read(Where());
    EndGame(true);
    log_.Read(Where() + ", quitting at the end");
    if (!log_.errors().empty()) Fail("an error line in the game's log at " + log_.errors().front());
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  Report(wall);
  return failure_.empty() ? 0 : 1;
}

void Soak::Report(double wall_seconds) {
  const auto& c = player_.counts();
  std::printf("frames: %lld\n", static_cast<long long>(frame_));
  std::printf("simulated: %.2f min\n", Minute());
  std::printf("wall: %.1f s\n", wall_seconds);
  std::printf("seed: %llu\n", static_cast<unsigned long long>(o_.seed));
  std::printf(
      "starts: %d (restarts %lld, of which killed in the background %lld; the game quit by itself %lld)\n",
      session_, static_cast<long long>(restarts_), static_cast<long long>(killed_),
      static_cast<long long>(game_quits_));
  std::string loads;
  int64_t all_loads = 0;
  for (const auto& [index, count] : reloads_) {
    loads += " scene " + std::to_string(index) + ": " + std::to_string(count);
    all_loads += count;
  }
  std::printf("reloads: %lld (%s; the catalog has %d scenes)\n", static_cast<long long>(all_loads),
              loads.empty() ? "none" : loads.substr(1).c_str(), scenes_);
  std::printf("pauses: %lld (%lld frames run while paused)\n", static_cast<long long>(pauses_),
              static_cast<long long>(paused_frames_));
  std::printf(
      "input: %lld stick drags, %lld look drags, %lld taps (%lld at the centre), %lld touches cancelled, "
      "%lld action "
      "keys, %lld WASD holds, %lld gamepad pushes, %lld mouse looks, %lld clicks, %lld focus losses, %lld "
      "resizes\n",
      static_cast<long long>(c.stick_drags), static_cast<long long>(c.look_drags),
      static_cast<long long>(c.taps), static_cast<long long>(c.centre_taps),
      static_cast<long long>(c.cancelled_touches), static_cast<long long>(c.action_keys),
      static_cast<long long>(c.wasd_holds), static_cast<long long>(c.pad_pushes),
      static_cast<long long>(c.mouse_looks), static_cast<long long>(c.clicks),
      static_cast<long long>(c.focus_losses), static_cast<long long>(c.resizes));
  std::printf("errands: %lld, %lld of them clicked what they went for\n", static_cast<long long>(c.errands),
              static_cast<long long>(c.errands_on_target));
  if (lowest_tom_ <= highest_tom_)
    std::printf("Tom: walked %.0f m, height %.2f to %.2f\n", walked_, lowest_tom_, highest_tom_);
  std::string rooms;
  for (const auto& [room, frames] : rooms_)
    rooms += " " + room + " " + std::to_string(frames / kFramesPerSecond) + " s,";
  if (!rooms.empty()) std::printf("rooms:%s\n", rooms.substr(0, rooms.size() - 1).c_str());
  std::printf("log: %lld lines, %zu error lines, %lld warnings of %zu kinds\n",
              static_cast<long long>(log_.lines()), log_.errors().size(),
              static_cast<long long>(log_.warnings()), log_.warningKinds().size());
  std::printf(
      "  expected: %lld lines of a second process-wide singleton destroying itself, after the Loading scene "
      "was loaded again\n",
      static_cast<long long>(log_.secondSingletons()));
  std::vector<std::pair<std::string, LogWatch::Kind>> kinds(log_.warningKinds().begin(),
                                                            log_.warningKinds().end());
  std::sort(kinds.begin(), kinds.end(),
            [](const auto& a, const auto& b) { return a.second.count > b.second.count; });
  for (const auto& [shape, kind] : kinds)
    std::printf("  warning x%lld, first at %s: %s\n", static_cast<long long>(kind.count),
                kind.first_seen.c_str(), kind.example.c_str());

  for (const Sample& s : samples_)
    std::printf("rss sample: %.2f min %.2f MB (heap in use %.2f MB, %zu live objects, start %d)\n", s.minute,
                s.rss_mb, s.heap_mb, s.live_objects, s.session);
  bool memory_failed = false;
  if (warm_ && !samples_.empty() && samples_.back().minute > warm_->minute) {
    const Sample& end = samples_.back();
    const double hours = (end.minute - warm_->minute) / 60;
    const double rss_growth = (end.rss_mb - warm_->rss_mb) / hours;
    const double heap_growth = (end.heap_mb - warm_->heap_mb) / hours;
    const bool judge_rss = !o_.report_growth_only && !o_.rss_reported_only;
    std::printf("rss at warm-up: %.2f MB at %.2f min\n", warm_->rss_mb, warm_->minute);
    std::printf("rss at the end: %.2f MB at %.2f min\n", end.rss_mb, end.minute);
    std::printf("rss growth: %.2f MB per simulated hour (limit %.2f%s)\n", rss_growth,
                o_.max_growth_mb_per_hour, judge_rss ? "" : ", reported only");
    std::printf(
        "heap in use: %.2f MB at warm-up, %.2f MB at the end, %.2f MB per simulated hour (limit %.2f%s)\n",
        warm_->heap_mb, end.heap_mb, heap_growth, o_.max_growth_mb_per_hour,
        o_.report_growth_only ? ", reported only" : "");
    if (failure_.empty() && judge_rss && rss_growth > o_.max_growth_mb_per_hour) {
      memory_failed = true;
      Fail("resident memory grew " + std::to_string(rss_growth) + " MB per simulated hour after the warm-up");
    }
    if (failure_.empty() && !o_.report_growth_only && heap_growth > o_.max_growth_mb_per_hour) {
      memory_failed = true;
      Fail("the heap in use grew " + std::to_string(heap_growth) +
           " MB per simulated hour after the warm-up");
    }
  } else if (failure_.empty()) {
    std::printf("rss growth: not measured (the run ended before the warm-up did)\n");
  }

  if (failure_.empty()) {
    std::printf("soak: passed\n");
    return;
  }
  std::printf("soak: FAILED: %s\n", failure_.c_str());
  for (size_t i = 1; i < log_.errors().size() && i < 10; ++i)
    std::printf("  also: %s\n", log_.errors()[i].c_str());
  if (!memory_failed) std::printf("the player's last actions:\n%s", player_.RecentActions().c_str());
  std::printf("the data folder and the game's log are kept in %s\n", data_.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;
  // The soak reads every line itself and reports what matters; the level past Error lets none through.
  platform::log::SetStderrLevel(o.verbose ? Level::Info
                                          : static_cast<Level>(static_cast<int>(Level::Error) + 1));
  const fs::path data = MakeDataFolder();
  if (data.empty()) {
    std::fprintf(stderr, "sneakout-soak: cannot make a data folder in %s\n",
                 fs::temp_directory_path().c_str());
    return 1;
  }
  // Named first, so that a run a sanitizer ends still says where the game's log is.
  std::printf("data folder: %s\n", data.c_str());
  std::fflush(stdout);
  Soak soak(o, data);
  const int result = soak.Run();
  if (result == 0 && !o.keep_data) {
    std::error_code ec;
    fs::remove_all(data, ec);
  } else if (result == 0) {
    std::printf("the data folder is kept in %s\n", data.c_str());
  }
  return result;
}
