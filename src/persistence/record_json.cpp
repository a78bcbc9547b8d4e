#include "persistence/record_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace sneakout {

void RecordWriter::Field(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    // JSON has no infinities; a volume that became one is written as 0 rather than breaking the file.
    json_[std::string(key)] = 0.0;
    return;
  }
  // The shortest text that reads back as this float ("0.3", not 0.30000001192092896), kept as the
  // double with that text so the JSON writer prints it the same way; whole numbers come out as "1.0".
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  *result.ptr = '\0';
  json_[std::string(key)] = std::strtod(buffer, nullptr);
}

const RecordJson* RecordReader::Find(std::string_view key) {
  const auto it = json_.find(std::string(key));
  return it == json_.end() ? nullptr : &*it;
}

void RecordReader::Wrong(std::string_view key, const char* expected) {
  problems_.push_back(path_ + std::string(key) + " is not " + expected);
}

void RecordReader::Field(std::string_view key, std::string& value) {
  const RecordJson* j = Find(key);
  if (!j) return;
  if (j->is_string())
    value = j->get<std::string>();
  else
    Wrong(key, "a text");
}

void RecordReader::Field(std::string_view key, int& value) {
  const RecordJson* j = Find(key);
  if (!j) return;
  if (j->is_number_integer()) {
    const auto v = j->get<long long>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
      value = static_cast<int>(v);
      return;
    }
  } else if (j->is_number_float()) {
    const double d = j->get<double>();
    if (std::trunc(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) {
      value = static_cast<int>(d);
      return;
    }
  }
  Wrong(key, "a whole number in range");
}

void RecordReader::Field(std::string_view key, int& value, IntRange range) {
  int read = value;
  const size_t known = problems_.size();
  Field(key, read);
  if (problems_.size() != known) return;
  if (read < range.min || read > range.max) {
    problems_.push_back(path_ + std::string(key) + " " + std::to_string(read) + " is not from " +
                        std::to_string(range.min) + " to " + std::to_string(range.max));
    return;
  }
  value = read;
}

void RecordReader::Field(std::string_view key, bool& value) {
  const RecordJson* j = Find(key);
  if (!j) return;
  if (j->is_boolean())
    value = j->get<bool>();
  else
    Wrong(key, "true or false");
}

void RecordReader::Field(std::string_view key, float& value) {
  const RecordJson* j = Find(key);
  if (!j) return;
  // A number beyond a float's range would be kept as infinity and written back as nothing useful.
  if (j->is_number() && std::isfinite(static_cast<float>(j->get<double>())))
    value = static_cast<float>(j->get<double>());
  else
    Wrong(key, "a number");
}

void RecordReader::Field(std::string_view key, std::vector<std::string>& value) {
  const RecordJson* j = Find(key);
  if (!j) return;
  if (!j->is_array()) {
    Wrong(key, "a list of texts");
    return;
  }
  std::vector<std::string> read;
  for (const RecordJson& element : *j) {
    if (!element.is_string()) {
      Wrong(key, "a list of texts");
      return;
    }
    read.push_back(element.get<std::string>());
  }
  value = std::move(read);
}

std::string DumpRecord(const RecordJson& json) {
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace sneakout
