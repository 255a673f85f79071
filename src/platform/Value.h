#pragma once
// A small tree of plain values (null, bool, number, string, array, map) that
// the scene loader hands to component fields. It keeps the JSON library out
// of every header but the loader's.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace bl {

class Value {
 public:
  using Array = std::vector<Value>;
  using Map = std::map<std::string, Value, std::less<>>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  Value(double d) : data_(d) {}
  Value(int i) : data_(static_cast<double>(i)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(Array a) : data_(std::move(a)) {}
  Value(Map m) : data_(std::move(m)) {}

  bool isNull() const { return data_.index() == 0; }
  bool isBool() const { return std::holds_alternative<bool>(data_); }
  bool isNumber() const { return std::holds_alternative<double>(data_); }
  bool isString() const { return std::holds_alternative<std::string>(data_); }
  bool isArray() const { return std::holds_alternative<Array>(data_); }
  bool isMap() const { return std::holds_alternative<Map>(data_); }

  bool asBool() const { return std::get<bool>(data_); }
  double asNumber() const { return std::get<double>(data_); }
  const std::string& asString() const { return std::get<std::string>(data_); }
  const Array& asArray() const { return std::get<Array>(data_); }
  const Map& asMap() const { return std::get<Map>(data_); }
  Array& asArray() { return std::get<Array>(data_); }
  Map& asMap() { return std::get<Map>(data_); }

  // Member of a map, or null when this is no map or has no such member.
  const Value* find(std::string_view key) const {
    if (!isMap()) return nullptr;
    auto it = asMap().find(key);
    return it == asMap().end() ? nullptr : &it->second;
  }

  // "null", "bool", "number", "string", "array" or "object", for messages.
  const char* typeName() const;

 private:
  std::variant<std::monostate, bool, double, std::string, Array, Map> data_;
};

}  // namespace bl
