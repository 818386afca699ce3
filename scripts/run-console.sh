#!/usr/bin/env bash
# Builds the console and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURMEX_BUILD_TESTS=OFF
cmake --build build -j2 --target murmex-control
exec ./build/src/app/murmex-control "$@"
