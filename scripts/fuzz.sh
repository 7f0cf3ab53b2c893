#!/usr/bin/env bash
# Builds the parser's fuzz target with clang and runs it: first every input
# kept in tests/fuzz/regressions (each once broke something), then a bounded
# run seeded from the shipped articles. Exits non-zero on any finding.
# Usage: scripts/fuzz.sh [seconds] (default 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8
build="$root/build-fuzz"

CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DVANTREL_CORE_ONLY=ON -DVANTREL_FUZZ=ON \
  -DVANTREL_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target parse_fuzz
fuzzer="$build/tests/fuzz/parse_fuzz"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/findings"
i=0
while IFS= read -r -d '' article; do
  i=$((i + 1))
  cp "$article" "$work/corpus/article$i.htm"
done < <(find "$root/data/Models" -name index.htm -print0)

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== Fuzz regressions"
regressions=("$root"/tests/fuzz/regressions/*)
"$fuzzer" -runs=0 "${regressions[@]}"

echo "== Fuzz for ${seconds}s"
(cd "$work/findings" &&
  "$fuzzer" -max_len=16384 -max_total_time="$seconds" -print_final_stats=1 "$work/corpus" 2>&1 |
    grep -E '^(Done|stat::number_of_executed_units|==|SUMMARY)|ERROR|crash-|timeout-|leak-' || true)
if [ -n "$(ls -A "$work/findings")" ]; then
  echo "Fuzzing found inputs that break the parser:"
  for f in "$work/findings"/*; do
    echo "  $(basename "$f"): $(od -An -c -N 64 "$f" | tr -s ' ' | head -c 200)"
    cp "$f" "$root/tests/fuzz/regressions/" 2>/dev/null || true
  done
  exit 1
fi
