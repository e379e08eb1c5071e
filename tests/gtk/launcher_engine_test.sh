#!/usr/bin/env bash
# The client when the web engine lets it down: a page server (and update server) that takes
# connections and never answers; the page's web process killed under it (the page is loaded
# again, at once, then not more than once per 10 s, without posting a form again); WebKit that cannot be loaded at all (a
# library of its name without its functions first on the search path). Each time the launcher's
# picture comes up, the close button asks and OK ends the program at once; without WebKit the
# reason is on stderr, and a game window opened at start comes up and closes the same way.
source "$(dirname "$0")/gtk_lib.sh"
gtk_session "$@"
source "$MC_SOURCE/tests/gtk/game_lib.sh"

serve --delay /=3600  # takes connections, answers nothing within the test
mkdir -p "$WORK/game"
game_package "$WORK/pkg" "link5.url=$BASE/launcher.html" "port=$PORT"
game_brand "$WORK/pkg" "$WORK/game/sea.client"
game_package "$WORK/gpkg" "firstUrl=$BASE/game.html" "port=$PORT"
game_brand "$WORK/gpkg" "$WORK/game/sea-game.client"

# A point of the title band (opaque in the picture) and the page area's placeholder colour.
BAND=$(pixel "$MC_SOURCE/sample/package/config/main1.png" 300 60)
PLACEHOLDER=16,28,52 RED=200,30,30

# launcher_shown CASE: the started client's launcher is up with its picture painted (LX, LY: its
# corner on the screen).
launcher_shown() {
  local id
  id=$(wait_window launcher || true)
  check "$1: launcher shown" yes "$([ -n "$id" ] && echo yes || echo no)"
  eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | sed 's/^/L/')"
  check "$1: its picture painted" "$BAND" "$(wait_pixel $((LX + 300)) $((LY + 60)) "$BAND" 10)"
}
# launcher_closes CASE NAME: the close button asks (a question titled NAME), OK ends the program.
launcher_closes() {
  xdotool mousemove $((LX + 713)) $((LY + 44)) click 1
  check "$1: the close button asks" "确定要退出游戏吗？" "$(dialog "$2" ok 20 || true)"
  check "$1: OK ends the program" yes "$(wait_exit 10 && echo yes || echo no)"
  kill_client KILL
}
placeholder_kept() {
  sleep 2
  check "$1: the page area keeps its placeholder" "$PLACEHOLDER" \
    "$(screen_pixel $((LX + 300)) $((LY + 300)))"
}

# 1. Nothing ever answers: neither the launcher page nor the version file.
start_in "$WORK/game" "$WORK/game/sea.client"
launcher_shown "server never answers"
placeholder_kept "server never answers"
launcher_closes "server never answers" sea

# 2. The page's web process killed (directly or inside its sandbox) once the page shows.
descendants() { local child; for child in $(pgrep -P "$1"); do echo "$child"; descendants "$child"; done; }
kill_web_process() {
  local pid
  for pid in $(descendants "$CLIENT_PID"); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = WebKitWebProces ] && kill -KILL "$pid" 2>/dev/null
  done
  return 0
}
# The page is the answer to a form the launcher's page posts; it comes back as a plain load of
# its address, never by posting the form again (a payment or a login page must not be resent).
mkdir -p "$WORK/site"
echo '<!doctype html><html><body style="margin:0;background:rgb(200,30,30)">page</body></html>' \
  > "$WORK/site/page.html"
cat > "$WORK/site/form.html" <<'HTML'
<!doctype html><html><body><form method="post" action="/page.html"><input name="pay" value="1">
</form><script>document.forms[0].submit();</script></body></html>
HTML
serve --root "$WORK/site" --no-store
game_package "$WORK/cpkg" "link5.url=$BASE/form.html" port=9
game_brand "$WORK/cpkg" "$WORK/game/crash.client"
start_in "$WORK/game" "$WORK/game/crash.client"
launcher_shown "page crashed"
wait_request "POST /page.html" 20 || true
wait_pixel $((LX + 300)) $((LY + 300)) "$RED" 20 >/dev/null
kill_web_process
check "page crashed: loaded again at once" yes "$(wait_requests '^/page.html$' 1 10 && echo yes || echo no)"
check "page crashed: its form not posted again" 1 "$(requests '^POST /page.html$')"
check "page crashed: and shown" "$RED" "$(wait_pixel $((LX + 300)) $((LY + 300)) "$RED" 10)"
# Killed again at once: the reload waits for the rest of the interval (said on stderr), then
# comes once.
second_crash_waits() {
  grep '^web page: its process crashed, loading it again in' "$WORK/client.log" | sed -n 2p |
    grep -qE ' in [1-9][0-9]* ms$'
}
kill_web_process
check "crashed again at once: the reload waits" yes "$(wait_until 10 second_crash_waits && echo yes || echo no)"
check "crashed again: loaded again after the wait" yes \
  "$(wait_requests '^/page.html$' 2 20 && echo yes || echo no)"
sleep 1
check "crashed again: loaded once" 2 "$(requests '^/page.html$')"
launcher_closes "page crashed" crash

# 3. WebKit cannot be loaded. A build that links WebKit (the sanitizer build) cannot start
# without it, so it has nothing to show here.
if readelf -d "$CLIENT" | grep -q 'NEEDED.*libwebkit2gtk'; then
  echo "skip - WebKit is linked into this build"
else
  mkdir -p "$WORK/lib"
  echo 'int not_webkit;' | cc -shared -fPIC -x c - -Wl,-soname,libwebkit2gtk-4.1.so.0 \
    -o "$WORK/lib/libwebkit2gtk-4.1.so.0"
  start_in "$WORK/game" env LD_LIBRARY_PATH="$WORK/lib" "$WORK/game/sea.client"
  launcher_shown "no WebKit"
  placeholder_kept "no WebKit"
  check "no WebKit: the reason on stderr" yes \
    "$(grep -q '^web pages: not shown, libwebkit2gtk-4.1.so.0 has no ' "$WORK/client.log" && echo yes || echo no)"
  launcher_closes "no WebKit" sea
  # The game window without its page: the system's frame (here the window manager's close).
  start_in "$WORK/game" env LD_LIBRARY_PATH="$WORK/lib" "$WORK/game/sea-game.client"
  GAME_ID=$(wait_window game || true)
  check "no WebKit: the game window shown" yes "$([ -n "$GAME_ID" ] && echo yes || echo no)"
  $GAME_X11 close "$GAME_ID"
  check "no WebKit: the game window's close asks" "确定要退出游戏吗？" "$(question sea-game ok | cut -d'|' -f1)"
  check "no WebKit: OK ends the program" yes "$(wait_exit 10 && echo yes || echo no)"
  kill_client KILL
fi
finish
