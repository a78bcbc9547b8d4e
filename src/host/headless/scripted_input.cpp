/*
 * Holds a timeline of input events that is built by hand, recorded from a live engine or parsed
 * from JSON, and feeds it to an input system one frame at a time. The building methods go through
 * Add, which notes whether the list is still in frame order; readers sort it when they first need
 * to. ToJson and ReadEvent are the two halves of one format, so a field changed in one must change
 * in the other.
 */
#include "host/headless/scripted_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/json_depth.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/storage.h"

namespace platform {

namespace {

constexpr const char* kFormat = "sneakout-input";
constexpr int kVersion = 1;

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}

// These are the words ReadEvent tests for; a type named here but not there could be saved and then
// not loaded.
const char* TypeName(InputEvent::Type t) {
  switch (t) {
    case InputEvent::Type::Touch:
      return "touch";
    case InputEvent::Type::Pointer:
      return "pointer";
    case InputEvent::Type::MouseButton:
      return "button";
    case InputEvent::Type::Key:
      return "key";
    case InputEvent::Type::Text:
      return "text";
    case InputEvent::Type::Scroll:
      return "scroll";
    case InputEvent::Type::ScreenSize:
      return "screen";
    case InputEvent::Type::Stick:
      return "stick";
    case InputEvent::Type::Look:
      return "look";
  }
  return "";
}

Json Pair(Vec2 v) {
  return Json::array({v.x, v.y});
}

// Far beyond any window, and far from where a size stops fitting an int.
constexpr float kMaxScreenPixels = 65535;

// The JSON number as an int, or nothing when it is not a whole number or an int cannot hold it.
std::optional<int> WholeInt(const Json& j) {
  // Tested first because the JSON library also calls unsigned numbers integers, and a huge one
  // read as int64_t would wrap. 2147483647 passes with a 32-bit int, 2147483648 is refused.
  if (j.is_number_unsigned()) {
    const auto u = j.get<uint64_t>();
    if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
  } else if (j.is_number_integer()) {
    // Negative numbers from the parser come here. A number written 3.0 is a float to the parser,
    // so it takes neither branch and is refused.
    const auto n = j.get<int64_t>();
    if (std::in_range<int>(n)) return static_cast<int>(n);
  }
  return std::nullopt;
}

// The JSON number as a float, or nothing when it is not a number or a float cannot hold it (a replay
// of infinity would turn every position it touches into NaN, and could not be written back).
std::optional<float> FiniteFloat(const Json& j) {
  if (!j.is_number()) return std::nullopt;
  const auto f = static_cast<float>(j.get<double>());
  // 1e39 fits a double but not a float: with IEEE floats the cast gives infinity, which stops
  // here.
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}

// Reads one event object; "" or the reason it is refused.
std::string ReadEvent(const Json& j, ScriptedInput::Entry& out) {
  // `out` is filled along the way, so after a refusal it may be half set and must be dropped, as
  // FromJson does.
  if (!j.is_object()) return "expected an object";
  auto field = [&](const char* name) -> const Json* {
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
  };
  // Only an absent field is reported here. One that is present as null counts as found and is
  // refused by the type test that follows.
  auto need = [&](const char* name, std::string& why) -> const Json* {
    const Json* f = field(name);
    if (!f) why = std::string("no \"") + name + "\"";
    return f;
  };
  // Both numbers are checked before `v` is written, so a refused pair leaves it as it was.
  auto read_pair = [&](const char* name, Vec2& v) -> std::string {
    std::string why;
    const Json* f = need(name, why);
    if (!f) return why;
    if (!f->is_array() || f->size() != 2) return std::string("\"") + name + "\" must be [x, y]";
    const auto x = FiniteFloat((*f)[0]), y = FiniteFloat((*f)[1]);
    if (!x || !y)
      return std::string("\"") + name + "\" must be [x, y] of numbers a float can hold, got " + f->dump();
    v = {*x, *y};
    return {};
  };
  auto read_bool = [&](const char* name, bool& v) -> std::string {
    std::string why;
    const Json* f = need(name, why);
    if (!f) return why;
    if (!f->is_boolean()) return std::string("\"") + name + "\" must be true or false";
    v = f->get<bool>();
    return {};
  };
  auto read_int = [&](const char* name, int& v) -> std::string {
    std::string why;
    const Json* f = need(name, why);
    if (!f) return why;
    const auto n = WholeInt(*f);
    if (!n) return std::string("\"") + name + "\" must be a whole number an int can hold, got " + f->dump();
    v = *n;
    return {};
  };

  std::string why;
  const Json* frame = need("frame", why);
  if (!frame) return why;
  // An unsigned value of 2^63 or more wraps to a negative int64_t, so the same test refuses it.
  if (!frame->is_number_integer() || frame->get<int64_t>() < 0)
    return "\"frame\" must be a whole number >= 0";
  out.frame = frame->get<int64_t>();
  const Json* type = need("type", why);
  if (!type) return why;
  if (!type->is_string()) return "\"type\" must be a text";
  const std::string t = type->get<std::string>();
  InputEvent& e = out.event;
  if (t == "touch") {
    e.type = InputEvent::Type::Touch;
    if (auto w = read_int("finger", e.id); !w.empty()) return w;
    const Json* phase = need("phase", why);
    if (!phase) return why;
    // A phase that is not a text ends as nullopt too, so it gets the same message as an unknown
    // name.
    const auto p = phase->is_string() ? TouchPhaseFromName(phase->get<std::string>()) : std::nullopt;
    if (!p) return "\"phase\" must be Began, Moved, Stationary, Ended or Canceled";
    e.phase = *p;
    return read_pair("pos", e.position);
  }
  if (t == "pointer") {
    e.type = InputEvent::Type::Pointer;
    if (auto w = read_bool("down", e.down); !w.empty()) return w;
    return read_pair("pos", e.position);
  }
  if (t == "button") {
    e.type = InputEvent::Type::MouseButton;
    if (auto w = read_int("button", e.id); !w.empty()) return w;
    // read_int lets any int through, negatives included, so the range is checked here.
    if (e.id < 0 || e.id >= InputSystem::kMouseButtons) return "\"button\" must be 0, 1 or 2";
    return read_bool("down", e.down);
  }
  if (t == "key") {
    e.type = InputEvent::Type::Key;
    const Json* key = need("key", why);
    if (!key) return why;
    const auto k = key->is_string() ? KeyFromName(key->get<std::string>()) : std::nullopt;
    // Key::None is refused even if a name maps to it, since an event must name a real key.
    if (!k || *k == Key::None) return "\"key\" is not a key name: " + key->dump();
    e.key = *k;
    return read_bool("down", e.down);
  }
  if (t == "text") {
    e.type = InputEvent::Type::Text;
    const Json* text = need("text", why);
    if (!text) return why;
    if (!text->is_string()) return "\"text\" must be a text";
    e.text = text->get<std::string>();
    return {};
  }
  if (t == "scroll") {
    e.type = InputEvent::Type::Scroll;
    return read_pair("delta", e.position);
  }
  if (t == "screen") {
    e.type = InputEvent::Type::ScreenSize;
    if (auto w = read_pair("size", e.position); !w.empty()) return w;
    // Checked before the casts below, because casting a float that an int cannot hold is
    // undefined.
    if (e.position.x < 1 || e.position.y < 1 || e.position.x > kMaxScreenPixels ||
        e.position.y > kMaxScreenPixels)
      return "\"size\" must be from [1, 1] to [65535, 65535]";
    // Drops any fraction, so 1280.7 becomes 1280. ToJson writes sizes as ints, so a loaded size is
    // saved back unchanged.
    e.position = {static_cast<float>(static_cast<int>(e.position.x)),
                  static_cast<float>(static_cast<int>(e.position.y))};
    return {};
  }
  if (t == "stick") {
    e.type = InputEvent::Type::Stick;
    if (auto w = read_pair("move", e.position); !w.empty()) return w;
    // The slack is for rounded components: [0.7072, 0.7072] has a length of about 1.00013 and is
    // still accepted.
    if (glm::length(e.position) > 1.001f) return "\"move\" must be no longer than 1";
    return {};
  }
  if (t == "look") {
    e.type = InputEvent::Type::Look;
    return read_pair("delta", e.position);
  }
  return "unknown type \"" + t + "\"";
}

}  // namespace

// --- Building ------------------------------------------------------------------------------------------

ScriptedInput& ScriptedInput::Add(int64_t frame, InputEvent event) {
  // The event is dropped but the chain of calls goes on. Parsed events do not end here, as
  // ReadEvent refuses negative frames.
  if (frame < 0) {
    log::Warning("[ScriptedInput] event at frame " + std::to_string(frame) + " ignored");
    return *this;
  }
  // Only a step back breaks the order; an equal frame keeps it. With frames 5, 3, 7 the 3 clears
  // the flag and the 7 leaves it cleared until Sort runs.
  if (!entries_.empty() && frame < entries_.back().frame) sorted_ = false;
  entries_.push_back({frame, std::move(event)});
  return *this;
}

ScriptedInput& ScriptedInput::AddTouch(int64_t frame, int finger, TouchPhase phase, Vec2 position) {
  // The braces fill InputEvent in member order, so this line depends on type, id, phase and
  // position staying in that order.
  return Add(frame, {InputEvent::Type::Touch, finger, phase, position});
}

ScriptedInput& ScriptedInput::AddPointer(int64_t frame, Vec2 position, bool down) {
  InputEvent e{InputEvent::Type::Pointer};
  e.position = position;
  e.down = down;
  return Add(frame, e);
}

ScriptedInput& ScriptedInput::AddMouseButton(int64_t frame, int button, bool down) {
  InputEvent e{InputEvent::Type::MouseButton, button};
  e.down = down;
  return Add(frame, e);
}

ScriptedInput& ScriptedInput::AddKey(int64_t frame, Key key, bool down) {
  InputEvent e{InputEvent::Type::Key};
  e.key = key;
  e.down = down;
  return Add(frame, e);
}

ScriptedInput& ScriptedInput::AddText(int64_t frame, std::string text) {
  InputEvent e{InputEvent::Type::Text};
  e.text = std::move(text);
  return Add(frame, e);
}

ScriptedInput& ScriptedInput::AddScroll(int64_t frame, Vec2 delta) {
  InputEvent e{InputEvent::Type::Scroll};
  e.position = delta;
  return Add(frame, e);
}

ScriptedInput& ScriptedInput::AddScreenSize(int64_t frame, int width, int height) {
  InputEvent e{InputEvent::Type::ScreenSize};
  // Each side must be from 1 to 65535 if the script is to be read back from a journal, as
  // ReadEvent refuses other sizes.
  e.position = {static_cast<float>(width), static_cast<float>(height)};
  return Add(frame, e);
}

ScriptedInput& ScriptedInput::AddStick(int64_t frame, Vec2 direction) {
  InputEvent e{InputEvent::Type::Stick};
  // No longer than 1, with the same small slack, if the journal is to be read back.
  e.position = direction;
  return Add(frame, e);
}

ScriptedInput& ScriptedInput::AddLook(int64_t frame, Vec2 pixels) {
  InputEvent e{InputEvent::Type::Look};
  e.position = pixels;
  return Add(frame, e);
}

ScriptedInput& ScriptedInput::Tap(int64_t frame, Vec2 position, int finger) {
  // Landing and lifting are on separate frames: a tap at frame 10 begins at 10 and ends at 11.
  AddTouch(frame, finger, TouchPhase::Began, position);
  return AddTouch(frame + 1, finger, TouchPhase::Ended, position);
}

ScriptedInput& ScriptedInput::Drag(int64_t frame_from, int64_t frame_to, Vec2 from, Vec2 to, int finger) {
  if (frame_to < frame_from) {
    log::Warning("[ScriptedInput] drag from frame " + std::to_string(frame_from) + " back to " +
                 std::to_string(frame_to) + " ignored");
    return *this;
  }
  AddTouch(frame_from, finger, TouchPhase::Began, from);
  // Zero when both frames are equal, but then the loop does not run and nothing is divided by it;
  // the touch begins at `from` and ends at `to` without a move.
  const auto steps = static_cast<float>(frame_to - frame_from);
  // From x 0 to 100 over frames 10 to 14: Began at 0 on frame 10, Moved to 25, 50, 75 and 100 on
  // frames 11 to 14, then Ended at 100 on frame 15.
  for (int64_t f = frame_from + 1; f <= frame_to; ++f)
    AddTouch(f, finger, TouchPhase::Moved, Lerp(from, to, static_cast<float>(f - frame_from) / steps));
  return AddTouch(frame_to + 1, finger, TouchPhase::Ended, to);
}

ScriptedInput& ScriptedInput::Click(int64_t frame, Vec2 position) {
  // The left button travels as the pointer's own flag, so no button event is added.
  AddPointer(frame, position, true);
  return AddPointer(frame + 1, position, false);
}

ScriptedInput& ScriptedInput::MouseDrag(int64_t frame_from, int64_t frame_to, Vec2 from, Vec2 to) {
  if (frame_to < frame_from) {
    log::Warning("[ScriptedInput] mouse drag from frame " + std::to_string(frame_from) + " back to " +
                 std::to_string(frame_to) + " ignored");
    return *this;
  }
  AddPointer(frame_from, from, true);
  const auto steps = static_cast<float>(frame_to - frame_from);
  // Each move repeats down as true, because a pointer event with false would mean the button was
  // let go.
  for (int64_t f = frame_from + 1; f <= frame_to; ++f)
    AddPointer(f, Lerp(from, to, static_cast<float>(f - frame_from) / steps), true);
  return AddPointer(frame_to + 1, to, false);
}

ScriptedInput& ScriptedInput::HoldKey(int64_t frame_from, int64_t frame_to, Key key) {
  if (frame_to < frame_from) {
    log::Warning("[ScriptedInput] key hold from frame " + std::to_string(frame_from) + " back to " +
                 std::to_string(frame_to) + " ignored");
    return *this;
  }
  // One down event covers the whole hold, as a second one would count as an auto-repeat. PressKey
  // at frame 5 gives down at 5 and up at 6.
  AddKey(frame_from, key, true);
  return AddKey(frame_to + 1, key, false);
}

// --- Playing -------------------------------------------------------------------------------------------

void ScriptedInput::Sort() const {
  // Const, yet it may reorder the mutable list, so threads that share a script need it sorted
  // beforehand.
  if (sorted_) return;
  // Must be stable: a touch that begins and ends within one frame would otherwise risk ending
  // before it begins.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
  sorted_ = true;
}

const std::vector<ScriptedInput::Entry>& ScriptedInput::entries() const {
  Sort();
  // The reference is to the live list, so a later Add can invalidate iterators into it.
  return entries_;
}

int64_t ScriptedInput::lastFrame() const {
  // The call to entries() sorts first, so the last entry has the highest frame.
  return entries_.empty() ? -1 : entries().back().frame;
}

void ScriptedInput::Apply(int64_t frame, InputSystem& input) const {
  // Runs even when the frame has no events, so the input system still gets its frame opened.
  input.HostBeginFrame();
  Sort();
  // With entries at 2, 5, 5 and 9, frame 5 starts at the first 5 and stops at 9; frame 6 lands on
  // 9 and gives nothing. No position is kept between calls, so events of a frame that is never
  // asked for are not delivered later.
  auto first = std::lower_bound(entries_.begin(), entries_.end(), frame,
                                [](const Entry& e, int64_t f) { return e.frame < f; });
  for (auto it = first; it != entries_.end() && it->frame == frame; ++it) input.HostEvent(it->event);
}

void ScriptedInput::ApplyFor(Engine& engine) const {
  // InputRecorder stamps events with this same count, which is what lines a recording up with its
  // replay.
  Apply(engine.time().frameCount, engine.System<InputSystem>());
}

// --- The journal ---------------------------------------------------------------------------------------

std::string ScriptedInput::ToJson() const {
  // An explicit array, so an empty script is written as [] and not null, which FromJson would
  // refuse.
  Json events = Json::array();
  for (const Entry& entry : entries()) {
    const InputEvent& e = entry.event;
    Json j;
    j["frame"] = entry.frame;
    j["type"] = TypeName(e.type);
    // Only the fields a type uses are written; the others come back with their defaults.
    switch (e.type) {
      case InputEvent::Type::Touch:
        j["finger"] = e.id;
        j["phase"] = std::string(TouchPhaseName(e.phase));
        j["pos"] = Pair(e.position);
        break;
      case InputEvent::Type::Pointer:
        j["down"] = e.down;
        j["pos"] = Pair(e.position);
        break;
      case InputEvent::Type::MouseButton:
        j["button"] = e.id;
        j["down"] = e.down;
        break;
      case InputEvent::Type::Key:
        j["key"] = std::string(KeyName(e.key));
        j["down"] = e.down;
        break;
      case InputEvent::Type::Text:
        j["text"] = e.text;
        break;
      case InputEvent::Type::Scroll:
        j["delta"] = Pair(e.position);
        break;
      case InputEvent::Type::ScreenSize:
        j["size"] = Json::array({static_cast<int>(e.position.x), static_cast<int>(e.position.y)});
        break;
      case InputEvent::Type::Stick:
        j["move"] = Pair(e.position);
        break;
      case InputEvent::Type::Look:
        j["delta"] = Pair(e.position);
        break;
    }
    events.push_back(std::move(j));
  }
  Json root;
  root["format"] = kFormat;
  root["version"] = kVersion;
  root["events"] = std::move(events);
  // Text events came through the input system's UTF-8 check or the parser; replace is a last guard
  // so a hand-built script can never make the dump throw.
  return root.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<ScriptedInput> ScriptedInput::FromJson(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ScriptedInput> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Runs on the raw text, before the parser builds nested values from it.
  if (JsonNestsTooDeep(text))
    return fail("it nests deeper than " + std::to_string(kMaxJsonNesting) + " levels");
  // The false turns parser exceptions off; bad text gives a discarded value, tested next.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) return fail("not JSON");
  if (!root.is_object()) return fail("expected an object with \"events\"");
  if (auto it = root.find("format"); it == root.end() || *it != kFormat)
    return fail(std::string("\"format\" is not \"") + kFormat + "\"");
  // The integer test matters because the library compares 1.0 and 1 as equal, so 1.0 would
  // otherwise pass.
  if (auto it = root.find("version"); it == root.end() || !it->is_number_integer() || *it != kVersion)
    return fail("unsupported \"version\" (this build reads " + std::to_string(kVersion) + ")");
  const auto events = root.find("events");
  if (events == root.end() || !events->is_array()) return fail("\"events\" must be a list");
  ScriptedInput script;
  for (size_t i = 0; i < events->size(); ++i) {
    Entry entry;
    // The first bad event ends the load and the script built so far is dropped. The index in the
    // message counts from 0.
    if (auto why = ReadEvent((*events)[i], entry); !why.empty())
      return fail("events[" + std::to_string(i) + "]: " + why);
    script.Add(entry.frame, std::move(entry.event));
  }
  return script;
}

bool ScriptedInput::Save(const std::filesystem::path& file, std::string* error) const {
  return WriteTextFile(file, ToJson(), error);
}

std::optional<ScriptedInput> ScriptedInput::Load(const std::filesystem::path& file, std::string* error) {
  const auto text = ReadTextFile(file, error);
  if (!text) return std::nullopt;
  std::string why;
  // The reason goes to a local text so that the file name can be put before it. When reading
  // fails, the error is left as ReadTextFile set it.
  auto script = FromJson(*text, &why);
  if (!script && error) *error = file.string() + ": " + why;
  return script;
}

// --- Recording -----------------------------------------------------------------------------------------

InputRecorder::InputRecorder(Engine& engine) : engine_(engine) {
  auto& input = engine.System<InputSystem>();
  // Added before the observer is set, so it comes ahead of any recorded event of the same frame.
  script_.AddScreenSize(engine.time().frameCount, input.screenWidth(), input.screenHeight());
  // The callback holds `this`, so the recorder must stay at one address while it observes.
  input.SetEventObserver([this](const InputEvent& e) { script_.Add(engine_.time().frameCount, e); });
}

InputRecorder::~InputRecorder() {
  // Without this the input system would keep a callback into a destroyed recorder. The system may
  // already be gone, hence the null test.
  if (auto* input = engine_.FindSystem<InputSystem>()) input->SetEventObserver(nullptr);
}

}  // namespace platform
