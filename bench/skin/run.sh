#!/usr/bin/env bash
# Skin benchmark on both ports: decoding a ~1 MB launcher background and the style sprite, the
# time from opening the translucent dialog to its first composed frame, and one render of it;
# the same for the most fragmented launcher picture, a 1024 x 1024 one-pixel checkerboard.
# Measured on two shared cores: Linux builds both of its window shapes in 10 ms and shows it
# in 31 ms; Windows under Wine renders it, shaped in blocks, in 53 ms. Uniting the exact
# shape's rectangles one at a time, as the Linux client once did, took 0.4 s at 128 x 128 and
# 8.9 s at 256 x 256, growing with the square of the count, and the X server refused the result.
# Linux runs under its own Xvfb with xcompmgr; Windows under Wine with its own Xvfb. Run after
# scripts/build.
set -euo pipefail
cd "$(dirname "$0")/../.."
export MC_SOURCE=$PWD MC_BUILD=$PWD/build/win32
source tests/win32/wine_lib.sh
out=build/bench/skin
rm -rf "$out" && mkdir -p "$out"
python3 bench/skin/make_bench_images.py "$out/background.png" "$out/checkerboard.png"
style=sample/package/config/style.png
iterations=${1:-30}

xvfb_start
export NO_AT_BRIDGE=1
xcompmgr >/dev/null 2>&1 &
compositor=$!
at_exit_kill "$compositor"
build/linux/skin_bench_gtk "$out/background.png" "$style" "$iterations" "$out/checkerboard.png"
kill $compositor

wine_start  # a Wine prefix of its own, on another Xvfb
wine build/win32/skin_bench_win32.exe "$(winpath "$PWD/$out/background.png")" "$(winpath "$PWD/$style")" \
  "$iterations" "$(winpath "$PWD/$out/checkerboard.png")" | tr -d '\r'
