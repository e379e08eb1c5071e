#!/usr/bin/env bash
# mcpack release with keys made by the real minisign (password-protected and -W): what it
# refuses, writing nothing; signatures minisign -V accepts; and the real Linux client updating
# itself from a release folder served as the site's root.
source "$(dirname "$0")/gtk_lib.sh"
export NO_AT_BRIDGE=1
gtk_session "$@"

MCPACK="$MC_BUILD/mcpack"
site="$WORK/site"  # made by the last release below, served from the start
serve --root "$site"

keys="$WORK/keys"
mkdir -p "$keys"
# minisign reads the password twice from standard input when it is no terminal.
printf 'two words\ntwo words\n' | minisign -G -p "$keys/pw.pub" -s "$keys/pw.key" >/dev/null 2>&1
minisign -G -W -p "$keys/open.pub" -s "$keys/open.key" >/dev/null
printf 'two words\n' > "$keys/password"
printf 'two word\n' > "$keys/wrong"

sample_package "$WORK/signed" 2.0 "$keys/pw.pub"

# Keys that must be refused: damaged inside, cut short, and of another algorithm.
python3 - "$keys" <<'EOF'
import base64, sys
folder = sys.argv[1]
comment, line = open(folder + "/open.key").read().split("\n")[:2]
raw = bytearray(base64.b64decode(line))
def write(name, data):
    open(folder + "/" + name, "w").write(comment + "\n" + base64.b64encode(bytes(data)).decode() + "\n")
damaged = bytearray(raw); damaged[70] ^= 1  # in the secret key's seed
write("damaged.key", damaged)
write("other.key", b"EC" + raw[2:])
open(folder + "/cut.key", "w").write(comment + "\n" + line[:80] + "\n")
EOF
# A client over the download bound: the Linux client with a section of padding.
head -c $((256 * 1024 * 1024)) /dev/zero > "$WORK/padding"
objcopy --add-section .padding="$WORK/padding" "$CLIENT" "$WORK/huge-client"
rm "$WORK/padding"

printf '2.0\n' > "$WORK/current-2.0"
printf '1.30\r\n' > "$WORK/current-1.30"
sample_package "$WORK/v1.4" 1.4 "$keys/pw.pub"
sample_package "$WORK/open" 2.0 "$keys/open.pub"
sample_package "$WORK/keyless" 2.0
sample_package "$WORK/unversioned" - "$keys/pw.pub"

# Refusals: exit status and message; the output folder and any temporary stay unmade.
out="$WORK/out"
mkdir "$out"
while IFS='|' read -r what status message args; do
  # shellcheck disable=SC2086
  rc=0; got=$(setsid -w "$MCPACK" release $args "$out/release" 2>&1 </dev/null) || rc=$?
  check "refused, $what: exit status" "$status" "$rc"
  check "refused, $what: says why" yes "$(grep -qF -- "$message" <<<"$got" && echo yes || echo "$got")"
  check "refused, $what: nothing written" "" "$(ls -A "$out")"
done <<EOF
wrong password|1|wrong password, or the key is damaged|--key $keys/pw.key --password-file $keys/wrong $CLIENT $WORK/signed
no password and no terminal|1|no terminal to ask|--key $keys/pw.key $CLIENT $WORK/signed
damaged key|1|damaged.key: the key is damaged|--key $keys/damaged.key $CLIENT $WORK/open
truncated key|1|not the base64 text of a minisign secret key|--key $keys/cut.key $CLIENT $WORK/open
key of another algorithm|1|not an Ed25519 key|--key $keys/other.key $CLIENT $WORK/open
public key given as the secret key|1|not the base64 text of a minisign secret key|--key $keys/pw.pub $CLIENT $WORK/signed
key of another package|1|is not the secret half of $WORK/signed/config/update.pub|--key $keys/open.key $CLIENT $WORK/signed
key for a package without update.pub|1|the package carries no config/update.pub|--key $keys/open.key $CLIENT $WORK/keyless
update.pub but no key|1|no --key was given|$CLIENT $WORK/signed
package without version|1|config/cg.txt has no version|--key $keys/pw.key --password-file $keys/password $CLIENT $WORK/unversioned
same version as the current one|1|is not newer than the current "2.0" (read as 2.0|--current $WORK/current-2.0 --key $keys/pw.key --password-file $keys/password $CLIENT $WORK/signed
1.4 after 1.30|1|version "1.4" (read as 1.4) is not newer than the current "1.30" (read as 1.30|--current $WORK/current-1.30 --key $keys/pw.key --password-file $keys/password $CLIENT $WORK/v1.4
client over the download bound|1|more than clients download (268435456 bytes)|--key $keys/pw.key --password-file $keys/password $WORK/huge-client $WORK/signed
unreadable key|2|cannot read the secret key|--key $keys/none.key $CLIENT $WORK/signed
EOF
rm -f "$WORK/huge-client"
check "refused: no temporary left beside the output" "out" "$(cd "$WORK" && ls -d out* 2>/dev/null | paste -sd' ')"

# verified FOLDER PUB: "verified" when minisign -V accepts the release's client and its
# signature is prehashed ("ED") as minisign's own.
verified() {
  minisign -V -q -p "$2" -m "$1/download/client" >/dev/null 2>&1 || { echo "minisign -V fails"; return; }
  sed -n 2p "$1/download/client.minisig" | base64 -d 2>/dev/null | head -c 2 | grep -qx ED \
    && echo verified || echo "not prehashed"
}

# Releases: the password from a variable, the terminal and a file, and a key without one.
MC_RELEASE_PASSWORD='two words' "$MCPACK" release --key "$keys/pw.key" \
  --password-env MC_RELEASE_PASSWORD "$CLIENT" "$WORK/signed" "$out/by-variable" >/dev/null
check "password from a variable: minisign verifies" verified "$(verified "$out/by-variable" "$keys/pw.pub")"
# Typed at the terminal: a pseudo-terminal of script(1), which reads it from its input.
printf 'two words\n' | script -qec "$MCPACK release --key $keys/pw.key $CLIENT $WORK/signed $out/typed" \
  /dev/null >/dev/null
check "password typed at the terminal: minisign verifies" verified "$(verified "$out/typed" "$keys/pw.pub")"
"$MCPACK" release --key "$keys/open.key" --current "$WORK/current-1.30" "$CLIENT" "$WORK/open" \
  "$out/open" >/dev/null
check "key without password: minisign verifies" verified "$(verified "$out/open" "$keys/open.pub")"
rc=0; got=$("$MCPACK" release --key "$keys/pw.key" --password-file "$keys/password" \
  --current "$WORK/current-1.30" "$CLIENT" "$WORK/signed" "$out/released" 2>&1) || rc=$?
check "release: exit status" 0 "$rc"
check "release: the folder to publish" "download/client download/client.minisig version.txt" \
  "$(cd "$out/released" && find . -type f | sed 's|^\./||' | sort | paste -sd' ')"
check "release: the version file" "2.0" "$(cat "$out/released/version.txt")"
check "release: password from a file: minisign verifies" verified "$(verified "$out/released" "$keys/pw.pub")"
check "release: order of publication, version file last" \
  "1. download/client|2. download/client.minisig|3. version.txt" \
  "$(grep -oE '^ +[0-9]\. [^ ]+' <<<"$got" | sed 's/^ *//' | paste -sd'|')"
check "release: the client is branded with the package" yes \
  "$(cmp -s -n "$(stat -c %s "$CLIENT")" "$CLIENT" "$out/released/download/client" && echo yes || echo no)"

# The real client updates from the folder: 1.0 carrying the key, the release announcing 2.0.
mkdir -p "$WORK/game"
release_update "$MCPACK" "$CLIENT" "$site" "$WORK/game/client" "$keys/pw.pub" \
  --key "$keys/pw.key" --password-file "$keys/password"
start_in "$WORK/game" ./client
id=$(wait_window launcher '^client 2.0$' 60 || true)
check "the client updates to the release and restarts into it" yes "$([ -n "$id" ] && echo yes || echo no)"
check "the program is the released client" yes \
  "$(cmp -s "$WORK/game/client" "$site/download/client" && echo yes || echo no)"
check "the client fetched the signature" yes "$(requested /download/client.minisig)"
pid=$(xdotool getwindowpid "$id" 2>/dev/null || true)
[ -z "$pid" ] || kill "$pid" 2>/dev/null || true

finish
