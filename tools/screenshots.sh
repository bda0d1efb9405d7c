#!/usr/bin/env bash
# Screenshots of the main window under Xvfb, for looking at the layout and for the README:
#   tools/screenshots.sh [--english] [OUTDIR]
# Builds the Release program, then shoots the whole screen at 1366x768 (the window as it opens, the
# same at a scale factor of 125 %, at its minimum size, with the manual window open, with the step table shown, with the guide open,
# a day of a schema that follows the sun, and that schema's year), at 1920x1080, and at 1920x1080 with a scale factor
# of 150 %. Beside each picture, NAME.titles lists the windows' titles as X shows them. The window
# speaks Dutch, or English with --english (the pictures' names then end in -en).
# docs/screenshot.png is main-1366x768.png, docs/screenshot-day.png is day-1366x768.png,
# docs/screenshot-year.png is year-1366x768.png.
set -euo pipefail
cd "$(dirname "$0")/.."
language=nl suffix='' manual_key=alt+h year_key=alt+j sun=Zon fixed=Vast
if [ "${1:-}" = --english ]; then
    language=en suffix=-en manual_key=alt+m year_key=alt+v sun=Sun fixed=Fixed
    shift
fi
source tools/deps.sh
lx751_ensure_packages "${LX751_PACKAGES[@]}" "${LX751_SCREENSHOT_PACKAGES[@]}"
out=${1:-build/screenshots}
mkdir -p "$out"
cmake --preset release >/dev/null
cmake --build --preset release --target lx751 lx751ctl >/dev/null
# The main window's title in either language.
export TITLE="LX751 (Lichtprogramma|Light program) generator"

# Runs inside Xvfb: start the program, wait for its window, shoot the screen, end the program.
read -r -d '' inside <<'INSIDE' || true
png=$1
shift
"$@" &
pid=$!
for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -Eq "$TITLE" && break
    sleep 0.1
done
sleep 1
# The main window fills the screen, as a keeper would have it on a laptop: a picture without
# bands of empty screen beside it. The shot of the smallest window keeps its size.
if [ "${FILL:-1}" = 1 ]; then
    window=$(xdotool search --onlyvisible --name "$TITLE" | head -1)
    xdotool windowmove "$window" 0 0 windowsize "$window" 100% 100%
    sleep 1
fi
if [ -n "${KEYS:-}" ]; then
    xdotool search --name "$TITLE" windowfocus --sync key $KEYS
    sleep "${SETTLE:-1}"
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
    # The language is the program's own setting there, whatever the system's language.
    local config
    config=$(mktemp -d)
    mkdir "$config/lx751"
    printf '[General]\nLanguage=%s\n' "$language" > "$config/lx751/lx751.conf"
    env XDG_CONFIG_HOME="$config" "${vars[@]}" xvfb-run -a -s "-screen 0 ${screen}x24" \
        bash -c "$inside" shoot "$out/$name$suffix.png" build/release/ui/lx751 --simulate "$@"
    rm -rf "$config"
    echo "$out/$name$suffix.png"
}

# A program of two schemas: the first follows the sun at Amsterdam with moonlight on lamp 5, the
# second keeps its own times. Named in the window's language, as a user would.
day_program() {
    local file=$1
    build/release/cli/lx751ctl new "$file" --force >/dev/null
    sed -i -e "0,/\"Name\": \"nieuw\"/s//\"Name\": \"$sun\"/" \
        -e "0,/\"Name\": \"\"/s//\"Name\": \"$fixed\"/" "$file"
    build/release/cli/lx751ctl calendar "$file" --slot 0 --sun 52.3731,4.8913 --moon 5:20 >/dev/null
}

shoot main-1366x768 1366x768
shoot main-1366x768-125 1366x768 QT_SCALE_FACTOR=1.25
shoot main-1366x768-minimum 1366x768 FILL=0 -- -qwindowgeometry 400x300+0+0
shoot manual-1366x768 1366x768 KEYS=$manual_key
shoot table-1366x768 1366x768 KEYS=alt+t
shoot guide-1366x768 1366x768 KEYS=F1
program=$(mktemp --suffix=.lx751)
day_program "$program"
# Today's day in the Netherlands' time, with its sunrise, sunset and moon.
shoot day-1366x768 1366x768 TZ=Europe/Amsterdam -- "$program"
# The same schema's year, with lamps of 40 W each and a price, so the title gives kWh and cost;
# the year is played in the background, so the shot waits a little longer.
for lamp in 1 2 3; do
    build/release/cli/lx751ctl lamps "$program" --lamp "$lamp" --watts 40 >/dev/null
done
build/release/cli/lx751ctl lamps "$program" --price 0.30 >/dev/null
shoot year-1366x768 1366x768 TZ=Europe/Amsterdam KEYS=$year_key SETTLE=4 -- "$program"
rm -f "$program"
shoot main-1920x1080 1920x1080
shoot main-1920x1080-150 1920x1080 QT_SCALE_FACTOR=1.5
