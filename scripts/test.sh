#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Vantrel with warnings as errors
# and runs every test headless: the core and offscreen window tests, the
# screenshot tests under Xvfb, the core tests again built for x86-64-v3 (where
# the processor runs it), then the core and offscreen window tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded run of the
# parser's fuzz target, and last a brief run of every benchmark program.
# Exits non-zero on any failure.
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

# The models and the plotter must draw the same twips where the compiler may
# fuse multiplies and adds: the core tests again, built for x86-64-v3.
echo "== Core tests built for x86-64-v3"
if [ "$(uname -m)" = x86_64 ] &&
  /lib64/ld-linux-x86-64.so.2 --help 2>/dev/null | grep -q 'x86-64-v3 (supported'; then
  cmake -S "$root" -B "$root/build-v3" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_WERROR=ON \
    -DVANTREL_CORE_ONLY=ON -DVANTREL_BENCH=OFF -DCMAKE_CXX_FLAGS=-march=x86-64-v3
  cmake --build "$root/build-v3" -j "$jobs"
  (cd "$root/build-v3" && ctest --output-on-failure -j "$jobs" --timeout 600 -L core)
else
  echo "This processor runs no x86-64-v3 code; left out."
fi

echo "== All tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTREL_WERROR=ON \
  -DVANTREL_CORE_ONLY=OFF -DVANTREL_SANITIZE=ON -DVANTREL_BENCH=OFF
cmake --build "$root/build-asan" -j "$jobs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root/build-asan" &&
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  ctest --output-on-failure -j "$jobs" --timeout 600 -L core)
# The window tests run offscreen with no display at all, so that no GL driver
# is loaded. Each runs through tests/gui/sanitizer_judge.sh: the web engine's
# own leaks and mismatched deletes pass, any finding whose allocating or
# deleting frame is ours fails the test. Stacks are unwound fully, so that an
# allocation reached through a library without frame pointers still shows
# who made it. The screenshot tests are left out here: they drive the same
# code on a real display, which the offscreen tests already cover.
(cd "$root/build-asan" &&
  env -u DISPLAY -u WAYLAND_DISPLAY \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0 \
  ctest --output-on-failure --timeout 600 -L gui -R '^offscreen\.')

echo "== Parser fuzzing (regressions, then about a minute seeded from the library)"
"$root/scripts/fuzz.sh" 60

# Last, every benchmark program once, briefly: each must still run to its end
# on this machine and screen (its figures mean nothing here).
echo "== Every benchmark program runs to its end"
"$root/scripts/bench-smoke.sh" "$root/build-test"

echo "== All tests passed"
