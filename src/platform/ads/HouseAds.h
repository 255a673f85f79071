#pragma once
// The ads service of the shipped game: no network, no third party. It keeps
// the model of what is shown, which the host draws: at most one banner per
// screen position (showing another at a taken position replaces it), and a
// full-screen interstitial card promoting one of the game's own modes or
// vehicles, with a close button.
//
// Like a real network it does not always have an interstitial to show: it
// shows none in the first seconds of a session and none sooner than a set
// time after the last (settings; by default 60 s and 90 s), counted on the
// engine's real clock (so a test's frames drive it). The screens ask at
// their moments as before; only the answer changes.
//
// The interstitial pauses nothing: time scale and audio stay as the screens
// set them. While it is up, the host routes taps to it (tap()) instead of
// the game's UI.
#include <string>
#include <vector>

#include "platform/AdsService.h"
#include "platform/ads/AdsConfig.h"
#include "platform/ui/UiRect.h"

namespace bl {

class Time;

class HouseAds : public AdsService {
 public:
  enum class BannerKind { Standard, Rectangle, Adaptive };
  struct Banner {
    AdPosition position;
    BannerKind kind;
    Vec2 size;         // reference-canvas pixels
    std::string unit;  // the ad unit name shown on the placeholder
  };

  // Placeholder sizes in reference-canvas pixels.
  static constexpr Vec2 kStandardSize{320.f, 50.f};
  static constexpr Vec2 kRectangleSize{300.f, 250.f};
  static constexpr float kAdaptiveHeight = 50.f;
  // A finger's size on a phone held either way (as the game's own buttons).
  static constexpr float kCloseButtonSize = 96.f;

  // `referenceWidth`: the full width an adaptive banner with custom width 0
  // takes, and the widest one may be.
  explicit HouseAds(AdsConfig config = {}, float referenceWidth = 1280.f);

  // The settings read once the content is known (the app's start).
  void configure(AdsConfig config) { config_ = std::move(config); }
  // The clock the limits are counted on: the engine's real time, which
  // must outlive this service's use of it. Without one, the session stays
  // at its first second.
  void setClock(const Time* time) { clock_ = time; }

  void showBanner(AdPosition position) override;
  void showRectangleBanner(AdPosition position) override;
  void showAdaptiveBanner(AdPosition position, int customWidth) override;
  void hideBanner(AdPosition position) override;
  void hideAllBanners() override;
  void requestInterstitial() override;
  void showInterstitial() override;

  // Shown banners, in the order they were shown.
  const std::vector<Banner>& banners() const { return banners_; }
  const Banner* bannerAt(AdPosition position) const;
  // Where the host draws a banner: at its position in the safe area `safe`
  // of the screen (window pixels, origin top-left), `scale` window pixels
  // per reference pixel.
  static UiRect placeBanner(const Banner& banner, const UiRect& safe, float scale);

  // House interstitials need no loading: a request only marks one ready,
  // and show works with or without it.
  bool interstitialReady() const { return interstitialReady_; }
  bool interstitialShowing() const { return interstitialShowing_; }
  int interstitialsShown() const { return interstitialsShown_; }
  // Shows asked for while the limits held, which found nothing to show.
  int interstitialsDeclined() const { return interstitialsDeclined_; }
  // The card the interstitial up now shows (the cards take turns).
  const AdsConfig::Promotion& promotion() const;
  void closeInterstitial() { interstitialShowing_ = false; }
  // The close button, in the top-left corner of the safe area: away from
  // the pause button (top-right in play), so the finger that closes the
  // advert never lands on it.
  static UiRect closeButtonRect(const UiRect& safe, float scale);
  // A tap while the interstitial is up: the close button closes it; every
  // tap is swallowed (true) so nothing under the ad is pressed.
  bool tap(Vec2 point, const UiRect& safe, float scale);

  const AdsConfig& config() const { return config_; }

 private:
  void place(AdPosition position, BannerKind kind, Vec2 size, const std::string& unit);

  double now() const;

  AdsConfig config_;
  float referenceWidth_;
  const Time* clock_ = nullptr;
  std::vector<Banner> banners_;
  bool interstitialReady_ = false;
  bool interstitialShowing_ = false;
  int interstitialsShown_ = 0;
  int interstitialsDeclined_ = 0;
  double lastShownAt_ = 0.0;  // real seconds; meaningful once one was shown
};

}  // namespace bl
