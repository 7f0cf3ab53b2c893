#!/usr/bin/env bash
# Checks the sanitizer judge on kept reports: a name ending in .pass.txt is a
# finding of the web engine or the libraries under it and must pass; one
# ending in .fail.txt is ours, or an error that is never let through, and must
# fail. The reports name the source root /ROOT.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
passed=0
failed=0
for report in "$here"/sanitizer_reports/*.txt; do
  name="$(basename "$report")"
  bash "$here/sanitizer_judge.sh" --judge /ROOT /ROOT/build/tests/vantrel_gui_tests < "$report" >/dev/null
  verdict=$?
  case "$name" in
    *.pass.txt) want=0 ;;
    *) want=1 ;;
  esac
  if [ "$verdict" -eq "$want" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "wrong verdict on $name: judge exited $verdict"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
