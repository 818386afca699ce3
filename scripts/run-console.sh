#!/usr/bin/env bash
# Builds the console and starts it.
#
#   bash scripts/run-console.sh             the demo profile: simulated central unit ("SIM")
#                                           with demo activity and a demo delegate database
#   bash scripts/run-console.sh --hardware  the user's own settings and data (a real central
#                                           unit on the port chosen in Файл > Настройки)
#
# The demo profile lives in build/demo-profile (MURMEX_DEMO_PROFILE overrides it) and is created
# on first use; the user's own settings and databases are not touched by it. The demo profile
# serves the hall display to browsers too: the console prints the address to open.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURMEX_BUILD_TESTS=OFF
cmake --build build -j2 --target murmex-control murmex-demo-profile

if [ "${1:-}" = "--hardware" ]; then
  exec ./build/src/app/murmex-control
fi
profile="${MURMEX_DEMO_PROFILE:-$PWD/build/demo-profile}"
./build/src/app/murmex-demo-profile "$profile"
MURMEX_PROFILE="$profile" exec ./build/src/app/murmex-control
