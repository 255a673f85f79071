/*
 * Turns settings text into a map of keys to 32-bit integers and back again. Parsing is a single
 * left-to-right scan driven by a state that says which token may come next; nested containers are
 * checked for syntax, but their contents are thrown away. Members of the top object are tallied by
 * key during the scan and judged only after the whole text has proved valid. The outcome is a
 * refusal with nothing else, or the usable values plus a reason for each key left out. Writing
 * relies on its keys having passed the same key check that parsing applies.
 */
#include "platform/SettingsJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Utf8.h"

namespace bl {

namespace {

using json = nlohmann::json;

// How a member of the top object reads.
struct Member {
  // Times the key appeared. A repeat overwrites the other fields, so they mean something only when
  // this is 1.
  int count = 0;
  bool good = false;
  int32_t value = 0;
  std::string why;  // when not good
};

// One pass over the text with an explicit stack of open containers: the
// depth of a file cannot reach the call stack.
class Reader {
 public:
  explicit Reader(std::string_view text) : t_(text) {
    // A byte-order mark some editors put first.
    if (t_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
  }

  // Each turn of the loop consumes one bracket, punctuation mark or scalar token and sets which
  // may follow.
  SettingsJson::Parsed run() {
    SettingsJson::Parsed out;
    std::map<std::string, Member, std::less<>> members;
    // Nested keys overwrite this too. That is harmless, because a top-level value looks up its
    // member at its first character, before anything inside it is read.
    std::string key;
    // What may come next: a value, a key, ':' or ',' / a closing bracket.
    enum class Next { Value, KeyOrClose, Key, Colon, CommaOrClose, ValueOrClose, Nothing };
    Next next = Next::Value;
    bool topIsObject = false;
    while (true) {
      skipSpace();
      if (i_ == t_.size()) {
        // Text may end only after one complete top value, so empty or blank text is refused as
        // well.
        if (next != Next::Nothing) return refuse(out, "is not valid JSON");
        break;
      }
      const char c = t_[i_];
      if (next == Next::Nothing) return refuse(out, "is not valid JSON");
      // A closing bracket is accepted right after its opening one or after a finished value. After
      // a comma the state is Key or Value, so {"a":1,} is refused. CommaOrClose is set only while
      // a container is open, which keeps stack_.back() valid here.
      if ((next == Next::KeyOrClose && c == '}') || (next == Next::ValueOrClose && c == ']') ||
          (next == Next::CommaOrClose && c == (stack_.back() == '{' ? '}' : ']'))) {
        ++i_;
        stack_.pop_back();
        next = stack_.empty() ? Next::Nothing : Next::CommaOrClose;
        continue;
      }
      switch (next) {
        case Next::KeyOrClose:
        case Next::Key: {
          std::string_view token;
          if (c != '"' || !stringToken(token) || !decode(token, key)) return refuse(out, "is not valid JSON");
          next = Next::Colon;
          break;
        }
        case Next::Colon:
          if (c != ':') return refuse(out, "is not valid JSON");
          ++i_;
          next = Next::Value;
          break;
        case Next::CommaOrClose:
          if (c != ',') return refuse(out, "is not valid JSON");
          ++i_;
          next = stack_.back() == '{' ? Next::Key : Next::Value;
          break;
        case Next::Value:
        case Next::ValueOrClose: {
          // A member of the top object: this value is the key's.
          Member* member = stack_.size() == 1 && topIsObject ? &members[key] : nullptr;
          if (member) ++member->count;
          if (c == '{' || c == '[') {
            if (stack_.empty()) topIsObject = c == '{';
            // The top object counts as the first level: with 16 containers open, the opening of a
            // 17th is refused.
            if (static_cast<int>(stack_.size()) >= SettingsJson::kMaxDepth)
              return refuse(out, "is nested deeper than " + std::to_string(SettingsJson::kMaxDepth) + " levels");
            stack_.push_back(c);
            ++i_;
            if (member) member->why = c == '{' ? "holds an object" : "holds an array";
            next = c == '{' ? Next::KeyOrClose : Next::ValueOrClose;
            break;
          }
          std::string_view token;
          std::string ignored;
          // Decoding a string value serves only to check its escapes and UTF-8; the text itself is
          // dropped.
          const bool ok = c == '"'                           ? stringToken(token) && decode(token, ignored)
                          : c == '-' || isDigit(c)           ? numberToken(token)
                          : c == 't' || c == 'f' || c == 'n' ? literal(token)
                                                             : false;
          if (!ok) return refuse(out, "is not valid JSON");
          if (member) classify(token, *member);
          next = stack_.empty() ? Next::Nothing : Next::CommaOrClose;
          break;
        }
        case Next::Nothing: break;
      }
    }
    // Valid JSON such as 5 or [1] gets this far and is refused with its own reason.
    if (!topIsObject) return refuse(out, "does not hold an object of keys");
    for (auto& [name, m] : members) {
      // The order matters: a repeated key is dropped whatever its values were, and the length test
      // comes before isStorableKey so that a failure there can only concern the text.
      std::string why = m.count > 1 ? "is given " + std::to_string(m.count) + " times"
                        : name.size() > SettingsJson::kMaxKeyBytes
                            ? "is longer than " + std::to_string(SettingsJson::kMaxKeyBytes) + " bytes"
                        : !SettingsJson::isStorableKey(name) ? "is not well-formed text"
                        : !m.good                            ? m.why + ", not a 32-bit integer"
                                                             : std::string();
      if (why.empty()) out.values.emplace(name, m.value);
      else out.skipped.push_back({Utf8::printable(name, 80), std::move(why)});
    }
    return out;
  }

 private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  static SettingsJson::Parsed& refuse(SettingsJson::Parsed& out, std::string why) {
    out.refusal = std::move(why);
    out.values.clear();
    out.skipped.clear();
    return out;
  }

  void skipSpace() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
  }

  // A string from its opening quote to its closing one; no raw control
  // characters inside. Escapes and UTF-8 are checked by decode().
  bool stringToken(std::string_view& token) {
    const size_t start = i_++;
    while (i_ < t_.size()) {
      const unsigned char c = static_cast<unsigned char>(t_[i_]);
      if (c < 0x20) return false;
      if (c == '\\') {
        // Steps over the escaped character too, so \" does not end the string. A backslash at the
        // very end moves i_ past the text; the loop then stops and run() refuses at once.
        i_ += 2;
        continue;
      }
      ++i_;
      if (c == '"') {
        token = t_.substr(start, i_ - start);
        return true;
      }
    }
    return false;
  }

  // JSON's own rules for escapes, surrogate pairs and UTF-8.
  static bool decode(std::string_view token, std::string& out) {
    // The final false turns exceptions off: a bad token gives a discarded value, which is not a
    // string.
    json v = json::parse(token.begin(), token.end(), nullptr, false);
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool numberToken(std::string_view& token) {
    const size_t start = i_;
    auto digits = [this] {
      const size_t from = i_;
      while (i_ < t_.size() && isDigit(t_[i_])) ++i_;
      return i_ - from;
    };
    if (t_[i_] == '-') ++i_;
    // A leading zero stands alone: for 012 the token is 0, and run() then refuses the 1 where it
    // expects a comma or a bracket.
    if (i_ < t_.size() && t_[i_] == '0') ++i_;
    else if (digits() == 0) return false;
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      if (digits() == 0) return false;
    }
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (digits() == 0) return false;
    }
    token = t_.substr(start, i_ - start);
    return true;
  }

  bool literal(std::string_view& token) {
    for (std::string_view word : {"true", "false", "null"}) {
      // Only the prefix is compared. In truex the x is left over and refused by the next state.
      if (t_.substr(i_, word.size()) == word) {
        token = t_.substr(i_, word.size());
        i_ += word.size();
        return true;
      }
    }
    return false;
  }

  // Whether a scalar member is a 32-bit integer. Whole numbers written
  // with a fraction or an exponent count ("480.0", "1e2").
  static void classify(std::string_view token, Member& m) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    std::string shown = Utf8::printable(token, 77);
    m.why = "holds " + shown;
    m.good = false;
    // Strings, true, false and null stop here with their reason set, so a quoted "5" does not
    // count as a number.
    if (token[0] != '-' && !isDigit(token[0])) return;
    if (token.find_first_of(".eE") == std::string_view::npos) {
      int64_t v = 0;
      auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
      // 2147483648 fits int64_t but exceeds hi; a number too long even for int64_t sets ec. Both
      // stay not good.
      if (ec == std::errc() && end == token.data() + token.size() && v >= lo && v <= hi) {
        m.good = true;
        m.value = static_cast<int32_t>(v);
      }
      return;
    }
    // The game sets no locale, so the decimal point is '.'.
    const double d = std::strtod(std::string(token).c_str(), nullptr);
    // 1e2 gives 100 and is kept, 0.5 differs from its floor, and 1e999 becomes infinite. The range
    // test must precede the cast, since converting an out-of-range double to an integer is
    // undefined.
    if (std::isfinite(d) && std::floor(d) == d && d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) {
      m.good = true;
      m.value = static_cast<int32_t>(d);
    }
  }

  // A view, not a copy: the caller's text must outlive the Reader.
  std::string_view t_;
  size_t i_ = 0;
  std::string stack_;  // '{' and '[' of the open containers
};

}  // namespace

SettingsJson::Parsed SettingsJson::parse(std::string_view text) { return Reader(text).run(); }

std::string SettingsJson::write(const Values& values) {
  // Starting from an object makes an empty map come out as {} rather than null.
  json doc = json::object();
  for (const auto& [key, value] : values) doc[key] = value;
  // dump() throws on a string that is not valid UTF-8, so keys must satisfy isStorableKey before
  // they get here.
  return doc.dump() + "\n";
}

bool SettingsJson::isStorableKey(std::string_view key) {
  return key.size() <= kMaxKeyBytes && Utf8::isWellFormed(key) && !Utf8::hasControlCharacters(key);
}

}  // namespace bl
