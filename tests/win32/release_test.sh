#!/usr/bin/env bash
# The Windows client updates itself under Wine from a folder made by mcpack release (the Linux
# build's package tool) and served as the site's root: the release scenario of
# tests/lib/signed_update.sh, driven as the Linux release test drives it.
source "$(dirname "$0")/wine_lib.sh"
wine_start

MCPACK="$MC_SOURCE/build/linux/mcpack"
[ -x "$MCPACK" ] || { echo "release_test: $MCPACK is missing: scripts/build builds it" >&2; exit 1; }
site="$WORK/site"
dir="$WORK/game dir"
mkdir -p "$dir"
serve --root "$site"
signing_keys "$WORK/keys"
release_update "$MCPACK" "$CLIENT" "$site" "$dir/client.exe" "$SIGNING_KEYS/update.pub" \
  --key "$SIGNING_KEYS/update.key"

start_exe "$dir" "$dir/client.exe"
check "the client updates to the release and restarts into it" "client 2.0" \
  "$(wait_launcher_title "client 2.0")"
check "the program is the released client" yes \
  "$(cmp -s "$dir/client.exe" "$site/download/client" && echo yes || echo no)"
check "the client fetched the signature" yes "$(requested /download/client.minisig)"
launcher_title close >/dev/null || true

finish
