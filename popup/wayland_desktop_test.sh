#!/usr/bin/env bash
# The program on a Wayland compositor with XWayland: weston's headless backend.
# With no platform chosen the program runs through XWayland, and its popup keeps
# the lower right corner of the screen and stays above a window opened after it
# (weston's scene graph lists every window's place, topmost first). Skipped (77)
# without weston, Xwayland or xmessage. With SHOTS set, a screenshot goes there.
#   popup/wayland_desktop_test.sh VEXMORO
set -euo pipefail
vexmoro=${1:?usage: wayland_desktop_test.sh VEXMORO}
for tool in weston weston-debug Xwayland xmessage; do
  command -v "$tool" >/dev/null || { echo "wayland_desktop_test: $tool is not installed" >&2; exit 77; }
done
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=vexmoro-test-$$
unset DISPLAY QT_QPA_PLATFORM
# --debug lets weston-debug read the scene graph; pixman draws for the screenshot.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=800 --xwayland --debug \
  --socket="$WAYLAND_DISPLAY" --log="$work/weston.log" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do grep -q 'xserver listening on display' "$work/weston.log" 2>/dev/null && break; sleep 0.1; done
display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
[ -n "$display" ] || { echo "wayland_desktop_test: weston did not start XWayland" >&2; cat "$work/weston.log" >&2; exit 1; }
export DISPLAY=$display

# The views, topmost first, one a line: "x1 y1 x2 y2 description".
views() {
  weston-debug scene-graph 2>/dev/null | awk '
    /^\tView / { desc = $0; sub(/, 0x[0-9a-f]+\):$/, "", desc); sub(/.*surface ID [0-9]+, (top-level window )?/, "", desc) }
    /^\t\tposition:/ { gsub(/[(),>-]/, " "); print $2, $3, $4, $5, desc }'
}
wait_for_view() {
  for _ in $(seq 200); do views | grep -q "$1" && return; sleep 0.1; done
  return 1
}

# Weston 10 with Xwayland 22 now and then keeps an override-redirect window's
# view without a buffer (listed at 0,0 -> 0,0, not drawn) whatever the window
# does; the program is then started afresh, at most three times.
for attempt in 1 2 3; do
  "$vexmoro" >"$work/vexmoro.log" 2>&1 &
  program=$!
  pids+=($program)
  wait_for_view '^[1-9][0-9]* [1-9][0-9]* 1280 800 ' && break
  echo "wayland_desktop_test: attempt $attempt: no popup view in the corner" >&2
  views >&2
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  [ "$attempt" -eq 3 ] && { fail "no window in the lower right corner"; exit 1; }
done
xmessage -geometry 400x300+800+450 "a window opened later" 2>/dev/null &
pids+=($!)
wait_for_view "'xmessage'" || { fail "the later window did not open"; exit 1; }
order=$(views)
popup_line=$(grep -n '^[1-9][0-9]* [1-9][0-9]* 1280 800 ' <<<"$order" | grep -v "'xmessage'" | head -n1 | cut -d: -f1 || true)
later_line=$(grep -n "'xmessage'" <<<"$order" | head -n1 | cut -d: -f1)
[ -n "$popup_line" ] || fail "the popup left its corner once another window opened"
if [ -n "$popup_line" ] && [ "$popup_line" -gt "$later_line" ]; then
  fail "a window opened later covers the popup"
fi
grep -q "'Form1'" <<<"$order" && fail "the popup is a managed window, which weston places and stacks itself"
if [ -n "${SHOTS:-}" ]; then
  (cd "$SHOTS" && weston-screenshooter >/dev/null 2>&1) || echo "wayland_desktop_test: no screenshot" >&2
fi
[ "$failures" -eq 0 ] && echo "wayland_desktop_test: all checks passed"
[ "$failures" -eq 0 ] || printf '%s\n' "$order" >&2
exit $((failures > 0))
