#pragma once
// JSON of the plain storage records: one object, keys in field order, no whitespace.
//
// A record lists its fields once, in one function used for both directions:
//   template <class Self, class F> static void Visit(Self& self, F& f) {
//     f.Field("Gold", self.Gold);
//     ...
//   }
// Reading ignores unknown keys and keeps the default of a field whose key is missing; a key of the
// wrong type keeps the default too and is reported, so one damaged value does not cost the record.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sneakout {

using RecordJson = nlohmann::ordered_json;

class RecordWriter {
 public:
  void Field(std::string_view key, const std::string& value) { json_[std::string(key)] = value; }
  void Field(std::string_view key, int value) { json_[std::string(key)] = value; }
  void Field(std::string_view key, bool value) { json_[std::string(key)] = value; }
  void Field(std::string_view key, float value);
  RecordJson& json() { return json_; }

 private:
  RecordJson json_ = RecordJson::object();
};

class RecordReader {
 public:
  RecordReader(const RecordJson& json, std::vector<std::string>& problems)
      : json_(json), problems_(problems) {}
  void Field(std::string_view key, std::string& value);
  void Field(std::string_view key, int& value);
  void Field(std::string_view key, bool& value);
  void Field(std::string_view key, float& value);

 private:
  const RecordJson* Find(std::string_view key);
  void Wrong(std::string_view key, const char* expected);
  const RecordJson& json_;
  std::vector<std::string>& problems_;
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
