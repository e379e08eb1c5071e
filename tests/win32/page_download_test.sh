#!/usr/bin/env bash
# The Windows game window given a page that is a download (an attachment named like a file the
# player has): the control writes nothing into the player's folders unasked, and the window
# stays usable and closes through its question.
source "$(dirname "$0")/game_lib.sh"

serve --route /thesis.odt=text:EVIL --attachment /thesis.odt
users="$WINEPREFIX/drive_c/users"
docs=$(find "$users" -maxdepth 2 -type d -name Documents | head -n 1)
[ -n "$docs" ] || docs="$users/Public/Documents"
mkdir -p "$docs"
echo mine > "$docs/thesis.odt"
touch "$WORK/before"
game_brand "$MC_BUILD/microclient.exe" "$WORK/client.exe" "global.firstUrl=$BASE/thesis.odt"
game_start "$WORK/client.exe"
check "the download was asked for" yes "$(wait_request /thesis.odt 60 && echo yes || echo no)"
sleep 3
check "the player's file untouched" mine "$(cat "$docs/thesis.odt")"
check "nothing named like it written outside the browser cache" "" \
  "$(find "$WINEPREFIX/drive_c" -newer "$WORK/before" -type f -iname '*thesis*' \
    -not -path '*/INetCache/*' | head -n 3)"
ctl post 0x10 0 0 >/dev/null
check "still closes through the closeMsg question" "client|确定要退出游戏吗？|yes" "$(dialog ok)|$(ended)"
finish
