#include "host/services/local_services.h"

#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/storage.h"

namespace platform::local_services {

using nlohmann::ordered_json;

// The time is given in UTC, whatever the machine's time zone. The text is 20 characters for a
// four-digit year, so 32 bytes hold it with its end mark.
std::string TimeStamp(const WallTime& now) {
  const std::time_t t = static_cast<std::time_t>(now.unix_seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

LocalServices::LocalServices(Engine& engine)
    : ads(*this), consent(*this), analytics(*this), remoteConfig(*this), attribution(*this), java(*this),
      engine_(engine) {}

LocalServices::~LocalServices() {
  // Answers still waiting are dropped with the thread; what was written so far reaches the files.
  analytics.file.Flush(engine_);
  attribution.file.Flush(engine_);
}

uint64_t LocalServices::Due(int frames) const {
  // A delay below 1 counts as 1: at frame 100, Due(0) and Due(1) both give 101 and Due(6) gives
  // 106.
  return static_cast<uint64_t>(engine_.time().frameCount) + static_cast<uint64_t>(frames < 1 ? 1 : frames);
}

// The order matters: events run before the check for an unanswered form, so a form opened by an
// event is already seen. With autoAnswerFrames at 60, a form opened at frame 200 is answered at
// frame 260. The test for a negative value has to come before the cast, since -1 as an unsigned
// number would wrap the sum to the frame before the opening and answer at once.
void LocalServices::BeginFrame() {
  const auto frame = static_cast<uint64_t>(engine_.time().frameCount);
  thread_.RunDue(frame);
  std::vector<std::function<void()>> events;
  {
    std::lock_guard lock(main_mutex_);
    // The queue is swapped out and run without the lock, so an event may call PostToMain itself;
    // what it adds waits for the next frame.
    events.swap(main_events_);
  }
  for (auto& event : events) event();
  // A form nobody presses answers itself when the settings say so (headless runs and bots).
  if (consent.formShowing() && consent.settings.autoAnswerFrames >= 0 &&
      frame >= consent.form_opened_frame_ + static_cast<uint64_t>(consent.settings.autoAnswerFrames))
    consent.AnswerForm(consent.settings.autoAgree);
}

void LocalServices::PostToMain(std::function<void()> event) {
  // Calling an empty std::function throws, so an empty event is dropped here and not in
  // BeginFrame.
  if (!event) return;
  std::lock_guard lock(main_mutex_);
  main_events_.push_back(std::move(event));
}

void LocalServices::EndFrame() {
  analytics.file.Flush(engine_);
  attribution.file.Flush(engine_);
}

LocalServices& InstallLocalServices(Engine& engine, const Options& options) {
  LocalServices& local = engine.System<LocalServices>();
  local.options = options;
  // Either source is enough to switch adverts off. The same flag goes to the adverts and to
  // consent, so the two agree.
  const bool off = options.adsOff || engine.settings().GetInt("ads_off", 0) == 1;
  local.ads.settings.off = off;
  local.consent.settings.off = off;
  local.ads.settings.showSeconds = options.window ? 5.0f : 0.0f;
  // Headless nobody can press the form: it agrees after a second.
  local.consent.settings.autoAnswerFrames = options.window ? -1 : 60;
  if (off) local.ads.settings.initializeFrames = local.ads.settings.loadFrames = 1;
  services::ServiceHub& hub = services::Of(engine);
  hub.Plug(static_cast<services::AdNetwork*>(&local.ads));
  hub.Plug(static_cast<services::ConsentSdk*>(&local.consent));
  hub.Plug(static_cast<services::Analytics*>(&local.analytics));
  hub.Plug(static_cast<services::RemoteConfig*>(&local.remoteConfig));
  hub.Plug(static_cast<services::Attribution*>(&local.attribution));
  hub.Plug(static_cast<services::JavaBridge*>(&local.java));
  hub.SetDevice({"Desktop", "Linux", "LandscapeLeft"});
  if (off) log::Info("[Services] adverts are off: skips are granted without an advert");
  return local;
}

// --- Files ----------------------------------------------------------------------------------------

void JsonLinesFile::Append(Engine& engine, const std::string& line) {
  std::lock_guard lock(mutex_);
  // The old file is read once, before the first new line. Without that the next Flush, which
  // writes the whole text, would replace the lines of earlier runs.
  if (!text_) {
    text_.emplace();
    if (!engine.dataFolder().empty())
      if (auto old = ReadTextFile(engine.dataFolder() / name_)) {
        *text_ = std::move(*old);
        // A line cut short by an older build is closed, so the new lines stay lines.
        if (!text_->empty() && text_->back() != '\n') *text_ += '\n';
      }
  }
  *text_ += line;
  *text_ += '\n';
  dirty_ = true;
}

void JsonLinesFile::Flush(Engine& engine) {
  std::lock_guard lock(mutex_);
  // Without a data folder the lines stay in memory, where Lines can still read them.
  if (!dirty_ || !text_ || engine.dataFolder().empty()) return;
  std::string error;
  if (WriteTextFile(engine.dataFolder() / name_, *text_, &error)) {
    // dirty_ is cleared only after a successful write, so a failed one is tried again at the next
    // Flush. Clearing failing_ lets a later failure be logged anew.
    dirty_ = false;
    failing_ = false;
  } else if (!failing_) {
    failing_ = true;
    log::Warning("[Services] " + error + " (kept in memory; written once the folder takes it)");
  }
}

std::vector<std::string> JsonLinesFile::Lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  // Nothing is read from disk here: before the first Append the result is empty even if the file
  // has lines.
  if (!text_) return lines;
  size_t start = 0;
  while (start < text_->size()) {
    // Append ends each line with a newline, so "a\nb\n" gives "a" and "b": after "b", start is 4,
    // the size of the text, and the loop stops without an extra empty line.
    const size_t end = text_->find('\n', start);
    lines.push_back(text_->substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// --- Analytics ------------------------------------------------------------------------------------

void LocalAnalytics::CheckAndFixDependencies(std::function<void(services::DependencyStatus)> answer) {
  // The status is taken at the call, so a test that changes the field later does not alter this
  // answer.
  const services::DependencyStatus status = dependencies;
  owner_.thread().Post(owner_.Due(answerFrames), [answer = std::move(answer), status] {
    if (answer) answer(status);
  });
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<services::EventParameter>& parameters) {
  // Collection starts switched off, and events logged until it is enabled are dropped, not kept
  // for later.
  if (!enabled_) return;
  ordered_json line;
  line["time"] = TimeStamp(owner_.engine().WallClockNow());
  line["name"] = name;
  ordered_json params = ordered_json::object();
  // Parameters keep the order they were given in; if a name comes twice, the last value stays.
  for (const services::EventParameter& p : parameters) {
    switch (p.kind) {
      case services::EventParameter::Kind::Integer: params[p.name] = p.integer; break;
      case services::EventParameter::Kind::Floating: params[p.name] = p.floating; break;
      case services::EventParameter::Kind::Text: params[p.name] = p.text; break;
    }
  }
  line["params"] = std::move(params);
  // The replace handler puts a substitute character in place of invalid UTF-8, where the default
  // would throw.
  file.Append(owner_.engine(), line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// --- Remote configuration -------------------------------------------------------------------------

namespace {

// The booleans of one configuration file, in its order; a file that is missing is nothing, one that
// is broken is nothing with a warning that names it.
std::vector<std::pair<std::string, bool>> RemoteConfigRead(const std::filesystem::path& file) {
  std::vector<std::pair<std::string, bool>> values;
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return values;
  std::string error;
  const auto text = ReadTextFile(file, &error);
  if (!text) {
    log::Warning("[RemoteConfig] " + error);
    return values;
  }
  // With exceptions turned off, broken text gives a discarded value, which is not an object and so
  // ends in the warning below.
  const ordered_json json = ordered_json::parse(*text, nullptr, false);
  if (!json.is_object()) {
    log::Warning("[RemoteConfig] " + file.string() + " is not a JSON object; its values are ignored");
    return values;
  }
  for (const auto& [key, value] : json.items()) {
    // The service hands values over as text; "true"/"false" read as the booleans they name.
    if (value.is_boolean())
      values.emplace_back(key, value.get<bool>());
    else if (value.is_string() && (value == "true" || value == "false"))
      values.emplace_back(key, value == "true");
    else
      log::Warning("[RemoteConfig] " + file.string() + ": \"" + key + "\" is not a boolean; ignored");
  }
  return values;
}

// Values in `over` win and new keys go to the end: {a: true, b: false} overlaid with {b: true, c:
// true} gives {a: true, b: true, c: true}.
void RemoteConfigOverlay(std::vector<std::pair<std::string, bool>>& base, const std::vector<std::pair<std::string, bool>>& over) {
  for (const auto& [key, value] : over) {
    bool found = false;
    for (auto& entry : base)
      if (entry.first == key) {
        entry.second = value;
        found = true;
      }
    if (!found) base.emplace_back(key, value);
  }
}

}  // namespace

// The cache time is ignored, so each successful fetch reads the files again. The paths and the
// failure flag are settled at the call; the reading happens on the service thread.
void LocalRemoteConfig::Fetch(double, std::function<void(bool)> answer) {
  const bool fail = failFetch;
  std::filesystem::path shipped = owner_.options.assetDir.empty()
                                      ? std::filesystem::path()
                                      : owner_.options.assetDir / "config" / "remote_config.json";
  std::filesystem::path local =
      owner_.engine().dataFolder().empty() ? std::filesystem::path() : owner_.engine().dataFolder() / "remote_config.json";
  owner_.thread().Post(owner_.Due(answerFrames), [this, answer = std::move(answer), fail, shipped, local] {
    if (!fail) {
      auto values = RemoteConfigRead(shipped);
      // The player's data folder overrides the shipped file key by key. A missing file adds
      // nothing.
      RemoteConfigOverlay(values, RemoteConfigRead(local));
      // The lock ends with this block, before the answer runs, so the callback may call Activate,
      // which takes the same mutex.
      std::lock_guard lock(mutex_);
      fetched_ = std::move(values);
    }
    if (answer) answer(!fail);
  });
}

void LocalRemoteConfig::Activate() {
  std::lock_guard lock(mutex_);
  // Fetched values stay invisible to GetBool until this copy. A failed fetch leaves fetched_
  // alone, so activating after one repeats the last good set.
  active_ = fetched_;
}

std::optional<bool> LocalRemoteConfig::GetBool(const std::string& key) const {
  std::lock_guard lock(mutex_);
  for (const auto& [name, value] : active_)
    if (name == key) return value;
  // An unknown key gives no value, which keeps it apart from a key set to false.
  return std::nullopt;
}

// --- Attribution ----------------------------------------------------------------------------------

void LocalAttribution::LogAdRevenue(const services::AdRevenue& revenue) {
  ordered_json line;
  line["time"] = TimeStamp(owner_.engine().WallClockNow());
  line["monetization_network"] = revenue.monetizationNetwork;
  line["mediation_network"] = revenue.mediationNetwork;
  line["revenue"] = revenue.revenue;
  line["currency"] = revenue.currencyCode;
  ordered_json extra = ordered_json::object();
  for (const auto& [k, v] : revenue.additionalParameters) extra[k] = v;
  line["additional_parameters"] = std::move(extra);
  // This only warns; the revenue is still written to the file.
  if (!started_) log::Warning("[Attribution] advert revenue reported before the revenue module started");
  if (debug_) log::Debug("[Attribution] " + line.dump());
  file.Append(owner_.engine(), line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace platform::local_services
