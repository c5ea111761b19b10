#!/usr/bin/env bash
# Runs a command with a usable X display and window manager.
#
#   tools/with-display.sh <command> [args...]
#
# When DISPLAY already answers, the command simply runs on it. Otherwise a private
# Xvfb (1024x768, 24 bits, no TCP, cookie authentication) and openbox are started on
# a free display number, the command runs with DISPLAY and XAUTHORITY pointing at
# them, and both are stopped afterwards. The exit code is the command's.
#
# ZELVORA_SCREEN=WIDTHxHEIGHT asks for a screen at least that large: a display that
# answers but is smaller is passed over, and the private one gets that size.
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 <command> [args...]" >&2
    exit 2
fi

screen_size=${ZELVORA_SCREEN:-1024x768}
if ! [[ $screen_size =~ ^([0-9]+)x([0-9]+)$ ]]; then
    echo "with-display: ZELVORA_SCREEN must be WIDTHxHEIGHT, not '$screen_size'" >&2
    exit 2
fi
least_width=${BASH_REMATCH[1]}
least_height=${BASH_REMATCH[2]}

display_answers() {
    [ -n "${DISPLAY:-}" ] || return 1
    local dimensions width height
    dimensions=$(xdpyinfo 2>/dev/null | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p') ||
        return 1
    [ -n "$dimensions" ] || return 1
    [ -n "${ZELVORA_SCREEN:-}" ] || return 0
    read -r width height <<<"$dimensions"
    [ "$width" -ge "$least_width" ] && [ "$height" -ge "$least_height" ]
}

if display_answers; then
    exec "$@"
fi

workdir=$(mktemp -d "${TMPDIR:-/tmp}/zelvora-display.XXXXXX")
xvfb_pid=
wm_pid=

stop_display() {
    # The window manager first, so it does not complain about a vanished server.
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$workdir"
}
trap stop_display EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# One cookie for whichever number the server takes: an entry of the wildcard family
# with no display number matches every display.
export XAUTHORITY="$workdir/Xauthority"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
protocol=$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')
: >"$XAUTHORITY"
echo "ffff 0000  0000  0012 $protocol 0010 $cookie" | xauth -q -f "$XAUTHORITY" nmerge -

# Waits up to $2 tenths of a second for the command in $1 to succeed.
wait_until() {
    local tries=$2
    while [ "$tries" -gt 0 ]; do
        if eval "$1" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# The server picks the number itself and writes it back once it listens: binding its
# socket is what claims a number, so servers started side by side never collide.
# Without -noreset the server resets whenever its last client leaves and refuses
# connections meanwhile, which the readiness probe below would provoke.
Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp -noreset -auth "$XAUTHORITY" \
    3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
if ! wait_until "kill -0 $xvfb_pid && grep -q . '$workdir/display'" 300; then
    echo "with-display: could not start Xvfb" >&2
    cat "$workdir/xvfb.log" >&2 || true
    exit 1
fi
export DISPLAY=":$(head -n1 "$workdir/display")"
# The same cookie once more for this display by the host's name: python3-xlib, which
# the Python tests speak X with, looks for no wildcard entry.
xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
if ! wait_until "xdpyinfo" 100; then
    echo "with-display: Xvfb on $DISPLAY does not answer" >&2
    cat "$workdir/xvfb.log" >&2 || true
    exit 1
fi

# A private configuration home keeps the user's own openbox settings out of the tests.
XDG_CONFIG_HOME="$workdir/config" XDG_CACHE_HOME="$workdir/cache" \
    openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
# The window manager is ready once it has announced itself on the root window.
if ! wait_until "kill -0 $wm_pid && xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" 300; then
    echo "with-display: openbox did not start" >&2
    cat "$workdir/openbox.log" >&2 || true
    exit 1
fi

set +e
"$@"
status=$?
set -e
exit "$status"
