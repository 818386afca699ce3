#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) in
# build-fuzz and runs each from its seeds in fuzz/corpus/<target>.
#
#   bash scripts/run-fuzz.sh                   20 s per target (the test command runs this)
#   bash scripts/run-fuzz.sh --long [SECONDS]  SECONDS per target (default 1800)
#
# Inputs that reach new code are kept in build-fuzz/corpus/<target>, so later runs go on from
# there; the seeds in the repository are only read. A failing input is written to
# build-fuzz/artifacts/ and the script stops with its report; replay it with
#   ./build-fuzz/fuzz/<target>_fuzzer build-fuzz/artifacts/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
if [ "${1:-}" = "--long" ]; then
  seconds="${2:-1800}"
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DMURMEX_FUZZ=ON
cmake --build build-fuzz -j2

# Longest input per target: a frame is at most 38 bytes and the ring fills with 31 of them, so
# 1 KiB lines fill and drain it many times; scripts get room for a few hundred lines.
# A request's target and headers fit in 2 KiB; a camera's replies are at most 16 bytes each.
declare -A max_len=([frame_parser]=1024 [sim_script]=8192 [catalog_list]=4096 [api_request]=2048
  [visca_reply]=512)

mkdir -p build-fuzz/artifacts
for target in frame_parser sim_script catalog_list api_request visca_reply; do
  corpus="build-fuzz/corpus/$target"
  log="build-fuzz/$target.log"
  mkdir -p "$corpus"
  if ! "./build-fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" \
    -max_len="${max_len[$target]}" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$target-" "$corpus" "fuzz/corpus/$target" \
    >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $target failed; the input is in build-fuzz/artifacts/" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "fuzz: $target: $runs inputs in $seconds s ($rate/s), no failure"
done
