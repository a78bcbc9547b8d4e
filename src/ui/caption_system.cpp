/*
 * Turns voice lines and sounds that were heard into text on the screen. While the component is
 * enabled, HeardSounds events fill line_ and events_, and each LateUpdate polls the parents' audio
 * sources to rebuild steps_. LateUpdate then drops what has expired, builds the captions and the
 * subtitle from these three, writes them to the text objects and finally moves the caption box
 * clear of the mission panel and the crosshair. Awake has to come first, because the box is placed
 * from the position and size recorded there.
 */
#include "ui/caption_system.h"

#include <algorithm>
#include <cmath>

#include "audio/heard_sounds.h"
#include "audio/sound_manager.h"
#include "core/access_options.h"
#include "core/game_manager.h"
#include "npc/npc_father.h"
#include "npc/npc_handle.h"
#include "npc/npc_mother.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "world/language_localization_data.h"

namespace sneakout {
namespace {

// In step with assets/lang/captions.json (a test holds them together): its ids, keys and English.
constexpr CaptionSystem::CaptionText kCaptionTexts[] = {
    {9000, "Tom_Crouch", "Shh. Quiet, quiet."},
    {9001, "Tom_TaskOpen", "Okay. What's next?"},
    {9002, "Tom_Bedroom", "I have to get out of here."},
    {9003, "Tom_TaskDone", "Yes! Done!"},
    {9004, "Tom_Caught", "Ow! Ow!"},
    {9010, "MomVoice0", "Tom, dinner will be ready soon!"},
    {9011, "MomVoice1", "Tom? Where are you?"},
    {9012, "MomVoice2", "La la la, la la laa. Hmm hmm hmm, hmm hmm."},
    {9013, "MomVoice3", "I saw you! Don't you run away from me!"},
    {9014, "MomVoice4", "Hmm? Did I hear something?"},
    {9015, "MomVoice5", "Good. Keep studying, sweetie. I will check on you later."},
    {9016, "MomVoice6", "Now, where was I? This soup needs stirring."},
    {9017, "MomVoice7", "Tom! Stop right there!"},
    {9018, "MomVoice8", "Thomas! What are you doing out of your room?"},
    {9019, "MomVoice9", "Come here this instant, young man!"},
    {9020, "DadVoice0", "Hey! Back to your room, young man!"},
    {9021, "DadVoice1", "Now, where is that remote?"},
    {9022, "DadVoice2", "Hmm. What a long day."},
    {9023, "DadVoice3", "No going out until those grades come up."},
    {9024, "DadVoice4", "Tom? You had better be studying in there."},
    {9025, "DadVoice5", "Did somebody touch my laptop?"},
    {9026, "DadVoice6", "Hmm. Quiet in there. Good."},
    {9027, "DadVoice7", "Time for the news."},
    {9028, "DadVoice8", "Ahh. Finally, my sofa."},
    {9029, "DadVoice9", "Tom! Get back here, right now!"},
    {9030, "Speaker.Tom", "Tom"},
    {9031, "Speaker.Mother", "Mother"},
    {9032, "Speaker.Father", "Father"},
    {9040, "Caption.Walking", "{0}: footsteps, walking"},
    {9041, "Caption.Running", "{0}: footsteps, running"},
    {9042, "Caption.Bark", "Dog barking"},
    {9043, "Caption.Door", "Door opening"},
    {9044, "Caption.DoorBell", "Door bell ringing"},
    {9045, "Caption.Pizza", "Pizza delivery at the door"},
    {9050, "Side.Left", "left"},
    {9051, "Side.Right", "right"},
    {9052, "Side.Ahead", "ahead"},
    {9053, "Side.Behind", "behind"},
};

// Unscaled time goes on while game time is slowed or stopped, so texts expire then too. Expiry
// times must be set and tested on this same clock.
double CaptionNow() {
  return platform::Current().time().unscaledTime;
}

// The prefix of the clip's name tells the speaker: "MomVoice3" gives the mother's name. Another
// prefix gives an empty string, and HeardLine then shows the line without a speaker.
std::string CaptionSpeaker(std::string_view line) {
  if (line.rfind("Tom_", 0) == 0) return CaptionSystem::Text("Speaker.Tom");
  if (line.rfind("MomVoice", 0) == 0) return CaptionSystem::Text("Speaker.Mother");
  if (line.rfind("DadVoice", 0) == 0) return CaptionSystem::Text("Speaker.Father");
  return {};
}

// Replaces the first "{0}". A translation without the placeholder comes back unchanged, so the
// caption still shows but without the name.
std::string CaptionFormat(std::string pattern, const std::string& value) {
  if (const size_t at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
  return pattern;
}

// Strict comparisons: rectangles that merely share an edge do not overlap. One from 0 to 10 and
// one starting at 10 give 10 < 10, which is false.
bool CaptionOverlaps(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

std::span<const CaptionSystem::CaptionText> CaptionSystem::Texts() {
  return kCaptionTexts;
}

std::string CaptionSystem::Text(std::string_view key) {
  for (const CaptionText& t : kCaptionTexts) {
    if (key != t.key) continue;
    // The table's keys are the clips' and captions' names; where it cannot answer (no table in the
    // scene, a player record naming no language) the English is better than a name or a blank.
    std::string text = LanguageLocalizationData::Localize(t.key);
    if (text.empty() || text == t.key || text == LanguageLocalizationData::kMissingText) return t.english;
    return text;
  }
  // HeardLine relies on getting an unknown key back unchanged: that is how it recognises a clip
  // without words.
  return std::string(key);
}

std::string CaptionSystem::SideOf(platform::Vec3 where) {
  const platform::Camera* eye = platform::Camera::main();
  if (!eye) return Text("Side.Ahead");
  // In the view's own axes x points right and z ahead, so the angle is 0 straight ahead and
  // positive to the right. An offset of x 1, z 1 gives 45 degrees, "right"; x -1, z -2 gives about
  // -153, "behind". Height plays no part.
  platform::Vec3 to = eye->transform()->InverseTransformDirection(where - eye->transform()->position());
  const float angle = glm::degrees(std::atan2(to.x, to.z));
  if (std::fabs(angle) <= 35) return Text("Side.Ahead");
  if (std::fabs(angle) >= 145) return Text("Side.Behind");
  return Text(angle > 0 ? "Side.Right" : "Side.Left");
}

void CaptionSystem::Awake() {
  if (platform::GameObject* box = captionBox.Get())
    if (auto* rect = box->GetComponent<platform::RectTransform>()) {
      caption_home_ = rect->anchoredPosition;
      caption_size_ = rect->sizeDelta;
    }
  // The parents are collected once, so one created later gets no footstep captions.
  for (NPCHandle* npc : platform::Current().FindObjectsOfType<NPCHandle>(true))
    if (dynamic_cast<NPCMother*>(npc) || dynamic_cast<NPCFather*>(npc)) parents_.emplace_back(npc);
}

void CaptionSystem::OnEnable() {
  HeardSounds::OnSpokenLine.Add(this, &CaptionSystem::HeardLine);
  HeardSounds::OnSound.Add(this, &CaptionSystem::HeardSound);
}

// Mirrors OnEnable pair for pair; a handler added there and not removed here would still be called
// while the component is disabled.
void CaptionSystem::OnDisable() {
  HeardSounds::OnSpokenLine.Remove(this, &CaptionSystem::HeardLine);
  HeardSounds::OnSound.Remove(this, &CaptionSystem::HeardSound);
}

void CaptionSystem::HeardLine(std::string name, platform::Vec3, bool) {
  const std::string text = Text(name);
  if (text == name) return;  // not a line with words
  const std::string who = CaptionSpeaker(name);
  // There is one slot, so a new line replaces the one still showing.
  line_.text = who.empty() ? text : who + ": " + text;
  // Long enough to read: two seconds and a little more for each letter.
  line_.until = CaptionNow() + 2.0 + 0.06 * static_cast<double>(text.size());
}

void CaptionSystem::HeardSound(Sound id, platform::Vec3 where, bool located) {
  const std::string side = located ? " (" + SideOf(where) + ")" : std::string();
  std::string text;
  switch (id) {
    case Sound::DogBraking:
      text = Text("Caption.Bark") + side;
      break;
    case Sound::OpenDoor: {
      const platform::Camera* eye = platform::Camera::main();
      // A door with a known place is dropped when it is farther than kDoorHearing or there is no
      // camera to measure from. One without a place skips the test and is captioned without a
      // side.
      if (located && (!eye || glm::distance(eye->transform()->position(), where) > kDoorHearing)) return;
      text = Text("Caption.Door") + side;
      break;
    }
    // The item bar rings them at its own place on the screen: the front door is all there is to say.
    case Sound::DoorRing:
      text = Text("Caption.DoorBell");
      break;
    case Sound::PizzaRing:
      text = Text("Caption.Pizza");
      break;
    default:
      return;
  }
  // A repeat replaces its older entry and starts its time again instead of stacking up. The side
  // is part of the text, so a bark on the left and one on the right stay two captions.
  events_.erase(std::remove_if(events_.begin(), events_.end(), [&](const Timed& t) { return t.text == text; }),
                events_.end());
  events_.push_back({text, CaptionNow() + kCaptionSeconds});
}

// Steps come from no event: a parent counts as walking or running while its audio source plays a
// loop, and the list is made anew each frame.
void CaptionSystem::Footsteps(double now) {
  const platform::Camera* eye = platform::Camera::main();
  const SoundManager* sounds = SoundManager::Existing();
  std::vector<Timed> heard;
  for (const auto& handle : parents_) {
    const NPCHandle* npc = handle.Get();
    const platform::AudioSource* source = npc ? npc->_audioSource.Get() : nullptr;
    if (!npc || !eye || !source || !source->isPlaying() || !source->loop || !npc->gameObject()->activeInHierarchy())
      continue;
    const platform::Vec3 at = npc->transform()->position();
    if (glm::distance(eye->transform()->position(), at) > kFootstepHearing) continue;
    // Running needs an exact match with the run clip; another looping clip, or no sound manager,
    // reads as walking.
    const bool running = sounds && source->clip && source->clip == sounds->ConvertToClip(Sound::MomOrDadRun);
    const std::string who = Text(dynamic_cast<const NPCMother*>(npc) ? "Speaker.Mother" : "Speaker.Father");
    heard.push_back({CaptionFormat(Text(running ? "Caption.Running" : "Caption.Walking"), who) + " (" + SideOf(at) + ")",
                     now + kStepsLinger});
  }
  // A loop that just stopped lingers a moment, so a pause in the steps does not flicker.
  for (const Timed& old : steps_)
    if (old.until > now && std::none_of(heard.begin(), heard.end(), [&](const Timed& t) {
          // Entries are matched by the part before the colon, the parent's name. "Mother:
          // footsteps, running (left)" therefore displaces an older "Mother: footsteps, walking
          // (ahead)". An old entry that is kept retains its own end time, so it goes kStepsLinger
          // after the loop was last heard.
          return t.text.substr(0, t.text.find(':')) == old.text.substr(0, old.text.find(':'));
        }))
      heard.push_back(old);
  steps_ = std::move(heard);
}

void CaptionSystem::LateUpdate() {
  const double now = CaptionNow();
  const GameManager* gm = GameManager::Instance();
  // A scene without a game manager counts as playing.
  const bool playing = !gm || (gm->_GameState != GameState::Home && gm->_GameState != GameState::None);
  // Steps and expiry are kept up even when nothing may show, so captions switched on in the middle
  // of a game start from the current state.
  Footsteps(now);
  events_.erase(std::remove_if(events_.begin(), events_.end(), [now](const Timed& t) { return t.until <= now; }),
                events_.end());

  shown_.clear();
  if (playing && AccessOptions::Captions()) {
    for (const Timed& t : steps_) shown_.push_back(t.text);
    for (const Timed& t : events_) shown_.push_back(t.text);
  }
  subtitle_ = playing && AccessOptions::Subtitles() && line_.until > now ? line_.text : std::string();

  std::string joined;
  for (const std::string& line : shown_) joined += (joined.empty() ? "" : "\n") + line;
  if (platform::Text* t = captionText.Get()) t->text = joined;
  // The two flags are equal exactly when the box's state is wrong: active with no text, or
  // inactive with some. SetActive is thus called on a change, not each frame.
  if (platform::GameObject* box = captionBox.Get())
    if (box->activeSelf() == joined.empty()) box->SetActive(!joined.empty());
  if (platform::Text* t = subtitleText.Get()) t->text = subtitle_;
  if (platform::GameObject* box = subtitleBox.Get())
    if (box->activeSelf() == subtitle_.empty()) box->SetActive(!subtitle_.empty());
  KeepClear();
}

void CaptionSystem::KeepClear() {
  platform::GameObject* box = captionBox.Get();
  auto* rect = box ? box->GetComponent<platform::RectTransform>() : nullptr;
  if (!rect) return;
  // Starting from the recorded place each frame keeps the shifts below from adding up, and lets
  // the box return once the panel is gone.
  rect->anchoredPosition = caption_home_;
  rect->sizeDelta = caption_size_;
  platform::Rect at = rect->ScreenRect();
  // Both widths must be positive, since the scale below is their quotient and is itself divided
  // by.
  if (at.width <= 0 || rect->sizeDelta.x <= 0) return;
  // Screen rectangles are in pixels, position and size in interface units. A box 400 units wide
  // that covers 600 pixels gives 1.5, so a shift of 66 pixels is 44 units.
  const float pixels_per_unit = at.width / rect->sizeDelta.x;
  const platform::Screen& screen = platform::ScreenOf(platform::Current());
  // Right of the mission panel where they would meet, narrowed to the screen if need be (the box is
  // anchored at its top middle: it keeps its left edge by moving half of what it loses).
  if (platform::RectTransform* panel = missionPanel.Get(); panel && panel->gameObject()->activeInHierarchy()) {
    const platform::Rect p = panel->ScreenRect();
    if (CaptionOverlaps(at, p)) {
      // With the panel ending at 300 and the box starting at 250, the box moves 300 + 16 - 250 =
      // 66 pixels right.
      rect->anchoredPosition.x += (p.x + p.width + kClearance - at.x) / pixels_per_unit;
      at = rect->ScreenRect();
      // On a screen 1280 wide the limit is 1264. A box ending at 1300 is 36 over: it loses 36
      // pixels of width and its middle moves 18 left, which leaves the left edge in place.
      const float over = at.x + at.width - (static_cast<float>(screen.width) - kClearance);
      if (over > 0) {
        rect->sizeDelta.x -= over / pixels_per_unit;
        rect->anchoredPosition.x -= over / 2 / pixels_per_unit;
        at = rect->ScreenRect();
      }
    }
  }
  // Above the crosshair, in the middle of the screen.
  const float middle = static_cast<float>(screen.height) * 0.5f + kClearance;
  // The box's y is its lower edge, counted upwards. At a height of 720 the limit is 360 + 16 =
  // 376, so a box at 350 rises by 26 pixels.
  if (at.y < middle) rect->anchoredPosition.y += (middle - at.y) / pixels_per_unit;
}

}  // namespace sneakout
