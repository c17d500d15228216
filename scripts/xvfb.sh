# Sourced by ./run and tests/e2e/isolate.sh: starts a virtual X display and
# returns once the server accepts clients.
#
#   start_xvfb FIRST_DISPLAY LOG_FILE
#
# takes the first display number from FIRST_DISPLAY on whose lock file is
# free (lock files live in the shared /tmp), sets xvfb_pid and xvfb_display
# and exports DISPLAY. Xvfb itself tells when it is ready: it writes its
# display number to the descriptor given with -displayfd once it listens.
# Returns non-zero when the server ended, or gave no sign within
# XVFB_START_LIMIT seconds (default 60).

start_xvfb() {
    local first="$1" log="$2" ready shown
    xvfb_display="$first"
    while [ -e "/tmp/.X$xvfb_display-lock" ] && [ "$xvfb_display" -lt $((first + 100)) ]; do
        xvfb_display=$((xvfb_display + 1))
    done
    ready="$(mktemp -u /tmp/gp-xvfb-ready.XXXXXX)"
    mkfifo -m 600 "$ready"
    Xvfb ":$xvfb_display" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ready" >"$log" 2>&1 &
    xvfb_pid=$!
    # The server's end of the pipe closes when it ends: then read returns at once.
    if ! read -r -t "${XVFB_START_LIMIT:-60}" shown <"$ready" || [ "$shown" != "$xvfb_display" ]; then
        rm -f "$ready"
        return 1
    fi
    rm -f "$ready"
    export DISPLAY=":$xvfb_display"
}
