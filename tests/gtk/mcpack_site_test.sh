#!/usr/bin/env bash
# mcpack check-site against sites served for real: a release made by mcpack release, and a copy
# of it broken in each way an operator can break it, each reported in words and bounded in
# time. Needs MC_BUILD and MC_SOURCE; no display.
set -uo pipefail
source "$MC_SOURCE/tests/lib/common.sh"

MCPACK="$MC_BUILD/mcpack"
CLIENT="$MC_BUILD/microclient"
make_work

site="$WORK/site"
good="$site/good/download/client"
serve --root "$site" \
  --route "/big/download/client=zeros:268435457" \
  --route "/endless/download/client=endless:x" \
  --route "/loop/version.txt=redirect:/loop/version.txt" \
  --route "/ftp/version.txt=redirect:ftp://127.0.0.1/version.txt" \
  --route "/lying/download/client=truncate:1000:$good" \
  --route "/stall/download/client=stall:1000:$good" \
  --route "/errorpage/download/client=text:<html>not found</html>"
signing_keys "$WORK/keys"

# The release every case starts from: 2.0, signed, laid out by mcpack release under /good/ of
# the site's root.
sample_package "$WORK/release" 2.0 "$SIGNING_KEYS/update.pub" \
  versionUrl=/good/version.txt exeUrl=/good/download/client
"$MCPACK" release --key "$SIGNING_KEYS/update.key" "$CLIENT" "$WORK/release" "$site" >/dev/null

# CASE|what the report must say. Each case's site is a copy of the good one, broken by
# break_site; the deployed package (1.30, the same key) looks under /CASE/.
cases() {
  cat <<'EOF'
good|good: site: no problems
unreachable|unreachable (no connection to the server
not_newer|the announced 1.3 is not newer than the package's "1.30" (read as 1.30)
announced_other|is configured as 2.0 but the version file announces 2.1
no_signature|client.minisig: HTTP status 404 (missing?): signed clients refuse the program
other_key|was made with another key than config/update.pub
tampered|does not match the program (changed after signing
big|over the size bound: 268435457 bytes announced, clients take at most 268435456
endless|over the size bound: more than 268435456 bytes sent
loop|redirect refused (a redirect loop, or to a protocol other than http and https)
ftp|redirect refused
lying|Content-Length announced
stall|the server stalled
errorpage|bytes that are no branded client (an error page served as 200?)
EOF
}

break_site() {
  local dir="$site/$1"
  [ "$1" = good ] || cp -r "$site/good" "$dir"
  case $1 in
    not_newer) printf '1.3\r\n' > "$dir/version.txt" ;;
    announced_other) printf '2.1\n' > "$dir/version.txt" ;;
    no_signature) rm "$dir/download/client.minisig" ;;
    other_key)
      minisign -S -s "$SIGNING_KEYS/other.key" -m "$dir/download/client" -x "$dir/download/client.minisig" >/dev/null ;;
    tampered) printf 'x' | dd of="$dir/download/client" bs=1 seek=5000 conv=notrunc 2>/dev/null ;;
  esac
}

while IFS='|' read -r name expected; do
  break_site "$name"
  port=$PORT
  [ "$name" != unreachable ] || port=1  # nothing listens there
  sample_package "$WORK/$name" 1.30 "$SIGNING_KEYS/update.pub" "port=$port" \
    "versionUrl=/$name/version.txt" "exeUrl=/$name/download/client"
  mkdir -p "$WORK/tmp"
  out=$(TMPDIR="$WORK/tmp" timeout 120 "$MCPACK" check-site "$WORK/$name" 2>&1); rc=$?
  check "$name: exit status" "$([ "$name" = good ] && echo 0 || echo 1)" "$rc"
  check "$name: reported" yes "$(grep -qF -- "$expected" <<<"$out" && echo yes || echo "$out")"
  check "$name: nothing left in the temporary folder" "" "$(ls -A "$WORK/tmp")"
done < <(cases)

finish
