/*
 * Gives sounds and music tracks fixed integer ids and pairs each id with its spelled name, so that
 * text and number can be turned into one another. Both tables come from overloads of one function,
 * EnumTable, and the argument's type alone picks the table. An id therefore lives in three places
 * that have to agree: the enumerator, its table row and the count constant.
 */
#pragma once
// The ids of sound effects and music tracks. Scene tables and designer fields name them by value name,
// so the names (spellings included) and numbers are data: never rename or renumber one.

#include <span>

#include "platform/registry.h"

namespace sneakout {

// None means no sound; the id-based play calls that check it ignore it.
enum class Sound : int {
  // Zero is also what a sound table entry starts with, so an entry whose id was never filled in
  // counts as no sound.
  None = 0,
  OpenDoor = 1,
  CloseDoor = 2,
  OpenCabinet = 3,
  CloseCabinet = 4,
  SwitchOn = 5,
  SwitchOff = 6,
  TomFootstep = 7,
  MomFootstep = 8,
  DadFootstep = 9,
  MomOrDadRun = 10,
  MomOrDadSlap = 11,
  Click = 12,
  RubixRotation = 13,
  PaitingMove = 14,
  ElictricSafeButton = 15,
  StartComputer = 16,
  StartWindows = 17,
  ClockRotation = 18,
  ClockRing = 19,
  MosaicSlide = 20,
  ScrewPattern = 21,
  OpenChest = 22,
  CallSuccessed = 23,
  CallFailed = 24,
  PizzaSuccessed = 25,
  DoorRing = 26,
  DoorFailed = 27,
  PizzaRing = 28,
  SeassionFlow = 29,
  DogBraking = 30,
  Claim = 31,
  OPEN_StartStories = 32,
  OPEN_EndStories = 33,
  OPEN_FriendTalk01 = 34,
  OPEN_FriendTalk02 = 35,
  OPEN_TomTalk01 = 36,
  OPEN_TomTalk02 = 37,
  OPEN_MonTalk01 = 38,
  OPEN_MonTalk02 = 39,
  OPEN_DadTalk01 = 40,
  Pull_Curtain = 41,
  Open_Save = 42,
  Close_Save = 43,
  Creaking_Windows = 44
};

// One more than the highest id: the values run from 0 to 44 without a gap, None included, which
// makes 45. It is written by hand, so appending id 45 means raising it to 46.
inline constexpr int kSoundCount = 45;

// The parameter is unnamed because its value is never read; any Sound selects this overload.
inline std::span<const platform::EnumEntry<Sound>> EnumTable(Sound) {
  // Static storage keeps the rows alive after the function returns, which the returned span relies
  // on because it only points at them.
  static constexpr platform::EnumEntry<Sound> kTable[] = {
      {Sound::None, "None"},
      {Sound::OpenDoor, "OpenDoor"},
      {Sound::CloseDoor, "CloseDoor"},
      {Sound::OpenCabinet, "OpenCabinet"},
      {Sound::CloseCabinet, "CloseCabinet"},
      {Sound::SwitchOn, "SwitchOn"},
      {Sound::SwitchOff, "SwitchOff"},
      {Sound::TomFootstep, "TomFootstep"},
      {Sound::MomFootstep, "MomFootstep"},
      {Sound::DadFootstep, "DadFootstep"},
      {Sound::MomOrDadRun, "MomOrDadRun"},
      {Sound::MomOrDadSlap, "MomOrDadSlap"},
      {Sound::Click, "Click"},
      {Sound::RubixRotation, "RubixRotation"},
      {Sound::PaitingMove, "PaitingMove"},
      {Sound::ElictricSafeButton, "ElictricSafeButton"},
      {Sound::StartComputer, "StartComputer"},
      {Sound::StartWindows, "StartWindows"},
      {Sound::ClockRotation, "ClockRotation"},
      {Sound::ClockRing, "ClockRing"},
      {Sound::MosaicSlide, "MosaicSlide"},
      {Sound::ScrewPattern, "ScrewPattern"},
      {Sound::OpenChest, "OpenChest"},
      {Sound::CallSuccessed, "CallSuccessed"},
      {Sound::CallFailed, "CallFailed"},
      {Sound::PizzaSuccessed, "PizzaSuccessed"},
      {Sound::DoorRing, "DoorRing"},
      {Sound::DoorFailed, "DoorFailed"},
      {Sound::PizzaRing, "PizzaRing"},
      {Sound::SeassionFlow, "SeassionFlow"},
      {Sound::DogBraking, "DogBraking"},
      {Sound::Claim, "Claim"},
      {Sound::OPEN_StartStories, "OPEN_StartStories"},
      {Sound::OPEN_EndStories, "OPEN_EndStories"},
      {Sound::OPEN_FriendTalk01, "OPEN_FriendTalk01"},
      {Sound::OPEN_FriendTalk02, "OPEN_FriendTalk02"},
      {Sound::OPEN_TomTalk01, "OPEN_TomTalk01"},
      {Sound::OPEN_TomTalk02, "OPEN_TomTalk02"},
      {Sound::OPEN_MonTalk01, "OPEN_MonTalk01"},
      {Sound::OPEN_MonTalk02, "OPEN_MonTalk02"},
      {Sound::OPEN_DadTalk01, "OPEN_DadTalk01"},
      {Sound::Pull_Curtain, "Pull_Curtain"},
      {Sound::Open_Save, "Open_Save"},
      {Sound::Close_Save, "Close_Save"},
      {Sound::Creaking_Windows, "Creaking_Windows"},
  };
  return kTable;
}

// Login: the home screen; Main: in play; Flutter: a parent is chasing the player.
enum class Music : int { Login = 0, Main = 1, Flutter = 2 };

// Ids 0 to 2. There is no None here, so zero is a real track, Login.
inline constexpr int kMusicCount = 3;

// The same pattern as for Sound, with the row text spelled exactly like the enumerator.
inline std::span<const platform::EnumEntry<Music>> EnumTable(Music) {
  static constexpr platform::EnumEntry<Music> kTable[] = {
      {Music::Login, "Login"}, {Music::Main, "Main"}, {Music::Flutter, "Flutter"}};
  return kTable;
}

}  // namespace sneakout
