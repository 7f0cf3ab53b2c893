#!/usr/bin/env bash
# Runs every benchmark program of a build once, briefly, to check that each
# still runs to its end on this machine and screen: VANTREL_BENCH_SMOKE=1
# shrinks the minimum times and the end-to-end programs' rounds, so the
# figures mean nothing. Speed is read from full runs of bench/, never here.
#   scripts/bench-smoke.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: bench-smoke.sh BUILD_DIR}"
dir="$build/bench"
# The programs that are not Google Benchmark ones take no benchmark flags.
plain=" long_use problem_wall_times startup_times idle_cpu "
export VANTREL_BENCH_SMOKE=1 QT_QPA_PLATFORM=offscreen
found=0
failed=0
for exe in "$dir"/*; do
  [ -f "$exe" ] && [ -x "$exe" ] || continue
  name="$(basename "$exe")"
  found=$((found + 1))
  if [[ "$plain" == *" $name "* ]]; then
    args=()
  else
    args=(--benchmark_min_time=0.001)
  fi
  start=$(date +%s)
  if "$exe" "${args[@]}" >"$build/bench-smoke-$name.log" 2>&1; then
    echo "bench smoke: $name ran to its end ($(( $(date +%s) - start )) s)"
  else
    echo "bench smoke: $name FAILED (exit $?); its output:"
    tail -n 30 "$build/bench-smoke-$name.log"
    failed=$((failed + 1))
  fi
done
if [ "$found" -eq 0 ]; then
  echo "bench smoke: no benchmark programs in $dir"
  exit 1
fi
[ "$failed" -eq 0 ]
