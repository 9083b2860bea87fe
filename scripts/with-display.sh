#!/usr/bin/env bash
# Runs a command on a private Xvfb display with a window manager (maximise, minimise
# and window-state events need one), then tears both down.
set -euo pipefail
# Xvfb picks the free display itself and writes its number once it listens: a
# number chosen here could be taken by a run started at the same moment, and
# this run would then use the other's display.
number_file=$(mktemp)
wm_log=$(mktemp)
# -noreset: an X server resets when its last client leaves, and a client that
# connects during the reset is turned away; the first probe below can be that
# last client, and the window manager the one turned away.
Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() { kill "${wm_pid:-}" "$xvfb_pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$number_file" "$wm_log"; }
trap cleanup EXIT
for _ in $(seq 1200); do
  [ -s "$number_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
display_num=$(head -n1 "$number_file")
[ -n "$display_num" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display_num"
openbox >"$wm_log" 2>&1 &
wm_pid=$!
# Wait until the window manager has taken the screen: it then names itself on the root window.
# The bound only catches a manager that never comes; on a loaded machine it can take seconds.
wm_ready=""
for _ in $(seq 1200); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then wm_ready=1; break; fi
  kill -0 "$wm_pid" 2>/dev/null || break
  sleep 0.05
done
[ -n "$wm_ready" ] || { echo "the window manager did not take display :$display_num" >&2; cat "$wm_log" >&2; exit 1; }
export WEBKIT_DISABLE_DMABUF_RENDERER=1
export NO_AT_BRIDGE=1
"$@"
