#include <gtest/gtest.h>

#include <string>

#include "browser/crash_reload.h"
#include "browser/host_ui_options.h"
#include "browser/script_value.h"
#include "browser/user_gesture.h"
#include "browser/web_address.h"
#include "../lib/script_value_text.h"

namespace mc {
namespace {

TEST(HostUiOptions, AttachClearsBorderAndScrollbarsUnlessKept) {
  struct Case {
    bool browserExists, keepScrollbars;
    bool result, showBorder, showScrollbars;
    uint32_t flags;
  } const cases[] = {
      // Before the browser exists nothing changes and nothing is reported hidden.
      {false, false, false, true, true, 0},
      {true, true, true, false, true, kHostFlagNo3DBorder},
      {true, false, true, false, false, kHostFlagNo3DBorder | kHostFlagScrollNo},
  };
  for (const Case& c : cases) {
    HostUiOptions options;
    EXPECT_EQ(options.Attach(c.browserExists, c.keepScrollbars), c.result);
    EXPECT_EQ(options.showBorder, c.showBorder);
    EXPECT_EQ(options.showScrollbars, c.showScrollbars);
    EXPECT_EQ(options.HostFlags(0), c.flags);
    // Flags the browser already set are kept.
    EXPECT_EQ(options.HostFlags(0x10000), c.flags | 0x10000);
  }
}

TEST(IsWebAddress, OnlyHttpAndHttpsLeaveForTheDesktopBrowser) {
  struct Case {
    const char* url;
    bool expected;
  } const cases[] = {
      {"http://127.0.0.1/pay", true},    {"HTTPS://example.com/", true},
      {"  http://x/", true},             {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},    {"mailto:a@b", false},
      {"ms-settings:", false},           {"http:", false},
      {"", false},                       {"about:blank", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWebAddress(c.url), c.expected) << c.url;
  }
}

TEST(IsCleanWebAddress, NoBlanksBeforeNoControlCharactersAnywhere) {
  struct Case {
    std::string_view url;
    bool expected;
  } const cases[] = {
      {"http://127.0.0.1/pay?a=1&b=2", true},
      {"HTTPS://example.com/a b", true},
      {" http://x/", false},
      {"\thttp://x/", false},
      {"http://x/\n", false},
      {"http://x/\r/y", false},
      {"http://x/\x7f", false},
      {std::string_view("http://x/\0y", 11), false},
      {"http://", false},
      {"file:///etc/passwd", false},
      {"http://\xd0\xc7/", true},  // GBK text in the path is left to the browser
  };
  for (const Case& c : cases) EXPECT_EQ(IsCleanWebAddress(c.url), c.expected) << c.url;
}

TEST(DescribeScriptValue, ShowsTypesApart) {
  struct Case {
    ScriptValue value;
    std::string expected;
  } const cases[] = {
      {ScriptValue::String("1"), "\"1\""},  {ScriptValue::Number(1), "1"},
      {ScriptValue::Number(-2.5), "-2.5"},  {ScriptValue::Number(1e300), "1.0000000000000001e+300"},
      {ScriptValue::Boolean(true), "true"}, {ScriptValue::Null(), "null"},
      {ScriptValue::Undefined(), "undefined"}, {ScriptValue::Object(), "[object]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeScriptValue(c.value), c.expected);
  }
}

TEST(UserGestures, OnePressLetsOneRequestThroughWhileFresh) {
  const GestureClock::time_point t0{};
  UserGestures gestures;
  EXPECT_FALSE(gestures.Spend(t0));  // no press yet
  gestures.Note(t0);
  EXPECT_TRUE(gestures.Spend(t0 + kGestureLifetime));
  EXPECT_FALSE(gestures.Spend(t0 + kGestureLifetime));  // spent
  gestures.Note(t0);
  EXPECT_FALSE(gestures.Spend(t0 + kGestureLifetime + std::chrono::milliseconds(1)));  // stale
}

TEST(UserGestures, LaunchesArePressedOrRare) {
  using std::chrono::seconds;
  const GestureClock::time_point t0{};
  UserGestures gestures;
  // A page opening a window as it loads: once, then not again within the interval.
  EXPECT_TRUE(gestures.AllowLaunch(false, t0));
  EXPECT_FALSE(gestures.AllowLaunch(true, t0 + seconds(1)));
  // One press, three hundred scripted clicks: one launch.
  gestures.Note(t0 + seconds(2));
  int launched = 0;
  for (int i = 0; i < 300; ++i) launched += gestures.AllowLaunch(true, t0 + seconds(2));
  EXPECT_EQ(launched, 1);
  // A press the engine does not connect to the request is not spent by it.
  gestures.Note(t0 + seconds(3));
  EXPECT_FALSE(gestures.AllowLaunch(false, t0 + seconds(3)));
  EXPECT_TRUE(gestures.AllowLaunch(true, t0 + seconds(3)));
  // Without presses, one launch per interval.
  EXPECT_TRUE(gestures.AllowLaunch(false, t0 + seconds(3) + kUngesturedLaunchInterval));
}

TEST(CrashReloads, AtOnceThenAtMostOncePerInterval) {
  using std::chrono::seconds;
  const CrashClock::time_point t0{};
  CrashReloads reloads;
  const struct {
    seconds crash;  // when the crash is seen, from t0
    seconds wait;   // how long the reload waits
  } cases[] = {
      {seconds(0), seconds(0)},     // the first crash: at once
      {seconds(3), seconds(7)},     // within the interval: at its end
      {seconds(12), seconds(8)},    // right after that reload (made at 10): the next interval's end
      {seconds(45), seconds(0)},    // long after: at once again
      {seconds(45), kCrashReloadInterval},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reloads.Wait(t0 + c.crash), c.wait) << "crash at " << c.crash.count() << " s";
  }
}

}  // namespace
}  // namespace mc
