#!/usr/bin/env bash
# Builds the picture tools and saves the main window, data editor and configuration dialog pictures into
# this folder, rendered offscreen against the simulated central unit.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/../.."
build="${MURMEX_BUILD_DIR:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" -j2 --target main_window_snapshots data_editors_snapshots murmex_config_screenshots
export QT_QPA_PLATFORM=offscreen
"$build/tests/app/main_window_snapshots" "$here"
"$build/tests/app/data_editors_snapshots" "$here"
"$build/tests/settings/config/murmex_config_screenshots" "$here"
