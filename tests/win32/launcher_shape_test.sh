#!/usr/bin/env bash
# A launcher picture of one-pixel holes (tests/lib/shape_case.sh) on Windows under Wine: the
# client comes up, its layered window shaped in blocks within the rectangle bound (Wine hands
# the shape of a layered window's visible pixels to the X server), and keeps running.
source "$(dirname "$0")/wine_lib.sh"
wine_start

shape_package "$WORK/pkg"
dir="$WORK/run"
mkdir -p "$dir"
brand "$dir/client.exe" --dir "$WORK/pkg"
start_exe "$dir" "$dir/client.exe"
title=
for _ in $(seq 20); do
  title=$(wine "$MC_BUILD/window_probe.exe" MicroClientLauncher keep 20000 2>/dev/null | tr -d '\r')
  [ -z "$title" ] || break
  sleep 0.2
done
check "launcher window comes up" "星海征途" "$title"
# Wine's X window of the layered launcher: the one of the picture's size. Wine may replace that
# X window while the window settles (seen: the first one gone by the time its shape was read),
# so it is the one whose shape can be read twice in a row.
id=
last=
for _ in $(seq 50); do
  id=$(xwininfo -root -tree 2>/dev/null | awk '/"client.exe"/ && / 760x480\+/ {print $1; exit}')
  if [ -n "$id" ] && python3 "$TESTLIB/x_shape.py" "$id" 0,0 >/dev/null 2>&1; then
    [ "$id" = "$last" ] && break
    last=$id
  fi
  sleep 0.2
done
check_shape "${id:-0}"
check "still running" yes "$(client_running && echo yes || echo no)"
kill_client KILL
wait_exit 10 || true
finish
