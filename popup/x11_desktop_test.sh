#!/usr/bin/env bash
# The program on an X11 desktop with a window manager (run by scripts/with-desktop):
# reads back what the windows ask of the window manager. The message box is a
# fixed-size dialog, transient for its window, that asks for neither minimise
# nor maximise and that the window manager lets the user move and close; the popup sits in the lower
# right corner of the whole screen (the box left open; a panel along the bottom, if tint2 is
# installed, does not move it), stays above other windows and the panel, stays off the task bar
# and the pager, and is opaque once drawn.
#   popup/x11_desktop_test.sh VEXMORO
set -euo pipefail
vexmoro=${1:?usage: x11_desktop_test.sh VEXMORO}
for tool in xprop xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "x11_desktop_test: $tool is not installed" >&2; exit 77; }
done
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The window named NAME, once mapped (the popup opens five seconds after start).
find_window() {
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  return 1
}

work=$(mktemp -d)
program=
panel=
trap 'kill $program $panel 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
# A panel along the bottom of the screen, when tint2 is there: it reserves
# the bottom of the screen, which the popup covers all the same.
if command -v tint2 >/dev/null; then
  XDG_CONFIG_HOME=$work tint2 >/dev/null 2>&1 &
  panel=$!
  for _ in $(seq 100); do xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
fi
printf 'not a picture\n' > "$work/text.png"
"$vexmoro" "$work/text.png" >"$work/log" 2>&1 &
program=$!

box=$(find_window 提示) || { fail "no message box for a file that is not a picture"; cat "$work/log" >&2; exit 1; }
xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the message box is not a dialog"
# _MOTIF_WM_HINTS: flags, functions, decorations...; function bits 8 minimise, 16 maximise.
read -r flags functions _ < <(xprop -id "$box" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
if (( !(flags & 1) || (functions & 1) || (functions & 24) )); then
  fail "the message box allows minimise or maximise (_MOTIF_WM_HINTS functions $functions)"
fi
xprop -id "$box" WM_TRANSIENT_FOR | grep -q 'window id' || fail "the message box is not transient for its window"
# A box whose smallest size is its largest cannot be maximised: openbox 3.6
# takes maximising away for it, which the actions it allows show. (It draws
# the minimise button on every dialog whatever the hints say.)
hints=$(xprop -id "$box" WM_NORMAL_HINTS)
minimum=$(sed -n 's/.*minimum size: //p' <<<"$hints")
maximum=$(sed -n 's/.*maximum size: //p' <<<"$hints")
[ -n "$minimum" ] && [ "$minimum" = "$maximum" ] || fail "the message box's size is not fixed: $hints"
actions=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
for unwanted in _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT _NET_WM_ACTION_RESIZE; do
  grep -q "$unwanted" <<<"$actions" && fail "the window manager allows the message box $unwanted"
done
for wanted in _NET_WM_ACTION_CLOSE _NET_WM_ACTION_MOVE; do
  grep -q "$wanted" <<<"$actions" || fail "the window manager does not allow the message box $wanted"
done

popup=$(find_window Form1) || { fail "the popup did not open"; exit 1; }
state=$(xprop -id "$popup" _NET_WM_STATE)
for wanted in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER _NET_WM_STATE_ABOVE; do
  grep -q "$wanted" <<<"$state" || fail "the popup's state lacks $wanted: $state"
done
read -r screen_width screen_height < <(xwininfo -root | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}')
geometry=$(xwininfo -id "$popup")
x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
width=$(awk '/^  Width:/ {print $2}' <<<"$geometry")
height=$(awk '/^  Height:/ {print $2}' <<<"$geometry")
(( x + width == screen_width && y + height == screen_height )) ||
  fail "the popup is at $x,$y ($width x $height), not in the corner of the $screen_width x $screen_height screen"
# Above the panel, the one window that stays above others too.
if [ -n "$panel" ]; then
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  panel_window=$(xdotool search --pid "$panel" 2>/dev/null | head -n1)
  panel_place=$(tr ' ' '\n' <<<"$stacking" | grep -nix "$(printf '0x%x' "${panel_window:-0}")" | cut -d: -f1)
  popup_place=$(tr ' ' '\n' <<<"$stacking" | grep -nix "$(printf '0x%x' "$popup")" | cut -d: -f1)
  [ -n "$panel_place" ] && [ -n "$popup_place" ] && (( popup_place > panel_place )) ||
    fail "the popup is not stacked above the panel: $stacking"
fi
# Transparent until its first picture is on the screen, opaque after.
for _ in $(seq 50); do
  xprop -id "$popup" _NET_WM_WINDOW_OPACITY | grep -q '= 4294967295' && break
  sleep 0.1
done
xprop -id "$popup" _NET_WM_WINDOW_OPACITY | grep -q '= 4294967295' || fail "the popup stays transparent"

[ "$failures" -eq 0 ] && echo "x11_desktop_test: all checks passed"
exit $((failures > 0))
