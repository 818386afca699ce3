#!/usr/bin/env bash
# Builds the Debian package murmex-control_VERSION_ARCH.deb in its own build folder: optimised,
# without sanitizers, tests or benchmarks, and as a unity build to keep the compile short.
#
#   bash scripts/build-package.sh [BUILD_DIR]      (default build-pkg)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-pkg}"
bash scripts/install-deps.sh

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMURMEX_BUILD_TESTS=OFF \
  -DMURMEX_BUILD_BENCH=OFF -DMURMEX_SANITIZE= -DCMAKE_UNITY_BUILD=ON
cmake --build "$build" -j2 --target package
