#!/usr/bin/env bash
# Checks the Debian package on this machine, as root: builds it with
# scripts/package.sh (or takes the .deb given), installs it with apt-get so
# that its Depends come in, validates the installed desktop entry and AppStream
# metadata, starts the installed program as a user who is not root (uid 65534
# with a home of its own), once offscreen to see the user's own library made
# in ~/.local/share/vantrel, once under Xvfb driven with xdotool to see a save
# land there and not in /usr/share/vantrel, then removes the package and looks
# for anything of it left under /usr. Prints a summary; exits non-zero on any
# failure.
#
#   scripts/package-check.sh [vantrel_<version>_<arch>.deb]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "$(id -u)" -ne 0 ]; then
  echo "Run as root: the check installs and removes the package." >&2
  exit 2
fi

summary=()
failed=0
pass() { summary+=("PASS  $*"); echo "PASS: $*"; }
fail() { summary+=("FAIL  $*"); echo "FAIL: $*"; failed=1; }
finish() {
  echo
  echo "== Summary"
  printf '%s\n' "${summary[@]}"
  if [ "$failed" -eq 0 ]; then echo "All package checks passed."; else echo "Package checks FAILED."; fi
  exit "$failed"
}

"$root/scripts/install-deps.sh" --package || { fail "installing the packages the check needs"; finish; }

work="$(mktemp -d /tmp/vantrel-check.XXXXXX)"
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT

if [ $# -ge 1 ]; then
  deb="$(realpath "$1")"
else
  echo "== Building the package"
  "$root/scripts/package.sh" | tee "$work/package.log" || { fail "scripts/package.sh"; finish; }
  deb="$(tail -n 1 "$work/package.log")"
fi
[ -f "$deb" ] || { fail "no package file $deb"; finish; }
pass "package file $deb"

user_home="$work/home"
mkdir -p "$user_home" "$work/runtime" "$work/out"
chown 65534:65534 "$user_home" "$work/runtime" "$work/out"
chmod 700 "$work/runtime"
user_library="$user_home/.local/share/vantrel/Models"

# Runs a command as uid/gid 65534 with nothing of root's environment: a home
# of its own, no XDG_DATA_HOME, no VANTREL_LIBRARY.
as_user() {
  env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$user_home" XDG_RUNTIME_DIR="$work/runtime" \
    LANG=C.UTF-8 USER=nobody LOGNAME=nobody \
    setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"
}

echo "== Installing $deb"
if dpkg-query -W -f='${Status}' vantrel 2>/dev/null | grep -q "install ok installed"; then
  echo "Removing the vantrel installed before."
  dpkg -r vantrel >/dev/null
fi
if DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb"; then
  pass "apt-get install $(basename "$deb")"
else
  fail "apt-get install $(basename "$deb")"
  finish
fi
dpkg -L vantrel >"$work/files"

outside="$(grep -v -e '^/\.$' -e '^/usr$' -e '^/usr/' "$work/files" || true)"
if [ -z "$outside" ]; then pass "every file of the package lies under /usr"
else fail "files of the package outside /usr: $outside"; fi
if [ -x /usr/bin/vantrel ] && [ ! -L /usr/bin/vantrel ] && file -b /usr/bin/vantrel | grep -q ELF; then
  pass "/usr/bin/vantrel is the program itself"
else
  fail "/usr/bin/vantrel is not the installed program"
fi
for dir in /usr/share/vantrel/Models /usr/share/vantrel/Readme; do
  if [ -d "$dir" ]; then pass "$dir installed"; else fail "$dir missing"; fi
done

echo "== Desktop entry and AppStream metadata"
desktop_files="$(grep -E '^/usr/share/applications/.*\.desktop$' "$work/files")"
[ -n "$desktop_files" ] || fail "no desktop entry in /usr/share/applications"
for f in $desktop_files; do
  if desktop-file-validate "$f"; then pass "desktop-file-validate $f"; else fail "desktop-file-validate $f"; fi
done
metainfo_files="$(grep -E '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/files")"
[ -n "$metainfo_files" ] || fail "no AppStream metadata in /usr/share/metainfo"
for f in $metainfo_files; do
  # No network: the screenshots' and the home page's addresses are not fetched.
  if appstreamcli validate --no-net "$f"; then pass "appstreamcli validate --no-net $f"
  else fail "appstreamcli validate --no-net $f"; fi
done

# What the shipped library holds now, to see that no run of the program
# writes into it.
(cd /usr/share/vantrel && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/shipped.before"

echo "== The program as a user who is not root (uid 65534, HOME=$user_home)"
if as_user test -w /usr/share/vantrel/Models; then
  fail "the user may write into /usr/share/vantrel/Models"
else
  pass "the user may not write into /usr/share/vantrel/Models"
fi

echo "-- offscreen, 10 seconds"
as_user env QT_QPA_PLATFORM=offscreen timeout -k 5 10 /usr/bin/vantrel >"$work/offscreen.log" 2>&1
rc=$?
echo "(the program was ended after 10 s: exit status $rc)"
if [ -d "$user_library" ] && [ -n "$(find "$user_library" -name index.htm -print -quit)" ]; then
  pass "the user's library $user_library was made, with $(find "$user_library" -name index.htm | wc -l) articles"
else
  fail "no user's library in $user_library after a start as that user"
  echo "   the program's output:"; tail -n 20 "$work/offscreen.log" | sed 's/^/   | /'
fi

echo "-- under Xvfb, driven with xdotool"
# The save: show the article as text (Ctrl+T), switch to editing (Work, as
# Article Editor), add an empty line at the article's end in the text pane
# and press F2 (Save From Text). Save From Text is enabled only after an edit
# in editing mode.
cat >"$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
out="$1"
lib="$HOME/.local/share/vantrel/Models"
snapshot() { (cd "$lib" 2>/dev/null && find . -type f -printf '%p %T@ %s\n' | sort); }
/usr/bin/vantrel >"$out/xvfb.log" 2>&1 &
pid=$!
stop() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }

# The main window: the largest visible window named Vantrel, once it has
# been the same for three seconds (the web engine's start takes a while).
main_window() {
  local best="" area=0 w geo width height
  for w in $(xdotool search --onlyvisible --name '^Vantrel' 2>/dev/null); do
    geo="$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
    width="$(sed -n 's/^WIDTH=//p' <<<"$geo")"; height="$(sed -n 's/^HEIGHT=//p' <<<"$geo")"
    if [ $((width * height)) -gt "$area" ]; then best="$w"; area=$((width * height)); fi
  done
  echo "$best"
}
timeout 60 xdotool search --sync --onlyvisible --name '^Vantrel' >/dev/null 2>&1
wid=""; previous=""; same=0
for _ in $(seq 1 120); do
  wid="$(main_window)"
  if [ -n "$wid" ] && [ "$wid" = "$previous" ]; then same=$((same + 1)); else same=0; fi
  [ "$same" -ge 6 ] && break
  previous="$wid"
  sleep 0.5
done
if [ -z "$wid" ] || [ "$same" -lt 6 ]; then echo "no steady main window" >"$out/result"; stop; exit 1; fi
windows="$(xdotool search --onlyvisible --name '^Vantrel' | wc -l)"
[ "$windows" -gt 1 ] && echo "note: $windows windows named Vantrel at start (a message box?)" >>"$out/notes"

focused=""
for _ in $(seq 1 10); do
  xdotool windowfocus --sync "$wid" 2>/dev/null
  focused="$(xdotool getwindowfocus 2>/dev/null)"
  [ "$focused" = "$wid" ] && break
  sleep 0.5
done
if [ "$focused" != "$wid" ]; then echo "the main window $wid would not take the focus" >"$out/result"; stop; exit 1; fi

xdotool key --clearmodifiers ctrl+t; sleep 1
xdotool key --clearmodifiers alt+w; sleep 1
xdotool key --clearmodifiers e; sleep 1
# The text pane fills the top of the window.
xdotool mousemove --window "$wid" 400 200 click 1; sleep 0.5
xdotool key --clearmodifiers ctrl+End Return; sleep 1
snapshot >"$out/before"
xdotool key --clearmodifiers F2
for _ in $(seq 1 30); do
  sleep 0.5
  snapshot >"$out/after"
  cmp -s "$out/before" "$out/after" || break
done
sleep 1
snapshot >"$out/after"
echo "driven" >"$out/result"
stop
DRIVE
chmod 755 "$work/drive.sh"
if [ -d "$user_library" ]; then
  as_user xvfb-run -a -s "-screen 0 1600x1200x24" bash "$work/drive.sh" "$work/out" >"$work/xvfb-run.log" 2>&1
  result="$(cat "$work/out/result" 2>/dev/null || echo "the driver ended early")"
  [ -f "$work/out/notes" ] && sed 's/^/   /' "$work/out/notes"
  if [ "$result" != driven ]; then
    fail "driving the program under Xvfb: $result"
  else
    pass "the program's window took the keys (main window found and focused)"
    changed="$(diff "$work/out/before" "$work/out/after" | sed -n 's/^> \(\S*\) .*/\1/p')"
    if [ -n "$changed" ]; then
      pass "F2 saved into the user's library: ${changed//$'\n'/, } (time and size changed)"
    else
      fail "F2 changed no article in $user_library"
      echo "   the program's output:"; tail -n 20 "$work/out/xvfb.log" 2>/dev/null | sed 's/^/   | /'
    fi
  fi
else
  fail "save into the user's library: not tried, there is no user's library"
fi

(cd /usr/share/vantrel && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/shipped.after"
if cmp -s "$work/shipped.before" "$work/shipped.after" && [ -z "$(dpkg --verify vantrel)" ]; then
  pass "the shipped library in /usr/share/vantrel is unchanged (sha256 and dpkg --verify)"
else
  fail "the shipped library in /usr/share/vantrel changed: $(diff "$work/shipped.before" "$work/shipped.after" | head -5) $(dpkg --verify vantrel)"
fi

echo "== Removing the package"
if dpkg -r vantrel; then pass "dpkg -r vantrel"; else fail "dpkg -r vantrel"; fi
status="$(dpkg-query -W -f='${Status}' vantrel 2>/dev/null || echo "not known")"
case "$status" in
  *"not-installed"|"not known") pass "dpkg knows vantrel as not installed" ;;
  *) fail "vantrel still in dpkg's database: $status" ;;
esac
# A folder that remains is fine when another package has it too.
left=()
while IFS= read -r path; do
  [ "$path" = "/." ] && continue
  if [ -L "$path" ] || [ -f "$path" ]; then
    left+=("$path")
  elif [ -d "$path" ] && [ -z "$(dpkg-query -S "$path" 2>/dev/null)" ]; then
    left+=("$path/")
  elif [ -e "$path" ] && [ ! -d "$path" ]; then
    left+=("$path")
  fi
done <"$work/files"
if [ ${#left[@]} -eq 0 ]; then
  pass "nothing of the package is left under /usr ($(wc -l <"$work/files") paths of dpkg -L looked at)"
else
  fail "left after removal: ${left[*]}"
fi

finish
