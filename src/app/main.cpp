// sneakout: plays the game in a window, or headless for tests, bots and benchmarks.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/autoplay.h"
#include "app/chore_autoplay.h"
#include "app/game_registry.h"
#include "app/run_report.h"
#include "app/tom_spot.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/manager.h"
#include "host/headless/headless_host.h"
#include "host/headless/scripted_input.h"
#include "host/services/local_services.h"
#include "persistence/hash_lib.h"
#include "platform/log.h"
#include "platform/storage.h"

#if SNEAKOUT_HAS_DESKTOP
#include "core/game_manager.h"
#include "app/npc_overlay.h"
#include "host/desktop/desktop_host.h"
#include "pools/pool_name.h"
#include "world/enviroment_system.h"
#include "world/language_localization_data.h"
#endif

namespace {

struct Options {
  bool headless = false;
  bool help = false;
  int frames = -1;
  uint64_t seed = 1;
  int scene = 0;
  std::string data_dir;
  std::string asset_dir = SNEAKOUT_ASSET_DIR;
  std::string mode;  // "Easy", "Normal" or "Hard"; empty keeps the game's own
  std::string language;  // a language of the translation table; empty keeps the player record's
  std::string screenshot;
  std::string record;
  std::string replay;
  std::string report;
  std::optional<sneakout::TomSpot> place_tom;
  bool autoplay = false;
  std::string chore;  // a chore id: the run starts in the chore scene with it
  bool verbose = false;
  bool no_ads = false;        // this run only
  std::string ads_setting;    // "on" or "off": kept in the settings store for later runs
  int pause_at = -1;    // headless: frame before which the app is paused and resumed, as a phone would
  int pause_every = 0;  // headless: the same before every N-th frame; 0 never
#if SNEAKOUT_HAS_DESKTOP
  // Filled in two steps: ParseDesktopFlag writes the window flags during Parse, then main copies
  // the shared options in before RunDesktop.
  sneakout::DesktopOptions desktop;  // the window host's own flags
#endif
};

// Kept by hand beside Parse and the defaults: the 600 frames quoted here, for one, are set in
// RunHeadless, so change both together.
constexpr const char* kUsage = R"(Usage: sneakout [options]

Plays Sneakout in a window. Tom is grounded; get him out of the house.

Options:
  --headless          run without a window, sound or GPU (tests, bots, benchmarks)
  --frames N          stop after N frames (headless default: 600)
  --seed N            seed of the random source (default 1); same seed and input, same run
  --data-dir DIR      where saves, settings and the log live (default: $XDG_DATA_HOME/sneakout)
  --assets DIR        where scenes, sounds and sprites are read from
  --scene N           first scene by load index: 0 Loading, 1 Ingame, 2 MiniGame (default 0)
  --language L        the interface's language, kept as the settings' chooser keeps it: English,
                      China, France, Japan, Portuguese or Spanish
  --mode M            start the run in mode easy (nobody at home), normal (only the mother walks)
                      or hard (both parents walk; the default)
  --place-tom SPOT    once the run plays, put Tom at SPOT = X,Y,Z,YAW (F3 shows where he stands)
  --screenshot PATH   save a PNG of the last frame (window host)
  --record FILE       write the input of this run to FILE
  --replay FILE       play the input journal FILE (a window takes live input besides)
  --report FILE       when the run ends, write what it ended in (state, player, hash) to FILE as JSON
  --autoplay          a bot plays the missions through the game's input, says each one it finishes
                      and where it stopped, and ends a headless run when it is done; in the chore
                      scene it plays the chore and ends the run once the house is back
  --chore ID          start in the chore scene with chore ID (Game1 stains, Game2 trash, Game3 gate,
                      Game4 laps, Game5 shelf), as after a defeat; the house follows it
  --pause-at N        headless: send the pause and resume notices before frame N
  --pause-every N     headless: send them before every N-th frame, so the game saves on a schedule
  --no-ads            no adverts in this run: every skip is granted as if its advert was watched
  --ads on|off        keep adverts on or off for later runs too (the settings store's "ads_off")
  --verbose           debug lines on stderr too
  --help              this text
)";

// True only if strtoll used up the whole text and found a number: "12x" stops at the x and fails,
// and "" fails because end never leaves the start. A minus sign passes, so callers check the range
// themselves. `out` is written even on failure.
bool ParseInt(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end && *end == '\0' && end != text;
}

// "easy", "normal", "hard" in any case, as the game names the modes.
bool ParseMode(std::string_view text, std::string& mode) {
  for (const char* name : {"Easy", "Normal", "Hard"}) {
    const std::string_view known = name;
    // Equal lengths are settled first, which is what lets the loop below index `text` by the
    // positions of `known`.
    if (text.size() != known.size()) continue;
    bool same = true;
    // tolower is defined only for unsigned char values and EOF, hence the casts: a byte above 127
    // may be negative as a plain char.
    for (size_t i = 0; i < known.size(); ++i)
      same = same && std::tolower(static_cast<unsigned char>(text[i])) ==
                         std::tolower(static_cast<unsigned char>(known[i]));
    if (!same) continue;
    // Stores the table's spelling, not the user's: "hARD" comes out as "Hard". On a failed match
    // `mode` stays untouched.
    mode = name;
    return true;
  }
  return false;
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&](const char* flag) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "sneakout: %s needs a value\n", flag);
        return nullptr;
      }
      return argv[++i];
    };
    long long n = 0;
    if (a == "--headless")
      o.headless = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--place-tom") {
      const char* v = value(argv[i]);
      if (!v) return false;
      o.place_tom = sneakout::ParseTomSpot(v);
      if (!o.place_tom) {
        std::fprintf(stderr, "sneakout: --place-tom takes four numbers, X,Y,Z,YAW\n");
        return false;
      }
    } else if (a == "--mode") {
      const char* v = value(argv[i]);
      if (!v) return false;
      if (!ParseMode(v, o.mode)) {
        std::fprintf(stderr, "sneakout: --mode takes easy, normal or hard\n");
        return false;
      }
    }
    else if (a == "--autoplay")
      o.autoplay = true;
    else if (a == "--verbose")
      o.verbose = true;
    else if (a == "--no-ads")
      o.no_ads = true;
    else if (a == "--ads") {
      const char* v = value(argv[i]);
      if (!v) return false;
      o.ads_setting = v;
      if (o.ads_setting != "on" && o.ads_setting != "off") {
        std::fprintf(stderr, "sneakout: --ads takes on or off\n");
        return false;
      }
    }
    else if (a == "--frames" || a == "--seed" || a == "--scene" || a == "--pause-at" ||
             a == "--pause-every") {
      const char* v = value(argv[i]);
      if (!v || !ParseInt(v, n) || n < 0) {
        std::fprintf(stderr, "sneakout: %s takes a whole number >= 0\n", std::string(a).c_str());
        return false;
      }
      if (a == "--frames")
        o.frames = static_cast<int>(n);
      else if (a == "--seed")
        o.seed = static_cast<uint64_t>(n);
      else if (a == "--pause-at")
        o.pause_at = static_cast<int>(n);
      else if (a == "--pause-every")
        o.pause_every = static_cast<int>(n);
      else
        o.scene = static_cast<int>(n);
    } else if (a == "--chore") {
      const char* v = value(argv[i]);
      if (!v || !*v) return false;
      o.chore = v;
    } else if (a == "--data-dir" || a == "--assets" || a == "--screenshot" || a == "--record" ||
               a == "--replay" || a == "--report" || a == "--language") {
      const char* v = value(argv[i]);
      if (!v) return false;
      if (a == "--language")
        o.language = v;
      else if (a == "--data-dir")
        o.data_dir = v;
      else if (a == "--assets")
        o.asset_dir = v;
      else if (a == "--screenshot")
        o.screenshot = v;
      else if (a == "--record")
        o.record = v;
      else if (a == "--report")
        o.report = v;
      else
        o.replay = v;
    } else {
#if SNEAKOUT_HAS_DESKTOP
      std::string error;
      const int taken = sneakout::ParseDesktopFlag(argc, argv, i, o.desktop, &error);
      if (taken < 0) {
        std::fprintf(stderr, "sneakout: %s\n", error.c_str());
        return false;
      }
      if (taken > 0) {
        i += taken - 1;
        continue;
      }
#endif
      std::fprintf(stderr, "sneakout: unknown option %s (see --help)\n", argv[i]);
      return false;
    }
  }
  return true;
}

// The journal of --replay, or nothing; false, with the reason on stderr, when it cannot be read.
bool LoadReplay(const Options& o, std::optional<platform::ScriptedInput>& replay) {
  // No --replay counts as success and leaves the optional empty, so callers must test `replay`
  // before using it.
  if (o.replay.empty()) return true;
  std::string error;
  replay = platform::ScriptedInput::Load(o.replay, &error);
  if (replay) return true;
  std::fprintf(stderr, "sneakout: cannot replay %s: %s\n", o.replay.c_str(), error.c_str());
  return false;
}

// The bot of --autoplay, saying what it does on stdout; none without the flag.
std::unique_ptr<sneakout::Autoplay> MakeBot(const Options& o) {
  if (!o.autoplay || !o.chore.empty()) return nullptr;
  return std::make_unique<sneakout::Autoplay>([](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
}

// The bot of the chore scene, beside the house's: it acts only while a chore is on.
std::unique_ptr<sneakout::ChoreAutoplay> MakeChoreBot(const Options& o) {
  if (!o.autoplay) return nullptr;
  return std::make_unique<sneakout::ChoreAutoplay>([](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
}

// False, with the reason on stderr, when the report could not be written.
bool SaveReport(const Options& o, platform::GameEngine& engine, int frames, sneakout::Autoplay* bot) {
  if (o.report.empty()) return true;
  std::string error;
  nlohmann::ordered_json report = sneakout::RunReport(engine, frames);
  if (bot) {
    bot->RunEnded();
    report["autoplay"] = {{"ending", bot->ending()}, {"mission", bot->mission()}, {"missions_done", bot->missionsDone()}};
  }
  if (sneakout::WriteRunReport(o.report, report, &error)) return true;
  std::fprintf(stderr, "sneakout: cannot write the run report %s: %s\n", o.report.c_str(), error.c_str());
  return false;
}

// A failure here is only printed: unlike a failed report, it does not change the exit status.
void SaveRecording(const Options& o, const platform::InputRecorder& recorder) {
  std::string error;
  if (!recorder.Save(o.record, &error))
    std::fprintf(stderr, "sneakout: cannot write the input journal: %s\n", error.c_str());
}

// The run starts in `mode`, as if picked on the home screen: the application manager keeps it for the
// house to apply when it loads, and a house started on its own (--scene 1) takes it at once. Asked of
// the first frame's task queue, once the first scene is there, and again until one of them is.
void StartInMode(platform::Engine& engine, const std::string& mode) {
  if (mode.empty()) return;
  // The task runs after this call has returned, so it carries its own copy of the mode. The engine
  // is held by reference and has to outlive its queue.
  engine.tasks().Enqueue([&engine, mode] {
    // The manager is asked first: where both it and a GameManager exist, only its Mode is set here
    // and no mode event is sent.
    if (sneakout::Manager* manager = sneakout::Manager::Existing())
      manager->Mode = mode;
    else if (sneakout::GameManager::Instance())
      sneakout::InGameEvent::OnChangeModeMethod(mode);
    else
      StartInMode(engine, mode);
  });
}

// At the first frame, once the first scene (and, from the Loading scene, the player record) is in.
void StartInLanguage(platform::Engine& engine, const std::string& language) {
  if (language.empty()) return;
  engine.tasks().Enqueue([language] { sneakout::LanguageLocalizationData::ChangeLanguage(language); });
}

// The local stand-ins of the ad network, consent, analytics and attribution (host/services).
void InstallServices(const Options& o, platform::Engine& engine, bool window) {
  if (!o.ads_setting.empty()) engine.settings().SetInt("ads_off", o.ads_setting == "off" ? 1 : 0);
  platform::local_services::Options so;
  so.window = window;
  so.adsOff = o.no_ads;
  so.assetDir = o.asset_dir;
  platform::local_services::InstallLocalServices(engine, so);
}

int RunHeadless(const Options& o, const std::filesystem::path& data_dir) {
  platform::HeadlessOptions ho;
  ho.seed = o.seed;
  ho.asset_dir = o.asset_dir;
  ho.data_dir = data_dir;
  ho.first_scene = o.scene;
  platform::HeadlessHost host(ho);
  platform::Engine& engine = host.engine();
  engine.SetDataFolder(data_dir);
  sneakout::RegisterAllTypes(engine.registry());
  InstallServices(o, engine, false);
  StartInMode(engine, o.mode);
  StartInLanguage(engine, o.language);
  if (!o.chore.empty()) sneakout::StartWithChore(engine, o.chore);
  std::string error;
  std::optional<platform::ScriptedInput> replay;
  if (!LoadReplay(o, replay)) return 1;
  // Made before the first frame so the journal starts with the run.
  std::unique_ptr<platform::InputRecorder> recorder;
  if (!o.record.empty()) recorder = std::make_unique<platform::InputRecorder>(engine);
  if (!host.Start(&error)) {
    std::fprintf(stderr, "sneakout: %s\n", error.c_str());
    return 1;
  }
  const int frames = o.frames >= 0 ? o.frames : 600;
  bool placed = !o.place_tom;
  std::unique_ptr<sneakout::Autoplay> bot = MakeBot(o);
  std::unique_ptr<sneakout::ChoreAutoplay> chore_bot = MakeChoreBot(o);
  host.SetBeforeFrame([&](int frame) {
    if (replay) replay->ApplyFor(engine);
    if (chore_bot) chore_bot->BeforeFrame(engine);
    if (bot && !(chore_bot && chore_bot->engaged())) bot->BeforeFrame(engine);
    if (!placed) placed = sneakout::PlaceTom(*o.place_tom);
    const int at = o.pause_at, every = o.pause_every;
    const bool scheduled = every > 0 && frame > 0 && frame % every == 0;
    if (frame != at && !scheduled) return;
    host.Pause();
    host.Resume();
  });
  // The bot's run ends when it does, or at the frame limit.
  while (host.framesRun() < frames && !(bot && bot->finished()) && !(chore_bot && chore_bot->finished()))
    if (host.RunFrames(1) == 0) break;  // the game asked to quit
  // Taken before the quit, which tears the scene down.
  const bool reported = SaveReport(o, engine, host.framesRun(), bot.get());
  host.Quit();
  if (recorder) SaveRecording(o, *recorder);
  recorder.reset();
  std::printf("frames=%d simulated_seconds=%.3f live_objects=%zu\n", host.framesRun(), engine.time().time,
              engine.LiveObjectCount());
  return reported ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;
  if (o.help) {
    std::fputs(kUsage, stdout);
#if SNEAKOUT_HAS_DESKTOP
    std::fputs("\n", stdout);
    std::fputs(sneakout::DesktopHelp().c_str(), stdout);
#endif
    return 0;
  }
  if (o.verbose) platform::log::SetStderrLevel(platform::log::Level::Debug);
  // The save files' pass phrase is a setting: every install must use the same one (never logged).
  if (const char* phrase = std::getenv("SNEAKOUT_SAVE_PASSPHRASE"); phrase && *phrase)
    sneakout::HashLib::SetPassPhrase(phrase);
  const std::filesystem::path data_dir =
      o.data_dir.empty() ? platform::DefaultDataFolder() : std::filesystem::path(o.data_dir);
  std::string error;
  if (!platform::EnsureFolder(data_dir, &error)) {
    std::fprintf(stderr, "sneakout: cannot use the data folder: %s\n", error.c_str());
    return 1;
  }
  platform::log::OpenFile(data_dir / "sneakout.log");

  if (o.headless) return RunHeadless(o, data_dir);
#if SNEAKOUT_HAS_DESKTOP
  sneakout::DesktopOptions& d = o.desktop;
  d.seed = o.seed;
  d.first_scene = o.scene;
  d.asset_dir = o.asset_dir;
  d.data_dir = data_dir;
  d.frames = o.frames;
  d.screenshot = o.screenshot;
  if (!o.screenshot.empty()) d.fixed_step = true;
  std::optional<platform::ScriptedInput> replay;
  if (!LoadReplay(o, replay)) return 1;
  std::unique_ptr<platform::InputRecorder> recorder;
  d.prepare = [&o, &recorder](platform::Engine& engine) {
    sneakout::RegisterAllTypes(engine.registry());
    InstallServices(o, engine, true);
    StartInMode(engine, o.mode);
    StartInLanguage(engine, o.language);
    if (!o.chore.empty()) sneakout::StartWithChore(engine, o.chore);
    // Made before the first frame so the journal starts with the run.
    if (!o.record.empty()) recorder = std::make_unique<platform::InputRecorder>(engine);
  };
  bool placed = !o.place_tom;
  std::unique_ptr<sneakout::Autoplay> bot = MakeBot(o);
  std::unique_ptr<sneakout::ChoreAutoplay> chore_bot = MakeChoreBot(o);
  if (replay || o.place_tom || bot || chore_bot)
    d.before_frame = [&replay, &o, &placed, &bot, &chore_bot](platform::Engine& engine) {
      if (replay) replay->ApplyFor(engine);
      if (!placed) placed = sneakout::PlaceTom(*o.place_tom);
      if (chore_bot) chore_bot->BeforeFrame(engine);
      if (bot && !(chore_bot && chore_bot->engaged())) bot->BeforeFrame(engine);
    };
  bool reported = true;
  d.before_shutdown = [&o, &recorder, &reported, &bot](platform::Engine& engine) {
    reported = SaveReport(o, engine, static_cast<int>(engine.time().frameCount), bot.get());
    if (recorder) SaveRecording(o, *recorder);
    recorder.reset();
  };
  d.overlay_facts = [](platform::Engine& engine) {
    std::vector<std::pair<std::string, std::string>> facts;
    if (auto* gm = sneakout::GameManager::Instance()) {
      facts.emplace_back("state", std::string(platform::EnumToString(gm->_GameState)));
      const platform::Transform* focus = gm->_ObjectTransform.Get();
      facts.emplace_back("focus", focus ? focus->gameObject()->name() + " (" +
                                              std::string(platform::EnumToString(gm->_ObjectId)) + ")"
                                        : "-");
      if (!gm->DeadBy.empty()) facts.emplace_back("caught by", gm->DeadBy);
      if (const platform::Transform* tom = gm->_PlayerTransform.Get()) {
        // Where he stands and faces, for a level designer placing things and for bug reports.
        const platform::Vec3 p = tom->position();
        char at[96];
        std::snprintf(at, sizeof(at), "%.1f, %.1f, %.1f facing %.0f", p.x, p.y, p.z, tom->eulerAngles().y);
        facts.emplace_back("Tom", at);
      }
    }
    if (auto* rooms = engine.FindObjectOfType<sneakout::EnviromentSystem>())
      facts.emplace_back("room", std::string(platform::EnumToString(rooms->_Room)));
    sneakout::AddNpcFacts(engine, facts);
    return facts;
  };
  d.overlay_lines = [npc = std::vector<sneakout::WorldLine>()](
                        platform::Engine& engine, std::vector<sneakout::OverlayLine>& lines) mutable {
    npc.clear();
    sneakout::AddNpcLines(engine, npc);
    for (const sneakout::WorldLine& l : npc) lines.push_back({l.from, l.to, l.color});
  };
  const int status = sneakout::RunDesktop(d);
  return status == 0 && !reported ? 1 : status;
#else
  std::fprintf(stderr,
               "sneakout: this build has no window host yet. Run it headless:\n"
               "  sneakout --headless --frames 600\n");
  return 1;
#endif
}
