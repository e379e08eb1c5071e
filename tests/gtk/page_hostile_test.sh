#!/usr/bin/env bash
# Pages that try to act outside the page without the player: downloads that would write or
# replace files, a print loop that would hold the window hostage, a script that clicks three
# hundred links. Each needs the player's own click, gets at most one dialog at a time, writes
# nothing unasked and leaves the window's close working.
source "$(dirname "$0")/gtk_lib.sh"
gtk_session "$@"
source "$MC_SOURCE/tests/gtk/game_lib.sh"

site="$WORK/site"
mkdir -p "$site" "$HOME/Downloads" "$XDG_CONFIG_HOME"
echo 'XDG_DOWNLOAD_DIR="$HOME/Downloads"' > "$XDG_CONFIG_HOME/user-dirs.dirs"
CALLS="$WORK/calls"
: > "$CALLS"
serve --calls "$CALLS" --root "$site" --route /thesis.odt=text:EVIL --route '/thesis.odt?nav=text:EVIL' \
  --route /endless.bin=endless:x --route /small.bin=text:hello \
  --attachment /thesis.odt --attachment '/thesis.odt?nav' --attachment /endless.bin --attachment /small.bin
OPENED="$WORK/opened.txt"
link_recorder "$OPENED"
cat > "$site/planted.html" <<'HTML'
<!doctype html><html><body><script>
var a = document.createElement('a');
a.href = '/thesis.odt'; a.download = 'thesis.odt';
document.body.appendChild(a); a.click();
var f = document.createElement('iframe'); f.src = '/thesis.odt'; document.body.appendChild(f);
fetch('/report?tried');
setTimeout(function () { location.href = '/thesis.odt?nav'; }, 300);
</script></body></html>
HTML
cat > "$site/print.html" <<'HTML'
<!doctype html><html><body style="margin:0;height:100vh" onclick="print()"><script>
setInterval(function () { print(); }, 20);
fetch('/report?printing');
</script></body></html>
HTML
links=$(for i in $(seq 300); do printf '<a target="_blank" href="/pop%d.html"></a>' "$i"; done)
cat > "$site/blank.html" <<HTML
<!doctype html><html><body style="margin:0"><div>$links</div>
<div style="height:100vh" onclick="clickAll(); fetch('/report?clicked')"></div><script>
function clickAll() { for (const a of document.links) a.click(); }
clickAll();
fetch('/report?loaded');
</script></body></html>
HTML
cat > "$site/download.html" <<'HTML'
<!doctype html><html><body style="margin:0">
<a id="endless" href="/endless.bin" style="display:block;height:300px;background:#c33">endless</a>
<a id="small" href="/small.bin" style="display:block;height:300px;background:#3c3">small</a>
<script>fetch('/report?ready')</script></body></html>
HTML

# open_page PAGE REPORT: a client whose game window opens PAGE at once; waits for its report.
open_page() {
  game_package "$WORK/pkg" "firstUrl=$BASE/$1"
  mkdir -p "$WORK/game"
  game_brand "$WORK/pkg" "$WORK/game/sea.client"
  start_in "$WORK/game" "$WORK/game/sea.client"
  GAME_ID=$(wait_window game || true)
  [ -z "${2:-}" ] || wait_request "/report?$2" 30 || echo "the page did not start"
}
# windows NAME: how many visible windows are called NAME.
windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
windows_at_least() { [ "$(windows "$1")" -ge "$2" ]; }
no_windows() { [ "$(windows "$1")" -eq 0 ]; }
# wait_windows NAME N: waits (30 s at most: a first file chooser or print dialog is slow to come
# up on a busy machine) for N windows called NAME, then says how many there are.
wait_windows() { wait_until "${3:-30}" windows_at_least "$1" "$2" || true; windows "$1"; }
# press_in NAME KEY: KEY typed into the window called NAME, focused first.
press_in() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
  [ -n "$id" ] && xdotool windowfocus --sync "$id" key "$2" || true
}
close_asks() { click 1265 10; question sea cancel; }
end_client() { kill_client; wait_exit 10 >/dev/null || true; }

# --- A page downloads, without a click, a file named like one the player has.
echo mine > "$HOME/thesis.odt"
echo mine > "$HOME/Downloads/thesis.odt"
touch "$WORK/before"
# A refused download may be cancelled before its request leaves, so the page's tries are known
# from its report and from the navigation's request, which always goes out.
open_page planted.html tried
wait_request '/thesis.odt?nav' 20 || true
sleep 1
check "unasked download: the page did try" yes "$(requested '/thesis.odt?nav')"
check "unasked download: no save dialog" 0 "$(windows 'Save File')"
check "unasked download: the player's files untouched" "mine mine" \
  "$(cat "$HOME/thesis.odt") $(cat "$HOME/Downloads/thesis.odt")"
check "unasked download: nothing new written" "" \
  "$(find "$HOME" -newer "$WORK/before" -type f -name '*thesis*' -o -newer "$WORK/before" -name '*.part' | head -n 3)"
end_client

# --- Downloads the player clicks: a save dialog first; an endless one runs until cancelled and
# leaves nothing; a small one saved whole under the chosen name.
open_page download.html ready
click 640 150
check "clicked download: a save dialog" 1 "$(wait_windows 'Save File' 1)"
press_in 'Save File' Return
check "endless download: its progress shown" 1 "$(wait_windows Downloading 1)"
partial() { compgen -G "$HOME/Downloads/endless.bin.*" >/dev/null; }
wait_until 10 partial || true
check "endless download: written beside the chosen name" yes \
  "$(partial && [ ! -e "$HOME/Downloads/endless.bin" ] && echo yes || echo no)"
press_in Downloading Escape
wait_until 10 no_windows Downloading || true
sleep 1
check "endless download cancelled (or past its bound): nothing left" "" "$(ls "$HOME/Downloads" | grep endless || true)"
click 640 450
wait_windows 'Save File' 1 >/dev/null
press_in 'Save File' Return
wait_file "$HOME/Downloads/small.bin" 10 || true
check "small download saved whole" "hello" "$(cat "$HOME/Downloads/small.bin" 2>/dev/null)"
check "and its partial file gone" "" "$(ls "$HOME/Downloads" | grep part || true)"
end_client

# --- print() in a loop: refused without a click; a click opens one dialog, not modal: the
# window's close still asks.
open_page print.html printing
sleep 2
check "print loop: no dialog without a click" 0 "$(windows Print)"
check "print loop: the close button asks" "确定要退出游戏吗？" "$(close_asks)"
click 640 400
check "print after a click: one dialog" 1 "$(wait_windows Print 1)"
sleep 2
check "print loop: still one dialog" 1 "$(windows Print)"
check "print dialog open: the close button asks" "确定要退出游戏吗？" "$(close_asks)"
end_client

# --- Three hundred target=_blank links clicked by script: as the page loads (no click) none
# reaches the desktop's browser, from one real click one does.
open_page blank.html loaded
sleep 2
check "300 scripted clicks as the page loads: no launch" 0 "$(wc -l < "$OPENED")"
click 640 400
wait_request /report?clicked 10 || true
wait_file "$OPENED" 20 || true
sleep 2
check "300 scripted clicks from one click: one launch" 1 "$(wc -l < "$OPENED")"
end_client
finish
