#!/usr/bin/env bash
# Runs a command (usually ctest) inside a private namespace made for the
# end-to-end tests: no network but loopback, a hosts file that sends the news
# host to 127.0.0.1 and nothing else anywhere, a private X display (Xvfb) and
# private Wine server sockets. A template Wine prefix is built once here; each
# test copies it. When the command ends, or the time limit is reached, every
# process inside the namespace ends with it.
#
#   tests/e2e/isolate.sh ctest --test-dir build/native --output-on-failure
#
# Needs root (for unshare and the mounts), Wine 64-bit and Xvfb.
# Environment: GP_NEWS_HOST (else read from the build), GP_E2E_TIME_LIMIT
# (seconds for the whole run, default 3600).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"

if [ "${GP_E2E_INSIDE:-}" != 1 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "isolate.sh: the end-to-end tests need root (unshare of the network, mount and pid namespaces, and" >&2
        echo "isolate.sh: bind mounts over /etc/hosts); run as root, for example in the CI container." >&2
        exit 1
    fi
    if [ $# -eq 0 ]; then
        echo "usage: $0 COMMAND [ARGS...]" >&2
        exit 2
    fi
    export GP_E2E_INSIDE=1
    # unshare ignores SIGTERM, so the hard limit is SIGKILL; the kernel then
    # ends every process of the pid namespace.
    exec timeout -s KILL "${GP_E2E_TIME_LIMIT:-3600}" \
        unshare --net --mount --pid --fork --mount-proc --kill-child "$0" "$@"
fi

# --- inside: this shell is pid 1 of the namespace -------------------------

# The news host of the build: from the environment, else from the cache of
# the Windows build that the tests run (found through the native build that
# ctest is given), else the default of the build settings.
cache_value() {  # file, variable
    [ -f "$1" ] && sed -n "s/^$2:[A-Z]*=//p" "$1" | head -n1 || true
}
news_host="${GP_NEWS_HOST:-}"
if [ -z "$news_host" ]; then
    test_dir=""
    prev=""
    for arg in "$@"; do
        [ "$prev" = "--test-dir" ] && test_dir="$arg"
        prev="$arg"
    done
    if [ -n "$test_dir" ]; then
        win64="$(cache_value "$test_dir/CMakeCache.txt" GP_WIN64_BUILD)"
        [ -n "$win64" ] && news_host="$(cache_value "$win64/CMakeCache.txt" GP_NEWS_HOST)"
        [ -z "$news_host" ] && news_host="$(cache_value "$test_dir/CMakeCache.txt" GP_NEWS_HOST)"
    fi
fi
news_host="${news_host:-news.example.org}"

ip link set lo up

uid="$(id -u)"
# Private Wine server sockets: else a Wine server running outside would be
# reused, with the network outside.
mkdir -p "/tmp/.wine-$uid" /tmp/.X11-unix
mount -t tmpfs tmpfs "/tmp/.wine-$uid"
mount -t tmpfs tmpfs /tmp/.X11-unix

work="$(mktemp -d /tmp/gp-e2e.XXXXXX)"
mount -t tmpfs -o size=4g tmpfs "$work"

printf '127.0.0.1\tlocalhost\n127.0.0.1\t%s\n::1\tlocalhost\n' "$news_host" >"$work/hosts"
printf 'passwd: files\ngroup: files\nshadow: files\nhosts: files\n' >"$work/nsswitch.conf"
mount --bind "$work/hosts" /etc/hosts
mount --bind "$work/nsswitch.conf" /etc/nsswitch.conf

. "$here/../../scripts/xvfb.sh"
xvfb_pid=""
xvfb_display=""

cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    [ -n "$xvfb_display" ] && rm -f "/tmp/.X$xvfb_display-lock"
    umount "$work" 2>/dev/null || true
    rmdir "$work" 2>/dev/null || true
}
trap cleanup EXIT

start_xvfb 90 "$work/xvfb.log" || { echo "isolate.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

# The template prefix: one virtual desktop of 1024 x 768 for every window,
# Verdana shown as DejaVu Sans, no crash dialog, real folders for the user's
# shell folders (a fresh prefix links them to $HOME).
template="$work/template"
export WINEPREFIX="$template" WINEARCH=win64 WINEDEBUG=-all HOME="$work/template-home"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$HOME"
# The first Wine process starts Wine's services, which keep its stdio: they
# must not hold a pipe of anyone who waits for its end.
wineboot --init </dev/null >/dev/null 2>&1
"$here/../../scripts/wine-settings.sh"
wineserver -k
wineserver -w
for link in "$template"/drive_c/users/*/*; do
    if [ -L "$link" ]; then
        rm "$link"
        mkdir "$link"
    fi
done
unset WINEPREFIX HOME

export GP_E2E_TEMPLATE="$template" GP_E2E_WORK="$work/tests" GP_E2E_NEWS_HOST="$news_host"
mkdir -p "$GP_E2E_WORK"

set +e
"$@"
rc=$?
set -e
exit $rc
