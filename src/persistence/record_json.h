#pragma once
// JSON of the plain storage records: one object, keys in field order, no whitespace.
//
// A record lists its fields once, in one function used for both directions:
//   template <class Self, class F> static void Visit(Self& self, F& f) {
//     f.Field("Gold", self.Gold);
//     ...
//   }
// Reading ignores unknown keys and keeps the default of a field whose key is missing; a key of the
// wrong type, or a number its field cannot hold (beyond an int or a float, or outside the IntRange the
// field gives), keeps the default too and is reported, so one damaged value does not cost the record.
//
// Lists of texts and lists of nested records (each with a Visit of its own) are fields too. A nested
// record that is not a JSON object is reported and left out of its list; a list of texts holding
// anything but texts keeps its default whole, since its elements mean something by position.

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json_depth.h"

namespace sneakout {

using RecordJson = nlohmann::ordered_json;

// The whole numbers an int field may hold, given beside the field in Visit. A saved value outside is
// refused like one of the wrong type: reported, and the field keeps its default.
struct IntRange {
  int min;
  int max;
};
inline constexpr IntRange kNotNegative{0, std::numeric_limits<int>::max()};

class RecordWriter;
class RecordReader;

template <class T>
concept VisitedRecord = requires(T& t, const T& c, RecordWriter& w, RecordReader& r) {
  T::Visit(c, w);
  T::Visit(t, r);
};

class RecordWriter {
 public:
  void Field(std::string_view key, const std::string& value) { json_[std::string(key)] = value; }
  void Field(std::string_view key, int value) { json_[std::string(key)] = value; }
  void Field(std::string_view key, int value, IntRange) { Field(key, value); }
  void Field(std::string_view key, bool value) { json_[std::string(key)] = value; }
  void Field(std::string_view key, float value);
  void Field(std::string_view key, const std::vector<std::string>& value) { json_[std::string(key)] = value; }
  template <VisitedRecord T>
  void Field(std::string_view key, const std::vector<T>& list) {
    RecordJson array = RecordJson::array();
    for (const T& element : list) {
      RecordWriter w;
      T::Visit(element, w);
      array.push_back(std::move(w.json_));
    }
    json_[std::string(key)] = std::move(array);
  }
  // A list that is absent stays absent.
  template <VisitedRecord T>
  void Field(std::string_view key, const std::optional<std::vector<T>>& list) {
    if (list) Field(key, *list);
  }
  RecordJson& json() { return json_; }

 private:
  RecordJson json_ = RecordJson::object();
};

class RecordReader {
 public:
  // `path` names the record in problem texts ("GameModes[0]."); empty for the top level.
  RecordReader(const RecordJson& json, std::vector<std::string>& problems, std::string path = {})
      : json_(json), problems_(problems), path_(std::move(path)) {}
  void Field(std::string_view key, std::string& value);
  void Field(std::string_view key, int& value);
  void Field(std::string_view key, int& value, IntRange range);
  void Field(std::string_view key, bool& value);
  void Field(std::string_view key, float& value);
  void Field(std::string_view key, std::vector<std::string>& value);
  template <VisitedRecord T>
  void Field(std::string_view key, std::vector<T>& list) {
    const RecordJson* j = Find(key);
    if (!j) return;
    ReadList(key, *j, list);
  }
  // Absent key: the list stays absent (nullopt); a key of the wrong type is reported and leaves it so.
  template <VisitedRecord T>
  void Field(std::string_view key, std::optional<std::vector<T>>& list) {
    const RecordJson* j = Find(key);
    if (!j) return;
    std::vector<T> read;
    if (ReadList(key, *j, read)) list = std::move(read);
  }

 private:
  template <VisitedRecord T>
  bool ReadList(std::string_view key, const RecordJson& j, std::vector<T>& list) {
    if (!j.is_array()) {
      Wrong(key, "a list");
      return false;
    }
    std::vector<T> read;
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string where = path_ + std::string(key) + "[" + std::to_string(i) + "]";
      if (!j[i].is_object()) {
        problems_.push_back(where + " is not a record");
        continue;
      }
      T element{};
      RecordReader nested(j[i], problems_, where + ".");
      T::Visit(element, nested);
      read.push_back(std::move(element));
    }
    list = std::move(read);
    return true;
  }
  const RecordJson* Find(std::string_view key);
  void Wrong(std::string_view key, const char* expected);
  const RecordJson& json_;
  std::vector<std::string>& problems_;
  std::string path_;
};

// No whitespace; bytes that are not UTF-8 are written as U+FFFD instead of failing the whole save.
std::string DumpRecord(const RecordJson& json);

template <class T>
std::string RecordToJson(const T& record) {
  RecordWriter w;
  T::Visit(record, w);
  return DumpRecord(w.json());
}

// Parses `text` over `record` (which holds the defaults). False, with the reason in `error`, when the
// text is not a JSON object; wrong-typed keys are listed in `problems` and keep their defaults.
template <class T>
bool RecordFromJson(std::string_view text, T& record, std::string* error,
                    std::vector<std::string>* problems) {
  if (platform::JsonNestsTooDeep(text)) {
    if (error) *error = "the record nests deeper than " + std::to_string(platform::kMaxJsonNesting) + " levels";
    return false;
  }
  RecordJson json = RecordJson::parse(text, nullptr, false);
  if (json.is_discarded()) {
    if (error) *error = "the record is not JSON";
    return false;
  }
  if (!json.is_object()) {
    if (error) *error = "the record is not a JSON object";
    return false;
  }
  std::vector<std::string> found;
  RecordReader r(json, found);
  T::Visit(record, r);
  if (problems) *problems = std::move(found);
  return true;
}

}  // namespace sneakout
