// Which page requests that act outside the page go ahead: opening the desktop's browser, saving
// a download, printing. Each needs the player's own press or key on the page shortly before;
// one press lets one such request through, so a script that clicks three hundred links from one
// real click gets one of them. Opening the desktop's browser without a press (a page that opens
// a window as it loads) is allowed at a low rate instead of never, as the page may rely on it.
#pragma once

#include <chrono>
#include <optional>

namespace mc {

using GestureClock = std::chrono::steady_clock;

// How long a press stays usable: long enough for a server to answer a download the press
// asked for.
inline constexpr std::chrono::seconds kGestureLifetime{10};
// At most one browser launch without a press per this interval (launches with one count too).
inline constexpr std::chrono::seconds kUngesturedLaunchInterval{10};

class UserGestures {
 public:
  // A real press or key of the player on the page.
  void Note(GestureClock::time_point now) { press_ = now; }

  // Whether an unspent press happened within kGestureLifetime; it is spent by a true answer.
  bool Spend(GestureClock::time_point now);

  // Whether the desktop's browser may open now. `engineGesture`: the engine says the request
  // came from a user action (true where it cannot tell); a press is then spent if there is one.
  bool AllowLaunch(bool engineGesture, GestureClock::time_point now);

 private:
  std::optional<GestureClock::time_point> press_;
  std::optional<GestureClock::time_point> lastLaunch_;
};

}  // namespace mc
