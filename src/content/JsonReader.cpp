#include "content/JsonReader.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

namespace bl {

namespace {

using json = nlohmann::json;

// Builds the Value tree straight from parser events (no intermediate JSON
// document), which keeps loading close to the cost of parsing alone.
class ValueBuilder : public nlohmann::json_sax<json> {
 public:
  Value root;
  std::string error;

  bool null() override { return put(Value()); }
  bool boolean(bool b) override { return put(Value(b)); }
  bool number_integer(number_integer_t i) override { return put(Value(static_cast<double>(i))); }
  bool number_unsigned(number_unsigned_t u) override { return put(Value(static_cast<double>(u))); }
  bool number_float(number_float_t d, const string_t&) override {
    if (!std::isfinite(d)) return fail("number out of range");
    return put(Value(d));
  }
  bool string(string_t& s) override { return put(Value(std::move(s))); }
  bool binary(binary_t&) override { return fail("binary values are not JSON"); }
  bool start_object(std::size_t) override { return open(Value(Value::Map{})); }
  bool key(string_t& k) override {
    // Where the key goes, found once: the value is put there next.
    Value::Map& map = stack_.back()->asMap();
    hint_ = map.lower_bound(k);
    if (hint_ != map.end() && hint_->first == k) return fail("duplicate key \"" + k + "\"");
    key_ = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Value(Value::Array{})); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    if (error.empty()) {
      // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
      std::string what = ex.what();
      auto at = what.find("at line ");
      auto tag = what.find("] ");
      what = at != std::string::npos ? what.substr(at + 3) : tag != std::string::npos ? what.substr(tag + 2) : what;
      // The message quotes the bytes last read, which may be anything.
      for (unsigned char c : what) {
        if (c >= 0x20 && c < 0x7f) {
          error += static_cast<char>(c);
        } else {
          char hex[8];
          std::snprintf(hex, sizeof hex, "<%02X>", c);
          error += hex;
        }
      }
    }
    return false;
  }

 private:
  // Appends to the open array or object (or sets the root); returns where
  // the value went so containers can be opened in place.
  Value* place(Value v) {
    if (stack_.empty()) {
      root = std::move(v);
      placed_ = Label{};
      return &root;
    }
    Value& top = *stack_.back();
    if (top.isArray()) {
      placed_ = Label{nullptr, top.asArray().size()};
      top.asArray().push_back(std::move(v));
      return &top.asArray().back();
    }
    auto at = top.asMap().emplace_hint(hint_, std::move(key_), std::move(v));
    placed_ = Label{&at->first, 0};
    return &at->second;
  }
  bool put(Value v) {
    place(std::move(v));
    return true;
  }
  // Pointers on the stack stay valid: only the innermost open container
  // grows, and a container's own storage never moves while it is open.
  bool open(Value v) {
    if (static_cast<int>(stack_.size()) >= JsonReader::kMaxDepth)
      return fail("nested deeper than " + std::to_string(JsonReader::kMaxDepth) + " levels");
    stack_.push_back(place(std::move(v)));
    labels_.push_back(placed_);
    return true;
  }
  bool close() {
    stack_.pop_back();
    labels_.pop_back();
    return true;
  }
  // The parser does not pass positions to these callbacks, so a refusal
  // names where it is in the document instead ("objects[2].children[0]").
  bool fail(std::string reason) {
    std::string where;
    for (size_t i = 1; i < labels_.size(); ++i) {
      const Label& label = labels_[i];
      where += label.key ? "." + *label.key : "[" + std::to_string(label.index) + "]";
    }
    if (!where.empty() && where.front() == '.') where.erase(0, 1);
    error = (where.empty() ? std::string("top level") : where) + ": " + std::move(reason);
    return false;
  }
  // An open container's place in its parent: its key (the map's own copy,
  // which stays put) or its index; the root has neither.
  struct Label {
    const std::string* key = nullptr;
    size_t index = 0;
  };

  std::vector<Value*> stack_;
  std::vector<Label> labels_;  // one per open container, as stack_
  Label placed_;               // where the last value went
  std::string key_;
  Value::Map::iterator hint_;
};

}  // namespace

std::optional<Value> JsonReader::parse(std::string_view text, std::string& error) {
  ValueBuilder builder;
  bool ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, false);
  if (!ok || !builder.error.empty()) {
    error = builder.error.empty() ? "not valid JSON" : builder.error;
    return std::nullopt;
  }
  return std::move(builder.root);
}

}  // namespace bl
