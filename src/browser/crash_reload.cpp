/*
 * Spaces crash reloads kCrashReloadInterval apart, timing each reload from when the previous one
 * was made.
 */
#include "browser/crash_reload.h"

namespace mc {

CrashClock::duration CrashReloads::Wait(CrashClock::time_point now) {
  if (!last_ || now >= *last_ + kCrashReloadInterval) {
    last_ = now;
    return CrashClock::duration::zero();
  }
  last_ = *last_ + kCrashReloadInterval;
  return *last_ - now;
}

}  // namespace mc
