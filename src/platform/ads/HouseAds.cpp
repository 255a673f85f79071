// House ads: placeholder banners at the named positions and a closable
// full-screen card promoting the game's own modes, shown no more often than
// the settings allow; all drawn by the host from this model.
#include "platform/ads/HouseAds.h"

#include <algorithm>

#include "platform/Time.h"

namespace bl {

// A width that is zero, negative or NaN fails the comparison and becomes 1280, so adaptive banners
// have a real width to fill.
HouseAds::HouseAds(AdsConfig config, float referenceWidth)
    : config_(std::move(config)), referenceWidth_(referenceWidth > 0.f ? referenceWidth : 1280.f) {}

// Clearing the position first keeps one banner per position; the new one goes to the end of the
// list even when it replaces another.
void HouseAds::place(AdPosition position, BannerKind kind, Vec2 size, const std::string& unit) {
  hideBanner(position);
  banners_.push_back(Banner{position, kind, size, unit});
}

void HouseAds::showBanner(AdPosition position) {
  place(position, BannerKind::Standard, kStandardSize, config_.bannerUnit);
}

void HouseAds::showRectangleBanner(AdPosition position) {
  place(position, BannerKind::Rectangle, kRectangleSize, config_.rectangleUnit);
}

void HouseAds::showAdaptiveBanner(AdPosition position, int customWidth) {
  // 0 (or a nonsensical negative width) means the full width; wider than the
  // screen is cut to it.
  float width = customWidth <= 0 ? referenceWidth_ : std::min(static_cast<float>(customWidth), referenceWidth_);
  place(position, BannerKind::Adaptive, Vec2(width, kAdaptiveHeight), config_.adaptiveUnit);
}

void HouseAds::hideBanner(AdPosition position) {
  banners_.erase(
      std::remove_if(banners_.begin(), banners_.end(), [position](const Banner& b) { return b.position == position; }),
      banners_.end());
}

void HouseAds::hideAllBanners() { banners_.clear(); }

void HouseAds::requestInterstitial() { interstitialReady_ = true; }

double HouseAds::now() const { return clock_ ? clock_->realtime() : 0.0; }

// Spends the ready mark even when the show is declined. With the defaults, a show at 50 s is
// declined (before 60), one at 60 s appears, one at 140 s is declined (80 s later, under 90) and
// one at 150 s appears, if the earlier card was closed. The gap runs from the showing, not the
// closing.
void HouseAds::showInterstitial() {
  interstitialReady_ = false;
  if (interstitialShowing_) return;  // one ad at a time; a second show while up is no second ad
  const double at = now();
  const bool early = at < config_.interstitialGraceSeconds;
  // Before the first show lastShownAt_ is a bare 0, so the count keeps it out of the gap test.
  const bool soon = interstitialsShown_ > 0 && at - lastShownAt_ < config_.interstitialGapSeconds;
  if (early || soon || config_.promotions.empty()) {
    ++interstitialsDeclined_;
    return;
  }
  interstitialShowing_ = true;
  lastShownAt_ = at;
  ++interstitialsShown_;
}

// The show count picks the card: with four cards the first show gives index 0, and the fifth gives
// (5 - 1) % 4 = 0 again. Declined shows use up no turn. The reference points into config_, so it
// must not be kept across a configure().
const AdsConfig::Promotion& HouseAds::promotion() const {
  static const AdsConfig::Promotion kNone;
  if (config_.promotions.empty()) return kNone;
  return config_.promotions[static_cast<size_t>(std::max(interstitialsShown_ - 1, 0)) % config_.promotions.size()];
}

const HouseAds::Banner* HouseAds::bannerAt(AdPosition position) const {
  for (auto& b : banners_)
    if (b.position == position) return &b;
  return nullptr;
}

UiRect HouseAds::placeBanner(const Banner& banner, const UiRect& safe, float scale) {
  Vec2 size = banner.size * scale;
  // Each axis is cut to the safe area by itself, which keeps `right` from falling left of `left`.
  // At scale 2 a 320 x 50 banner becomes 640 x 100; in a safe area from x = 0 to 1280 its centred
  // left edge is 320.
  size = glm::min(size, safe.size());
  float left = safe.min.x, centreX = safe.min.x + (safe.size().x - size.x) * 0.5f, right = safe.max.x - size.x;
  float top = safe.min.y, bottom = safe.max.y - size.y;
  Vec2 at{centreX, top};
  switch (banner.position) {
    case AdPosition::Top: at = {centreX, top}; break;
    case AdPosition::TopLeft: at = {left, top}; break;
    case AdPosition::TopRight: at = {right, top}; break;
    case AdPosition::BottomRight: at = {right, bottom}; break;
    case AdPosition::BottomLeft: at = {left, bottom}; break;
    case AdPosition::Bottom: at = {centreX, bottom}; break;
  }
  return UiRect{at, at + size};
}

UiRect HouseAds::closeButtonRect(const UiRect& safe, float scale) {
  float side = kCloseButtonSize * scale;
  return UiRect{safe.min, safe.min + Vec2(side)};
}

bool HouseAds::tap(Vec2 point, const UiRect& safe, float scale) {
  if (!interstitialShowing_) return false;
  if (closeButtonRect(safe, scale).contains(point)) closeInterstitial();
  // Also true for the tap that has just closed the card, so the UI beneath does not get it.
  return true;
}

}  // namespace bl
