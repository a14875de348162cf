#!/usr/bin/env bash
# Starts a session bus and the AT-SPI bus, opens the program on a 100 x 80
# picture with Qt's accessibility on, and lets screen_reader_test.py read it.
# Run on a desktop of its own (scripts/with-desktop). Skipped (77) without
# dbus-run-session, the AT-SPI bus, python3-pyatspi or ImageMagick.
#   main/screen_reader_test.sh VEXMORO
set -euo pipefail
vexmoro=${1:?usage: screen_reader_test.sh VEXMORO}
launcher=/usr/libexec/at-spi-bus-launcher
if ! command -v dbus-run-session >/dev/null || [ ! -x "$launcher" ] || ! command -v convert >/dev/null ||
   ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "screen_reader_test: the AT-SPI bus, pyatspi or ImageMagick is not installed" >&2
  exit 77
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${SCREEN_READER_TEST_BUS:-}" ]; then
  exec env SCREEN_READER_TEST_BUS=1 dbus-run-session -- "$0" "$@"
fi
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
convert -size 100x80 gradient:white-black "$work/picture.png"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$vexmoro" "$work/picture.png" >"$work/log" 2>&1 &
pids+=($!)
/usr/bin/python3 "$(dirname "$0")/screen_reader_test.py" 100
