// Reads the ad unit names from the settings tree, keeping defaults for
// anything missing or unsafe to show as a label.
#include "platform/ads/AdsConfig.h"

namespace bl {

namespace {

// Unit names end up in logs and on placeholder banners: printable ASCII
// only, and short.
constexpr size_t kMaxUnitLength = 64;

bool usableUnitName(const std::string& s) {
  if (s.empty() || s.size() > kMaxUnitLength) return false;
  for (unsigned char c : s)
    if (c < 0x21 || c > 0x7e) return false;
  return true;
}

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

}  // namespace

AdsConfig AdsConfig::fromSettings(const Value* ads, std::vector<std::string>& problems) {
  AdsConfig config;
  if (!ads || ads->isNull()) return config;
  if (!ads->isMap()) {
    problems.push_back(std::string("ads: expected an object, got ") + ads->typeName() + "; using the house units");
    return config;
  }
  for (const auto& [key, value] : ads->asMap()) {
    (void)value;
    if (key != "bannerUnit" && key != "rectangleUnit" && key != "adaptiveUnit" && key != "interstitialUnit")
      problems.push_back("ads." + key + ": unknown key, ignored");
  }
  readUnit(*ads, "bannerUnit", config.bannerUnit, problems);
  readUnit(*ads, "rectangleUnit", config.rectangleUnit, problems);
  readUnit(*ads, "adaptiveUnit", config.adaptiveUnit, problems);
  readUnit(*ads, "interstitialUnit", config.interstitialUnit, problems);
  return config;
}

}  // namespace bl
