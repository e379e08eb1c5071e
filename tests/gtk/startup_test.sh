#!/usr/bin/env bash
# The Linux client from start to its first window: package failures with their messages,
# the choice between launcher and game window, leftovers, and the desktop entry.
source "$(dirname "$0")/gtk_lib.sh"
gtk_session "$@"

config='[global]\ntitle=测试客户端\nlinkCount=1\n[link1]\nurl=http://127.0.0.1/\n'
png="$MC_SOURCE/sample/package/config/main1.png"
dir="$WORK/game dir"
mkdir -p "$dir"

# expect_message DESCRIPTION TEXT: the client shows 启动失败 with TEXT, then ends on OK.
expect_message() {
  local out
  out=$(dialog "启动失败" ok 20 || true)
  check "$1: message" "$2" "$out"
  if wait_exit 10; then check "$1: ends after OK" yes yes; else
    check "$1: ends after OK" yes no; kill_client; wait_exit 5 || true; fi
}

start_in "$dir" "$CLIENT"
expect_message "bare client" "没有附加配置文件,请打包配置文件"

cat "$CLIENT" > "$dir/client"; head -c 3000 /dev/urandom >> "$dir/client"; chmod +x "$dir/client"
start_in "$dir" "$dir/client"
expect_message "tail is no ZIP" "OpenZip失败"

brand "$dir/client" "config/main1.png=$png" "Config/cg.txt:=$config"
start_in "$dir" "$dir/client"
expect_message "no config/cg.txt" "读取ini文件失败"

brand "$dir/client" "config/cg.txt:=[global]\nlinkCount=1\nfirstUrl=http://127.0.0.1/g\n"
start_in "$dir" "$dir/client"
expect_message "no background, firstUrl set" "读取图片失败"

brand "$dir/client" "config/main1.png=$png" "config/cg.txt:=[global]\nlinkCount=0\nfirstUrl=http://127.0.0.1/g\n"
start_in "$dir" "$dir/client"
wait_exit 10 && check "no links: ends silently" yes yes || check "no links: ends silently" yes no

# A normal start: leftovers of the current directory go, the launcher shows, a desktop entry
# pointing at the program appears. A link planted at the entry's temporary name is not written
# through (nor its target made executable), and a pipe named like an entry does not hold up
# the shortcut search.
touch "$dir/Launcher_back_up" "$dir/Launcher_update.sh"
brand "$dir/client.bin" "config/main1.png=$png" "config/cg.txt:=$config"
mkdir -p "$HOME/Desktop"
printf 'keep' > "$WORK/victim"
chmod 600 "$WORK/victim"
ln -s "$WORK/victim" "$HOME/Desktop/client.desktop.part"
mkfifo "$HOME/Desktop/x.desktop"
start_in "$dir" "$dir/client.bin"
id=$(wait_window launcher || true)
check "launcher window shown" yes "$([ -n "$id" ] && echo yes || echo no)"
check "launcher title from GBK" "测试客户端" "$(xdotool getwindowname "$id" 2>/dev/null)"
check "leftovers removed" "" "$(ls "$dir" | grep Launcher_ || true)"
entry="$HOME/Desktop/client.desktop"
check "desktop entry written" yes "$([ -x "$entry" ] && echo yes || echo no)"
check "desktop entry target" "Exec=\"$dir/client.bin\"" "$(grep '^Exec=' "$entry" || true)"
check "link at the entry's temporary name: target untouched" "keep 600" \
  "$(cat "$WORK/victim") $(stat -c %a "$WORK/victim")"
check "link at the entry's temporary name: gone" no \
  "$([ -e "$HOME/Desktop/client.desktop.part" ] || [ -L "$HOME/Desktop/client.desktop.part" ] && echo yes || echo no)"
xdotool windowclose "$id" 2>/dev/null || true
wait_exit 10 && check "closing the launcher ends the program" yes yes || check "closing the launcher ends the program" yes no
rm -f "$HOME/Desktop/x.desktop"

# firstUrl opens the game window directly, also with a background that does not decode; an
# existing entry (any name) stops a second one.
mv "$entry" "$HOME/Desktop/renamed.desktop"
brand "$dir/client.bin" "config/main1.png:=not a picture" "config/cg.txt:=$config[global]\nfirstUrl=http://127.0.0.1/g\n" \
  "config/style.png=$MC_SOURCE/sample/package/config/style.png" \
  "config/logo.png=$MC_SOURCE/sample/package/config/logo.png"
start_in "$dir" "$dir/client.bin"
id=$(wait_window game || true)
check "game window shown directly" yes "$([ -n "$id" ] && echo yes || echo no)"
check "no second desktop entry" "renamed.desktop" "$(ls "$HOME/Desktop")"
kill_client

# Started from the desktop folder: no entry is written.
rm -f "$HOME/Desktop/renamed.desktop"
cp "$dir/client.bin" "$HOME/Desktop/client.bin"
start_in "$HOME/Desktop" "$HOME/Desktop/client.bin"
id=$(wait_window game || true)
check "run from the desktop: no entry" "client.bin" "$(ls "$HOME/Desktop")"
kill_client
wait_exit 10 || true
rm -f "$HOME/Desktop/client.bin"

# Entries for program paths of every kind, one table: the first start writes one entry under
# the expected name, a second start none, and GIO's launch of the entry starts the program in
# its folder (the program is then swapped for a script that leaves a mark). Names are GBK, as
# on the target systems; a second program of an existing entry's name gets a tagged name.
gbk=$(printf '\xd3\xce\xcf\xb7')  # 游戏
rm -f "$HOME/Desktop/"*.desktop
while IFS='|' read -r what folder file expected; do
  mkdir -p "$folder"
  cp "$dir/client.bin" "$folder/$file"
  before=$(ls "$HOME/Desktop")
  for start in first second; do
    start_in "$folder" "$folder/$file"
    id=$(wait_window game || true)
    check "$what: $start start shows the window" yes "$([ -n "$id" ] && echo yes || echo no)"
    kill_client
    wait_exit 10 || true
  done
  new=$(comm -13 <(echo "$before") <(ls "$HOME/Desktop"))
  check "$what: one entry, named as expected" yes \
    "$([ "$(wc -l <<<"$new")" = 1 ] && [[ $new == $expected ]] && echo yes || echo "no: $new")"
  entry="$HOME/Desktop/$new"
  check "$what: entry is UTF-8" yes "$(iconv -f utf-8 -t utf-8 "$entry" >/dev/null 2>&1 && echo yes || echo no)"
  printf '#!/bin/sh\necho "started $0 in $(pwd)" > "%s"\n' "$WORK/mark" > "$folder/$file"
  rm -f "$WORK/mark"
  timeout 20 gio launch "$entry" >/dev/null 2>&1 || true
  wait_file "$WORK/mark" 10 || true
  check "$what: gio starts the program in its folder" "started $folder/$file in $folder" \
    "$(cat "$WORK/mark" 2>/dev/null)"
done <<TABLE
no extension|$WORK/plain|client|client.desktop
same name, other program|$WORK/other|client|client-????????.desktop
GBK program|$WORK/gbk|$gbk.bin|$gbk.desktop
GBK folder|$WORK/$gbk 2|folder.bin|folder.desktop
percent in the path|$WORK/100% sure|a%b.bin|a%b.desktop
TABLE
rm -f "$HOME/Desktop/"*.desktop

# A path longer than the system takes: no entry, and a line on stderr saying why.
long="$WORK/long"
segment=$(printf 'd%.0s' $(seq 250))
(mkdir -p "$long" && cd "$long" && for _ in $(seq 18); do mkdir "$segment" && cd "$segment"; done &&
  cp "$dir/client.bin" client.bin)
start_in "$long" bash -c "for _ in \$(seq 18); do cd $segment; done; exec env ./client.bin"
id=$(wait_window game || true)
check "path longer than the system takes: window shown" yes "$([ -n "$id" ] && echo yes || echo no)"
kill_client
wait_exit 10 || true
check "path longer than the system takes: no entry" "" "$(ls "$HOME/Desktop")"
check "path longer than the system takes: said on stderr" yes \
  "$(grep -q '^desktop entry: not written' "$WORK/client.log" && echo yes || echo no)"
rm -rf "$long"

finish
