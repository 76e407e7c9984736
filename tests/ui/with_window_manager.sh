#!/bin/bash
# Runs a command on $DISPLAY once a window manager manages it: starts openbox and waits for the
# event that sets _NET_SUPPORTING_WM_CHECK on the root window, which a window manager sets once
# it has taken the screen, rather than for a time that a busy machine may overrun.
set -eu
# Every root property is watched: the atom may not exist before the window manager makes it,
# and xprop watches no name that has no atom. Line-buffered: a pipe gets blocks otherwise.
exec 3< <(exec stdbuf -oL xprop -root -spy)
spy=$!
openbox >/dev/null 2>&1 &
wm=$!
while read -r line <&3; do
    case "$line" in
    "_NET_SUPPORTING_WM_CHECK(WINDOW): window id"*) break ;;
    esac
done
kill "$spy" 2>/dev/null || true
exec 3<&-
if ! kill -0 "$wm" 2>/dev/null; then
    echo "with_window_manager.sh: openbox ended before it managed the screen" >&2
    exit 1
fi
exec "$@"
