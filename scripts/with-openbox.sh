#!/usr/bin/env bash
# Runs a command on a desktop of its own, as a new user's desktop would run the program: an
# X server (Xvfb) on a free display with the openbox window manager. Both end with the
# command, whose exit status this script returns.
#   scripts/with-openbox.sh COMMAND [ARG...]
set -euo pipefail

for tool in Xvfb openbox xprop xmessage; do
  command -v "$tool" >/dev/null || { echo "with-openbox: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb= wm=
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it takes connections. It must not
# reset when its last client leaves: the check below for openbox connects and leaves, and a
# reset then would turn away openbox's own connection.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "with-openbox: Xvfb did not come up" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

# The window manager names itself on the root window as it starts, before it takes windows
# in: it is ready once it has framed a window of its own (xmessage, from x11-utils).
HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
xmessage -timeout 20 "with-openbox: probe" >/dev/null 2>&1 &
probe=$!
framed() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "window id"; }
for _ in $(seq 200); do
  framed && break
  kill -0 "$wm" 2>/dev/null || { cat "$work/openbox.log" >&2; exit 1; }
  sleep 0.1
done
framed || { echo "with-openbox: openbox did not take windows in" >&2; exit 1; }
kill "$probe" 2>/dev/null || true
wait "$probe" 2>/dev/null || true
# The probe is gone from the window manager's list before the command starts.
for _ in $(seq 100); do
  framed || break
  sleep 0.1
done

status=0
"$@" || status=$?
exit "$status"
