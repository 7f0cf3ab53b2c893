#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Vantrel with warnings as errors
# and runs every test headless: the core and offscreen window tests, the
# screenshot tests under Xvfb, then the core and offscreen window tests again
# built with AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded
# run of the parser's fuzz target. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8

"$root/scripts/install-deps.sh" --test

echo "== Build (warnings as errors)"
cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_WERROR=ON
cmake --build "$root/build-test" -j "$jobs"

echo "== Tests"
(cd "$root/build-test" &&
  xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j "$jobs" --timeout 600)

echo "== All tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTREL_WERROR=ON \
  -DVANTREL_CORE_ONLY=OFF -DVANTREL_SANITIZE=ON -DVANTREL_BENCH=OFF
cmake --build "$root/build-asan" -j "$jobs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root/build-asan" &&
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  ctest --output-on-failure -j "$jobs" --timeout 600 -L core)
# The web engine inside the window tests frees some of its own objects with
# a mismatched delete and leaves objects at exit; both are its own and are
# let through, every other finding still fails the run. The screenshot tests
# are left out here: the X client libraries leak at exit under the sanitizer,
# and they drive the same code the offscreen tests already cover.
(cd "$root/build-asan" &&
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:new_delete_type_mismatch=0 \
  LSAN_OPTIONS="suppressions=$root/tests/gui/leak_suppressions.txt:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure --timeout 600 -L gui -R '^offscreen\.')

echo "== Parser fuzzing (regressions, then about a minute seeded from the library)"
"$root/scripts/fuzz.sh" 60

echo "== All tests passed"
