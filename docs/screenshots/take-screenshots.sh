#!/usr/bin/env bash
# Builds the picture tools and saves the main window, configuration dialog, roll-call
# and seating view pictures into this folder, rendered offscreen against the simulated central unit.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/../.."
build="${MURMEX_BUILD_DIR:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" -j2 --target main_window_snapshots murmex_config_screenshots \
  roll_call_snapshots seatview_snapshots seatview_editor_snapshots
export QT_QPA_PLATFORM=offscreen
"$build/tests/app/main_window_snapshots" "$here"
"$build/tests/settings/config/murmex_config_screenshots" "$here"
"$build/tests/meeting/roll_call_snapshots" "$here"
"$build/tests/display/seatview_snapshots" "$here"
"$build/tests/display/seatview_editor_snapshots" "$here"
