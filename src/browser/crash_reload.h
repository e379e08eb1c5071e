// When the engine's process behind a page ends under it (it crashed, or was stopped for its
// memory), the page is loaded again: at once the first time, then at most once per
// kCrashReloadInterval, so a page that takes its process down at every load is retried at that
// pace instead of in a loop, and a page that crashed twice is still brought back.
#pragma once

#include <chrono>
#include <optional>

namespace mc {

using CrashClock = std::chrono::steady_clock;

inline constexpr std::chrono::seconds kCrashReloadInterval{10};

class CrashReloads {
 public:
  // How long to wait before loading the page again for a crash seen at `now`; the reload counts
  // as made at now plus that wait. Asked once per reload: crashes seen while one is waiting are
  // covered by it.
  CrashClock::duration Wait(CrashClock::time_point now);

 private:
  std::optional<CrashClock::time_point> last_;
};

}  // namespace mc
