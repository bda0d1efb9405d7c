#!/usr/bin/env bash
# Screenshots of the main window under Xvfb, for looking at the layout and for the README:
#   tools/screenshots.sh [OUTDIR]
# Builds the Release program, then shoots the whole screen at 1366x768 (the window as it opens, at
# its minimum size, with the manual window open, with the step table shown and with the guide
# open), at 1920x1080, and at 1920x1080 with a scale factor of 150 %. Beside each picture,
# NAME.titles lists the windows' titles as X shows them.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
lx751_ensure_packages "${LX751_PACKAGES[@]}" "${LX751_SCREENSHOT_PACKAGES[@]}"
out=${1:-build/screenshots}
mkdir -p "$out"
cmake --preset release >/dev/null
cmake --build --preset release --target lx751 >/dev/null

# Runs inside Xvfb: start the program, wait for its window, shoot the screen, end the program.
read -r -d '' inside <<'INSIDE' || true
png=$1
shift
"$@" &
pid=$!
for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -q "LX751 Lichtprogramma generator" && break
    sleep 0.1
done
sleep 1
if [ -n "${KEYS:-}" ]; then
    xdotool search --name "LX751 Lichtprogramma generator" windowfocus --sync key $KEYS
    sleep 1
fi
import -window root "$png"
xwininfo -root -tree | grep -o '"[^"]*"' | grep -v '^"$' > "${png%.png}.titles" || true
kill "$pid"
INSIDE

# shoot NAME SCREEN [VAR=VALUE...] [-- PROGRAM ARGUMENTS...]
shoot() {
    local name=$1 screen=$2
    shift 2
    local vars=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        vars+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    # A private settings folder: no remembered geometry, and the user's settings stay untouched.
    local config
    config=$(mktemp -d)
    env XDG_CONFIG_HOME="$config" "${vars[@]}" xvfb-run -a -s "-screen 0 ${screen}x24" \
        bash -c "$inside" shoot "$out/$name.png" build/release/ui/lx751 --simulate "$@"
    rm -rf "$config"
    echo "$out/$name.png"
}

shoot main-1366x768 1366x768
shoot main-1366x768-minimum 1366x768 -- -qwindowgeometry 400x300+0+0
shoot manual-1366x768 1366x768 KEYS=alt+h
shoot table-1366x768 1366x768 KEYS=alt+t
shoot guide-1366x768 1366x768 KEYS=F1
shoot main-1920x1080 1920x1080
shoot main-1920x1080-150 1920x1080 QT_SCALE_FACTOR=1.5
