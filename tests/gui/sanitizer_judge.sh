#!/usr/bin/env bash
# Runs one window test under AddressSanitizer and judges what the sanitizer
# reports, so that the web engine's own findings pass and ours never do.
#
# Usage: sanitizer_judge.sh SOURCE_ROOT TEST_EXECUTABLE [ARGS...]
#        sanitizer_judge.sh --judge SOURCE_ROOT TEST_EXECUTABLE < REPORT
#
# The test runs with leaks and recoverable errors reported, not fatal; then
# each report is judged by the frame that made the allocation (for a leak) or
# the deletion (for a mismatched delete): walking the stack from the
# allocator outward, sanitizer, C and C++ runtime frames and Qt's general
# libraries (Core, Gui, Widgets, which allocate on their caller's behalf) are
# passed over, and the first other frame decides. A frame in our sources or
# our executable makes the report ours and fails the test; a frame of any
# other library (the web engine, fontconfig, the loader, an unknown module)
# makes it that library's. How far the stack unwinds past the deciding frame
# does not matter, so the verdict is the same on every machine. Any other
# kind of sanitizer error fails the test whatever its stack.
set -uo pipefail

judge_only=0
if [ "${1:-}" = "--judge" ]; then
  judge_only=1
  shift
fi
root="$1"
exe="$2"
shift 2

judge() {
  awk -v root="$root/" -v exe="$exe" '
    function frame_kind(line) {
      if (index(line, root "src/") || index(line, root "tests/") || index(line, "(" exe "+")) return "ours"
      if (line ~ /in (__interceptor_|__asan_|__lsan_|operator new|operator delete)/) return "pass"
      if (line ~ /libsanitizer\/|\/libasan\.so|\/libubsan\.so|\/libc\.so|\/libstdc\+\+\.so|\/libgcc_s\.so|\/libm\.so/) return "pass"
      if (line ~ /\/libQt6(Core|Gui|Widgets)\.so/) return "pass"
      return "theirs"
    }
    function close_record() {
      if (kind == "") return
      if (verdict == "" && kind == "fatal") verdict = "ours"
      if (verdict == "ours") { print header; print body; bad++ }
      kind = ""
    }
    # A leak record, or an error that is judged by its first stack.
    /^(Direct|Indirect) leak of / { close_record(); kind = "judged"; verdict = ""; header = $0; body = ""; next }
    /ERROR: AddressSanitizer: new-delete-type-mismatch/ { close_record(); kind = "judged"; verdict = ""; header = $0; body = ""; stacks = 0; next }
    /ERROR: (AddressSanitizer|LeakSanitizer): / && !/detected memory leaks/ {
      close_record(); kind = "fatal"; verdict = "ours"; header = $0; body = ""; next
    }
    kind != "" && /^ *#[0-9]+ / {
      body = body $0 "\n"
      if (kind == "judged" && verdict == "") {
        k = frame_kind($0)
        if (k == "ours") verdict = "ours"
        else if (k == "theirs") verdict = "theirs"
      }
      next
    }
    # A blank line ends a stack; a mismatch report judges its first stack only.
    kind != "" && /^$/ { if (kind == "judged" && verdict == "") verdict = "theirs"; next }
    kind != "" && /^SUMMARY:/ { close_record(); next }
    END {
      close_record()
      if (bad) { printf("%d sanitizer report(s) in our own code\n", bad); exit 1 }
    }
  '
}

if [ "$judge_only" = 1 ]; then
  judge
  exit $?
fi

# Listing the tests needs no judging.
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$exe" "$@"; fi
done

report="$(mktemp)"
trap 'rm -f "$report"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}halt_on_error=0:new_delete_type_mismatch=1"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}exitcode=0"
"$exe" "$@" 2> >(tee "$report" >&2)
status=$?
wait
if ! judge < "$report" >&2; then
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
