#pragma once
// Subtitles of every spoken line (Tom's and the parents' voices) and captions of the sounds that
// matter for staying unseen: a parent's footsteps, walking or running, and from which side; the
// dog's bark; a door opening near Tom; the door bell and the pizza. Each is switched on the Settings
// popup's Access page and is on by itself while the game's sound is off (core/access_options.h).
//
// The subtitles sit low in the middle of the screen, the captions high, right of the mission panel:
// neither covers the crosshair or the mission panel, at any interface size (the captions' box moves
// itself clear of both each frame). The texts are the captions' fragment of the translation table
// (assets/lang/captions.json, ids 9000 to 9099), looked up by key; Texts() is its English.

#include <span>
#include <string>
#include <vector>

#include "audio/sound_id.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace sneakout {

class NPCHandle;

class CaptionSystem : public platform::Component {
 public:
  static constexpr float kFootstepHearing = 45;  // a parent's steps farther away are not captioned
  static constexpr float kDoorHearing = 30;
  static constexpr float kCaptionSeconds = 3;    // a bark, a door, the bell, the pizza
  static constexpr float kStepsLinger = 0.6f;    // steps stay a moment after the loop stops
  static constexpr float kClearance = 16;        // pixels kept between the captions and what they avoid

  struct CaptionText {
    int id;
    const char* key;  // a voice clip's name ("MomVoice3"), or the caption's own ("Caption.Bark")
    const char* english;
  };
  static std::span<const CaptionText> Texts();
  // The text of `key` in the player's language; the key itself when there is none.
  static std::string Text(std::string_view key);

  platform::Handle<platform::GameObject> subtitleBox;
  platform::Handle<platform::Text> subtitleText;
  platform::Handle<platform::GameObject> captionBox;
  platform::Handle<platform::Text> captionText;
  platform::Handle<platform::RectTransform> missionPanel;

  template <class F>
  static void Reflect(F& f) {
    f.Field("subtitleBox", &CaptionSystem::subtitleBox);
    f.Field("subtitleText", &CaptionSystem::subtitleText);
    f.Field("captionBox", &CaptionSystem::captionBox);
    f.Field("captionText", &CaptionSystem::captionText);
    f.Field("missionPanel", &CaptionSystem::missionPanel);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // What shows now, one caption a line; the subtitle ("Mother: Tom? Where are you?").
  const std::vector<std::string>& Captions() const { return shown_; }
  const std::string& Subtitle() const { return subtitle_; }
  // "left", "right", "ahead" or "behind" of the view, in the player's language.
  static std::string SideOf(platform::Vec3 where);

 private:
  struct Timed {
    std::string text;
    double until = 0;
  };
  void HeardLine(std::string name, platform::Vec3 where, bool located);
  void HeardSound(Sound id, platform::Vec3 where, bool located);
  void Footsteps(double now);
  void KeepClear();
  std::vector<Timed> events_;
  std::vector<Timed> steps_;
  Timed line_;
  std::vector<std::string> shown_;
  std::string subtitle_;
  std::vector<platform::Handle<NPCHandle>> parents_;
  platform::Vec2 caption_home_{0, 0};
  platform::Vec2 caption_size_{0, 0};
};

}  // namespace sneakout
