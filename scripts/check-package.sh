#!/usr/bin/env bash
# Builds the Debian package (scripts/build-package.sh), unpacks it into a scratch root and checks
# what a user gets: every program, the desktop entry and the icons are there, the dependencies
# are declared, the simulator prints its help, the report command writes a list of a fresh demo
# profile, and the console starts offscreen on that profile, talks to its simulated central unit,
# keeps running and ends on SIGTERM without crashing.
#
#   bash scripts/check-package.sh [BUILD_DIR]      (default build-pkg)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-pkg}"

bash scripts/build-package.sh "$build"

fail() {
  echo "check-package: $*" >&2
  exit 1
}

debs=("$build"/murmex-control_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in $build"
deb="${debs[0]}"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

depends="$(dpkg-deb --field "$deb" Depends)"
for needed in libqt6widgets6 libqt6serialport6 libqt6sql6 libqt6sql6-sqlite libqt6sql6-psql \
  libqt6multimedia6 libqt6printsupport6 libqt6charts6 libxlsxwriter libqt6svg6 pxlib1 libemf2svg \
  libwmf fonts-urw-base35; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

scratch="$(mktemp -d)"
console_pid=""
cleanup() {
  [ -z "$console_pid" ] || kill -KILL "$console_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
root="$scratch/root"
dpkg-deb --extract "$deb" "$root"

bin="$root/usr/bin"
for program in murmex-control murmex-cusim murmex-demo-profile murmex-report \
  murmex-import-legacy murmex-legacy-helper; do
  [ -x "$bin/$program" ] || fail "$program is not installed"
done
for file in share/applications/murmex-control.desktop \
  share/icons/hicolor/scalable/apps/murmex-control.svg \
  share/icons/hicolor/256x256/apps/murmex-control.png; do
  [ -s "$root/usr/$file" ] || fail "$file is not installed"
done
grep -qx 'Exec=murmex-control' "$root/usr/share/applications/murmex-control.desktop" ||
  fail "the desktop entry does not start murmex-control"

"$bin/murmex-cusim" --help | grep -q -- '--units' || fail "murmex-cusim --help printed no options"
"$bin/murmex-import-legacy" --help | grep -q -- '--dry-run' ||
  fail "murmex-import-legacy --help printed no options"
# The installed helper converts a metafile with the libraries the package depends on.
printf '\x01\x00\x09\x00\x00\x03\x23\x00\x00\x00\x01\x00\x07\x00\x00\x00\x00\x00\x05\x00\x00\x00\x0c\x02\x10\x00\x10\x00\x07\x00\x00\x00\xfc\x02\x00\x00\xff\x00\x00\x00\x00\x00\x04\x00\x00\x00\x2d\x01\x00\x00\x07\x00\x00\x00\x1b\x04\x10\x00\x10\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00' \
  >"$scratch/square.wmf"
"$bin/murmex-legacy-helper" svg "$scratch/square.wmf" | grep -q '<svg' ||
  fail "murmex-legacy-helper converts no metafile"

# A home and a runtime folder of their own, so a console the user runs does not hold the
# single-instance lock and nothing of the user's is read or written.
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run" XDG_CONFIG_HOME="$scratch/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
profile="$scratch/profile"
"$bin/murmex-demo-profile" "$profile"
MURMEX_PROFILE="$profile" QT_QPA_PLATFORM=offscreen "$bin/murmex-report" delegates "$scratch/delegates.csv"
[ -s "$scratch/delegates.csv" ] || fail "murmex-report wrote no delegate list"

log="$scratch/console.log"
MURMEX_PROFILE="$profile" QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='murmex.*.info=true' \
  "$bin/murmex-control" >"$log" 2>&1 &
console_pid=$!

# Started means: the main window opened the simulated central unit and read its firmware.
for _ in $(seq 1 120); do
  grep -q 'central unit firmware' "$log" && break
  kill -0 "$console_pid" 2>/dev/null || break
  sleep 0.5
done
grep -q 'central unit firmware' "$log" || { cat "$log" >&2; fail "the console did not reach the central unit"; }
sleep 3
kill -0 "$console_pid" 2>/dev/null || { cat "$log" >&2; fail "the console stopped on its own"; }

kill -TERM "$console_pid"
status=0
wait "$console_pid" || status=$?
console_pid=""
# 128 + SIGTERM is the signal's own ending, 0 a quit on it; anything else is a crash or an abort
# on the way down.
[ "$status" -eq 143 ] || [ "$status" -eq 0 ] ||
  { cat "$log" >&2; fail "the console ended with status $status on SIGTERM"; }
echo "check-package: $(basename "$deb") $(stat -c %s "$deb") bytes: installs and starts"
