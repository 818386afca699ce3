#!/usr/bin/env bash
# Builds the picture tools and saves the pictures of the windows and reports into this folder,
# rendered offscreen against the simulated central unit. Each tool takes the folder to write to.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/../.."
build="${MURMEX_BUILD_DIR:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
tools=(
  tests/app/main_window_snapshots
  tests/app/data_editors_snapshots
  tests/windows/config/murmex_config_screenshots
  tests/windows/meeting/roll_call_snapshots
  tests/windows/meeting/archive_snapshots
  tests/reports/report_screenshots
  tests/windows/units/units_snapshots
  tests/windows/display/display_snapshots
  tests/rules/display/seatview_snapshots
  tests/windows/seating_view_editor/seatview_editor_snapshots
)
cmake --build "$build" -j2 --target "${tools[@]##*/}"
export QT_QPA_PLATFORM=offscreen
for tool in "${tools[@]}"; do
  "$build/$tool" "$here"
done
# The vote dashboard's pictures come from its window suite, which drives a whole vote first.
cmake --build "$build" -j2 --target vote_main_window_tests
MURMEX_SNAPSHOT_DIR="$here" "$build/tests/windows/meeting/vote_main_window_tests" --gtest_filter='*Snapshots:*GoneSilentWhilePreparing*'
# The conference dashboard's picture comes from its window suite.
cmake --build "$build" -j2 --target conference_ui_tests
MURMEX_SNAPSHOT_DIR="$here" "$build/tests/windows/meeting/conference_ui_tests" --gtest_filter='*Snapshots'
# The preview of an import from an older installation comes from the database manager's suite.
cmake --build "$build" -j2 --target register_windows_tests murmex-legacy-helper
MURMEX_SNAPSHOT_DIR="$here" "$build/tests/windows/register/register_windows_tests" --gtest_filter='LegacyImport*'
# The browser display's pictures come from its headless Chromium suite.
cmake --build "$build" -j2 --target web_display_browser_tests
MURMEX_SNAPSHOT_DIR="$here" "$build/tests/web/web_display_browser_tests" --gtest_filter='*Snapshots:*GoneSilentWhilePreparing*'
# The console, its configuration, the vote dashboard and the display in English (en/): an
# English-speaking demo council with the console and the hall in English.
cmake --build "$build" -j2 --target english_console_tests
mkdir -p "$here/en"
for tool in tests/app/main_window_snapshots tests/windows/config/murmex_config_screenshots \
  tests/windows/display/display_snapshots; do
  MURMEX_SNAPSHOT_LANGUAGE=en "$build/$tool" "$here/en"
done
MURMEX_SNAPSHOT_DIR="$here/en" "$build/tests/app/english_console_tests" --gtest_filter='*Snapshots'
