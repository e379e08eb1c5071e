/*
 * Lets one recent player press through each outside request, and rate-limits browser launches made
 * without one to one per kUngesturedLaunchInterval.
 */
#include "browser/user_gesture.h"

namespace mc {

bool UserGestures::Spend(GestureClock::time_point now) {
  if (!press_ || now < *press_ || now - *press_ > kGestureLifetime) return false;
  press_.reset();
  return true;
}

bool UserGestures::AllowLaunch(bool engineGesture, GestureClock::time_point now) {
  const bool pressed = engineGesture && Spend(now);
  if (!pressed && lastLaunch_ && now - *lastLaunch_ < kUngesturedLaunchInterval) return false;
  lastLaunch_ = now;
  return true;
}

}  // namespace mc
