// Reads the house adverts' settings, keeping defaults for anything missing
// or unsafe to show.
#include "platform/ads/AdsConfig.h"

#include <cmath>

namespace bl {

namespace {

// Unit names end up in logs and on placeholder banners: printable ASCII
// only, and short.
constexpr size_t kMaxUnitLength = 64;
// A card's words must fit it on a phone held upright.
constexpr size_t kMaxHeadlineLength = 28;
constexpr size_t kMaxLineLength = 90;
// The message in readPromotions spells this limit out as 16, so the two change together.
constexpr size_t kMaxPromotions = 16;
// A day: anything longer is a typo, and would never show an advert.
constexpr double kMaxSeconds = 86400.0;

// Reading each byte as unsigned puts everything from 0x80 up above 0x7e, so accented letters and
// other UTF-8 sequences are refused. An empty string passes; the callers test for that themselves.
bool printable(const std::string& s, bool spaces) {
  for (unsigned char c : s)
    if (c < (spaces ? 0x20 : 0x21) || c > 0x7e) return false;
  return true;
}

bool usableUnitName(const std::string& s) { return !s.empty() && s.size() <= kMaxUnitLength && printable(s, false); }

// `out` comes in holding the default and is written after the last check, so every early return
// keeps it. A missing key is no problem; a wrong type or an unusable name is reported with the
// value kept.
void readUnit(const Value& ads, const char* key, std::string& out, std::vector<std::string>& problems) {
  const Value* v = ads.find(key);
  if (!v) return;
  std::string where = std::string("ads.") + key + ": ";
  if (!v->isString()) {
    problems.push_back(where + "expected a string, got " + v->typeName() + "; keeping \"" + out + "\"");
    return;
  }
  if (!usableUnitName(v->asString())) {
    problems.push_back(where + "a unit name is 1 to 64 printable characters without spaces; keeping \"" + out + "\"");
    return;
  }
  out = v->asString();
}

void readSeconds(const Value& ads, const char* key, double& out, std::vector<std::string>& problems) {
  const Value* v = ads.find(key);
  if (!v) return;
  // isNumber() has to come first, as asNumber() throws on any other type. Both ends are allowed: 0
  // takes the wait away.
  if (!v->isNumber() || !std::isfinite(v->asNumber()) || v->asNumber() < 0.0 || v->asNumber() > kMaxSeconds) {
    problems.push_back(std::string("ads.") + key + ": expected seconds from 0 to 86400; keeping " +
                       std::to_string(static_cast<int>(out)));
    return;
  }
  out = v->asNumber();
}

// Unlike in readUnit, a missing key fails here, because a card needs all its words. The text is
// ASCII if it passes, so its size in bytes is its count of characters.
bool readText(const Value& card, const char* key, size_t most, std::string& out, std::string& problem) {
  const Value* v = card.find(key);
  if (!v || !v->isString() || v->asString().empty() || v->asString().size() > most || !printable(v->asString(), true)) {
    problem = std::string("\"") + key + "\" must be 1 to " + std::to_string(most) + " printable characters";
    return false;
  }
  out = v->asString();
  return true;
}

// Stops at the first problem and may leave `out` half filled when it returns false, so the caller
// must drop it then. An unknown key costs the whole card, where fromSettings merely reports one
// and carries on.
bool readPromotion(const Value& card, AdsConfig::Promotion& out, std::string& problem) {
  if (!card.isMap()) {
    problem = std::string("expected an object, got ") + card.typeName();
    return false;
  }
  for (const auto& [key, value] : card.asMap()) {
    (void)value;
    if (key != "headline" && key != "line" && key != "art" && key != "colour") {
      problem = "unknown key \"" + key + "\"";
      return false;
    }
  }
  if (!readText(card, "headline", kMaxHeadlineLength, out.headline, problem)) return false;
  if (!readText(card, "line", kMaxLineLength, out.line, problem)) return false;
  static const std::pair<const char*, AdsConfig::Art> kArts[] = {
      {"car", AdsConfig::Art::Car}, {"truck", AdsConfig::Art::Truck}, {"tractor", AdsConfig::Art::Tractor}};
  const Value* art = card.find("art");
  bool known = false;
  for (const auto& [name, kind] : kArts)
    if (art && art->isString() && art->asString() == name) out.art = kind, known = true;
  // Still false when "art" is missing, is no string or matches no name; the default Art::Car is
  // not taken silently.
  if (!known) {
    problem = "\"art\" must be \"car\", \"truck\" or \"tractor\"";
    return false;
  }
  const Value* colour = card.find("colour");
  bool fine = colour && colour->isArray() && colour->asArray().size() == 3;
  // `fine` guards the access: a missing colour, another type or a list of the wrong length skips
  // the loop, and the first component outside 0 to 1 ends it.
  for (size_t i = 0; fine && i < 3; ++i) {
    const Value& c = colour->asArray()[i];
    fine = c.isNumber() && c.asNumber() >= 0.0 && c.asNumber() <= 1.0;
    if (fine) out.colour[static_cast<int>(i)] = static_cast<float>(c.asNumber());
  }
  if (!fine) {
    problem = "\"colour\" must be [r, g, b], each 0 to 1";
    return false;
  }
  return true;
}

// The cards read replace the defaults as a whole, provided at least one is usable. Of three cards
// with one bad, two are kept and one problem is added; if all three are bad, three problems are
// added and the defaults stay.
void readPromotions(const Value& ads, std::vector<AdsConfig::Promotion>& out, std::vector<std::string>& problems) {
  const Value* v = ads.find("promotions");
  if (!v) return;
  if (!v->isArray() || v->asArray().empty() || v->asArray().size() > kMaxPromotions) {
    problems.push_back("ads.promotions: expected a list of 1 to 16 cards; keeping the game's own");
    return;
  }
  std::vector<AdsConfig::Promotion> read;
  for (size_t i = 0; i < v->asArray().size(); ++i) {
    AdsConfig::Promotion card;
    std::string problem;
    if (readPromotion(v->asArray()[i], card, problem)) read.push_back(std::move(card));
    else problems.push_back("ads.promotions[" + std::to_string(i) + "]: " + problem + "; the card is left out");
  }
  if (!read.empty()) out = std::move(read);
}

}  // namespace

// These cards do not pass through readText, so an edit here must keep to its limits by hand: 28
// characters for a headline, 90 for a line, printable ASCII.
std::vector<AdsConfig::Promotion> AdsConfig::defaultPromotions() {
  return {
      {"Harbour dock", "Mode 2: park on the quay before the clock runs out.", Art::Car, Vec3(0.1f, 0.3f, 0.85f)},
      {"Obstacle courses", "Mode 3: twenty courses, three lives, one finish line.", Art::Car,
       Vec3(0.95f, 0.45f, 0.08f)},
      {"Truck missions", "Back a box truck into the loading bay.", Art::Truck, Vec3(0.95f, 0.45f, 0.08f)},
      {"The tractor yard", "Four tractors to buy with your points.", Art::Tractor, Vec3(0.16f, 0.5f, 0.16f)},
  };
}

// Starts from the defaults and lets each reader overwrite its own setting, so one bad entry does
// not cost the others and every return gives a complete config.
AdsConfig AdsConfig::fromSettings(const Value* ads, std::vector<std::string>& problems) {
  AdsConfig config;
  if (!ads || ads->isNull()) return config;
  if (!ads->isMap()) {
    problems.push_back(std::string("ads: expected an object, got ") + ads->typeName() + "; using the house units");
    return config;
  }
  // Must name every key read below: one left out would be reported as ignored although its value
  // is still used.
  static const char* const kKeys[] = {"bannerUnit",
                                      "rectangleUnit",
                                      "adaptiveUnit",
                                      "interstitialUnit",
                                      "interstitialGraceSeconds",
                                      "interstitialGapSeconds",
                                      "promotions"};
  for (const auto& [key, value] : ads->asMap()) {
    (void)value;
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) problems.push_back("ads." + key + ": unknown key, ignored");
  }
  readUnit(*ads, "bannerUnit", config.bannerUnit, problems);
  readUnit(*ads, "rectangleUnit", config.rectangleUnit, problems);
  readUnit(*ads, "adaptiveUnit", config.adaptiveUnit, problems);
  readUnit(*ads, "interstitialUnit", config.interstitialUnit, problems);
  readSeconds(*ads, "interstitialGraceSeconds", config.interstitialGraceSeconds, problems);
  readSeconds(*ads, "interstitialGapSeconds", config.interstitialGapSeconds, problems);
  readPromotions(*ads, config.promotions, problems);
  return config;
}

}  // namespace bl
