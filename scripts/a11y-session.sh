#!/usr/bin/env bash
# Starts the console in the demo profile under a virtual X server with the accessibility bus
# on, waits for its window and prints the accessibility tree (scripts/a11y-tree.py).
#
#   bash scripts/a11y-session.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
for p in xvfb xauth at-spi2-core dbus-x11 python3-pyatspi; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ -n "${missing[*]:-}" ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
profile="$(mktemp -d)"
"$build/src/app/murmex-demo-profile" "$profile" >/dev/null
export MURMEX_PROFILE="$profile"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0
xvfb-run -a -s "-screen 0 1600x1000x24" dbus-launch --exit-with-session bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  sleep 1
  "'"$build"'/src/app/murmex-control" &
  console=$!
  for _ in $(seq 1 40); do
    sleep 0.5
    /usr/bin/python3 scripts/a11y-tree.py >/tmp/a11y-tree.txt 2>/tmp/a11y-err.txt && grep -q "push button" /tmp/a11y-tree.txt && break
  done
  cat /tmp/a11y-tree.txt
  kill $console
'
rm -rf "$profile"
