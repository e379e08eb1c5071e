#!/usr/bin/env bash
# A launcher picture of one-pixel holes (tests/lib/shape_case.sh) on Linux under Xvfb: the
# client comes up shaped in blocks within the rectangle bound, says so on stderr and keeps
# running.
source "$(dirname "$0")/gtk_lib.sh"
gtk_session "$@"
export NO_AT_BRIDGE=1

shape_package "$WORK/pkg"
run="$WORK/run"
mkdir -p "$run"
brand "$run/client.bin" --dir "$WORK/pkg"
start_in "$run" "$run/client.bin"
id=$(wait_window launcher || true)
check "launcher window comes up" yes "$([ -n "$id" ] && echo yes || echo no)"
check_shape "$id"
check "says the shape was made coarser" yes \
  "$(grep -q 'shaped in blocks of 2 x 2 pixels' "$WORK/client.log" && echo yes || echo no)"
sleep 0.5
check "still running" yes "$(client_running && echo yes || echo no)"
kill_client
wait_exit 10 || true
finish
