#pragma once
// Process-wide constants and the small helpers nearly every part of the game uses, above all the
// deferred show and hide of scene objects.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sneakout {

class StaticVariable {
 public:
  // Nominal names of the two storage files; the names on disk are derived from them.
  static constexpr std::string_view DATA_PLAYER = "player.data";
  static constexpr std::string_view DATA_SOUND = "sound.data";
  static constexpr std::array<std::string_view, 12> Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static inline bool isLoaded = false;

  // Showing and hiding never lands inside the call: the flag changes when the main-thread task queue
  // next runs (after this frame's updates and late updates), in the order asked. Code that reads the
  // flag in between still sees the old value, and the weapon event counts on that.
  static void Show(platform::GameObject* obj) { SetActiveWithMainThresh(obj, true); }
  static void Hide(platform::GameObject* obj) { SetActiveWithMainThresh(obj, false); }
  static void Show(platform::Transform* obj) { SetActiveWithMainThresh(obj, true); }
  static void Hide(platform::Transform* obj) { SetActiveWithMainThresh(obj, false); }
  static void SetActiveWithMainThresh(platform::GameObject* obj, bool active);
  static void SetActiveWithMainThresh(platform::Transform* obj, bool active);

  // The object's own active flag (not its parents'); false for a missing object.
  static bool IsActive(const platform::Transform* transform);
  static bool IsActiveSelf(const platform::Transform* transform) { return IsActive(transform); }
  static bool IsActive(const platform::GameObject* obj);

  // First direct child named `name`, in child order.
  static platform::Transform* FindChildByParent(const platform::Transform* parent, std::string_view name);
  static platform::Transform* FindChildByParent(const platform::GameObject* parent, std::string_view name);

  // 0 for an empty list; a one-element list draws no random number, so it leaves the sequence alone.
  static int Ramdom(std::span<const int> list);
  // Two decimals, halves to the even neighbour: 0.125 -> 0.12, 0.375 -> 0.38.
  static double Round(double x);
  // The sign: -1, 0 or 1.
  static int ConvertAndRount(double x);
  // "#" + hex in HTML colour syntax; opaque white, with a log line, when it does not parse.
  static platform::Color toColor(std::string_view hex);
  // "DogFood" -> "Dog Food": a space before every upper-case letter but the first character.
  static std::string AddSpaceBeforeUppercase(std::string_view text);

  template <class T>
  static std::vector<T> Add(const std::vector<T>& list, T item) {
    std::vector<T> grown;
    grown.reserve(list.size() + 1);
    grown.insert(grown.end(), list.begin(), list.end());
    grown.push_back(std::move(item));
    return grown;
  }
  template <class T>
  static bool IsFound(const std::vector<T>& list, const T& item) {
    for (const T& e : list)
      if (Compare(e, item)) return true;
    return false;
  }
  template <class T>
  static bool Compare(const T& a, const T& b) {
    return a == b;
  }
  template <class T>
  static void Log(const std::vector<T>& list) {
    for (const T& e : list) platform::log::Info(ToLogText(e));
  }

 private:
  static std::string ToLogText(const std::string& s) { return s; }
  static std::string ToLogText(std::string_view s) { return std::string(s); }
  static std::string ToLogText(const char* s) { return s ? s : ""; }
  template <class T>
  static std::string ToLogText(const T& v) {
    return std::to_string(v);
  }
};

}  // namespace sneakout
