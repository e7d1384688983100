#!/usr/bin/env bash
# Runs the program in a virtual X server and checks what a user sees from
# outside: the window's title and class, a clean exit on SIGTERM with the
# interface state written, and a missing file on the command line logged
# while the window still opens. Leaves a screenshot in the output folder.
set -uo pipefail
program=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
if [ -z "${QUILTAVEL_IN_XVFB:-}" ]; then
  exec env QUILTAVEL_IN_XVFB=1 xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
# The runs start in the output folder, where a toolkit settings file would land.
cd "$out"
# The graphics drivers and the session bus keep allocations to process exit;
# leak checking belongs to the unit tests, not to these whole-program runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

for tool in xdotool xprop xwd python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing: run scripts/install-deps"; exit 1; }
done

# Takes a screenshot of a window into $2.png and sets $pixels to the colours
# at the given points, retrying for up to 15 s until the first point has the
# wanted colour $3 (the first frames take a while in a sanitized build).
shoot() {
  local window=$1 name=$2 want=$3
  shift 3
  for _ in $(seq 1 30); do
    pixels=()
    if xwd -id "$window" -silent >"$out/$name.xwd" 2>/dev/null; then
      mapfile -t pixels < <(python3 "$here/xwd_to_png.py" "$out/$name.xwd" "$out/$name.png" "$@")
      rm -f "$out/$name.xwd"
      [ "${pixels[0]:-}" = "$want" ] && return 0
    fi
    sleep 0.5
  done
  return 1
}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits up to 180 s for a window of the given process; prints its id.
wait_for_window() {
  local pid=$1
  # A deadline rather than a count of tries: on a loaded machine each xdotool
  # call takes a while, and a sanitized program's first frame even more.
  local deadline=$((SECONDS + 180))
  while [ "$SECONDS" -lt "$deadline" ]; do
    local id
    id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    if [ -z "$id" ]; then id=$(xdotool search --name "Quiltavel Local" 2>/dev/null | head -n 1 || true); fi
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  xwininfo -root -tree >&2 2>/dev/null || true
  return 1
}

# Waits for the process to end and sets $status to its exit status, or "timeout".
wait_for_exit() {
  local pid=$1
  for _ in $(seq 1 200); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      return
    fi
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  status=timeout
}

profile="$out/profile"
QUILTAVEL_LOCAL_PROFILE_DIR="$profile" QUILTAVEL_REGION=de_DE "$program" "$out/does-not-exist.docx" \
  2>"$out/stderr.txt" &
pid=$!
if window=$(wait_for_window "$pid"); then
  shoot "$window" window E6E6E6 700,500 5,5 5,910 || fail "page area colour at (700,500): ${pixels[0]:-none}"
  # The grey area around the pages (#E6E6E6) fills the middle of the window;
  # the title bar (#F0F0F0) and the status bar (#F0F0F0) frame it.
  [ "${pixels[1]:-}" = F0F0F0 ] || fail "title bar colour at (5,5): ${pixels[1]:-none}"
  [ "${pixels[2]:-}" = F0F0F0 ] || fail "status bar colour at (5,910): ${pixels[2]:-none}"
  title=$(xprop -id "$window" WM_NAME 2>/dev/null)
  [[ "$title" == 'WM_NAME('*') = "Quiltavel Local"' ]] || fail "window title: $title"
  class=$(xprop -id "$window" WM_CLASS 2>/dev/null)
  [[ "$class" == *'"local.quiltavel.desktop"'* ]] || fail "window class: $class"
  geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null)
  [[ "$geometry" == *"Geometry: 1440x920"* ]] || fail "window size: $geometry"
else
  fail "no window appeared"
fi
kill -TERM "$pid" 2>/dev/null
wait_for_exit "$pid"
[ "$status" = 0 ] || fail "exit status after SIGTERM: $status"
[ -f "$profile/ui.json" ] || fail "ui.json was not written"
grep -q '"width": 1440.0' "$profile/ui.json" 2>/dev/null || fail "ui.json lacks the window width"
ls "$profile"/.ui.json.*.tmp >/dev/null 2>&1 && fail "a temporary file was left"
grep -q 'does-not-exist.docx: No such file or directory' "$out/stderr.txt" || fail "missing file not logged: $(cat "$out/stderr.txt")"
grep -q 'does-not-exist.docx: No such file or directory' "$profile/logs/quiltavel.log" 2>/dev/null \
  || fail "missing file not in the log file"

# A saved placement is restored: size clamped to the minimum, theme kept.
restored="$out/restored"
mkdir -p "$restored"
printf '{"window": {"position": [30, 40], "width": 700, "height": 600, "maximized": false}, "theme": "dark"}' \
  >"$restored/ui.json"
QUILTAVEL_LOCAL_PROFILE_DIR="$restored" "$program" 2>"$out/stderr-restored.txt" &
pid=$!
if window=$(wait_for_window "$pid"); then
  shoot "$window" dark 141414 380,300 || fail "dark page area colour: ${pixels[0]:-none}"
  geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null)
  [[ "$geometry" == *"Geometry: 760x600"* ]] || fail "restored window size: $geometry"
else
  fail "no restored window"
fi
kill -TERM "$pid" 2>/dev/null
wait_for_exit "$pid"
[ "$status" = 0 ] || fail "exit status of the restored run: $status"
grep -q '"theme": "dark"' "$restored/ui.json" || fail "the theme was not kept"

# With QUILTAVEL_NO_PREFS the profile stays untouched.
untouched="$out/untouched"
QUILTAVEL_LOCAL_PROFILE_DIR="$untouched" QUILTAVEL_NO_PREFS= "$program" 2>"$out/stderr-noprefs.txt" &
pid=$!
wait_for_window "$pid" >/dev/null || fail "no window without preferences"
kill -TERM "$pid" 2>/dev/null
wait_for_exit "$pid"
[ "$status" = 0 ] || fail "exit status without preferences: $status"
[ -e "$untouched" ] && fail "the profile folder was created with QUILTAVEL_NO_PREFS"

# An override that leaves no OpenGL: the run fails with "Error: ".
QUILTAVEL_GRAPHICS_BACKENDS=vulkan "$program" >/dev/null 2>"$out/stderr-backend.txt"
status=$?
[ "$status" = 1 ] || fail "exit status without a usable back-end: $status"
grep -q '^Error: ' "$out/stderr-backend.txt" || fail "no error line: $(cat "$out/stderr-backend.txt")"

[ -e "$out/imgui.ini" ] && fail "the toolkit wrote a settings file of its own"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; program output:"
  cat "$out/stderr.txt"
  exit 1
fi
echo "window checks passed; screenshot in $out/window.png"
