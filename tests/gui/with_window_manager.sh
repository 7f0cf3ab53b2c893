#!/usr/bin/env bash
# Runs one window test on a display of its own with a window manager, as a
# user's desktop has one: windows get frames, are placed and take focus by its
# rules. The screen is 1600x1200 unless the test's name says "On<W>x<H>Screen";
# a name that says "AtScale<N>" or "AtScale<N>_<M>" runs the test at that
# scale (QT_SCALE_FACTOR N or N.M), as a high-density screen is set up.
# Listing the tests needs no display.
set -uo pipefail
size=1600x1200
for arg in "$@"; do
  if [ "$arg" = --gtest_list_tests ]; then exec "$@"; fi
  if [[ "$arg" =~ On([0-9]+)x([0-9]+)Screen ]]; then size="${BASH_REMATCH[1]}x${BASH_REMATCH[2]}"; fi
  if [[ "$arg" =~ AtScale([0-9]+)(_([0-9]+))? ]]; then
    export QT_SCALE_FACTOR="${BASH_REMATCH[1]}${BASH_REMATCH[3]:+.${BASH_REMATCH[3]}}"
  fi
done
config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
export VANTREL_WM_CONFIG="$config"
# The manager starts first and ends with the test; its own empty
# configuration folder, no session.
exec xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
  XDG_CONFIG_HOME="$VANTREL_WM_CONFIG" openbox --sm-disable >"$VANTREL_WM_CONFIG/log" 2>&1 &
  wm=$!
  # Ready once it names its check window on the root.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
  "$@"
  rc=$?
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  exit "$rc"' bash "$@"
