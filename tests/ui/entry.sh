#!/usr/bin/env bash
# Usage: entry.sh START_PROBE
# The entry sequence with Qt's standard options and an unknown argument: Qt takes its own, the
# unknown one is reported in one line and ignored, and the window starts.
set -u
probe=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
check() { # check NAME EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1: expected [$2], got [$3]"
        failures=$((failures + 1))
    fi
}

# The window's language follows the system's first language: Dutch here, whatever the machine's.
export LANGUAGE=nl

# A settings folder of its own: the user's settings stay untouched.
XDG_CONFIG_HOME="$dir" QT_QPA_PLATFORM= DISPLAY= WAYLAND_DISPLAY= \
    "$probe" -platform offscreen -style Windows -reverse --bogus --simulate >"$dir/out" 2>"$dir/err"
check "exit status" 0 "$?"
check "unknown argument reported once" 1 "$(grep -c '^lx751: ignoring unknown argument: --bogus$' "$dir/err")"
check "Qt options not reported" 0 "$(grep -c -e '-platform\|-style\|-reverse\|--simulate' "$dir/err")"
check "caption" "title=LX751 Lichtprogramma generator" "$(grep '^title=' "$dir/out")"
check "no display name" "display-name=" "$(grep '^display-name=' "$dir/out")"
check "-reverse taken" "direction=rtl" "$(grep '^direction=' "$dir/out")"
check "-style taken" "style=windows" "$(grep '^style=' "$dir/out" | tr 'A-Z' 'a-z')"

# Standard output and error closed (as some launchers start it): the window still starts, and
# the file opened at start is not where the unknown argument's message goes.
cp "$(dirname "$0")/../data/hand-edited.lx751" "$dir/start.lx751"
XDG_CONFIG_HOME="$dir" "$probe" -platform offscreen --bogus "$dir/start.lx751" >&- 2>&-
check "closed stdout and stderr: starts" 0 "$?"
check "closed stdout and stderr: file untouched" "" "$(cmp "$(dirname "$0")/../data/hand-edited.lx751" "$dir/start.lx751")"

# Help needs no display and starts nothing.
QT_QPA_PLATFORM= DISPLAY= WAYLAND_DISPLAY= "$probe" --help >"$dir/out" 2>"$dir/err"
check "help exit status" 0 "$?"
check "help text" 1 "$(grep -c '^Usage: lx751' "$dir/out")"

QT_QPA_PLATFORM= DISPLAY= WAYLAND_DISPLAY= "$probe" --version >"$dir/out" 2>"$dir/err"
check "version without a display" "0 1" "$? $(grep -c '^lx751 [0-9]*\.[0-9]*\.[0-9]*\.[0-9]*$' "$dir/out")"

# A file named on the command line (as a file manager starts the program) is open at start.
XDG_CONFIG_HOME="$dir" "$probe" -platform offscreen "$(dirname "$0")/../data/hand-edited.lx751" >"$dir/out" 2>"$dir/err"
check "file opened at start" "0 title=hand-edited.lx751 — LX751 Lichtprogramma generator" "$? $(grep '^title=' "$dir/out")"

# The language: English where the system's first language is English (LANGUAGE, else LC_ALL,
# LC_MESSAGES, LANG), Dutch for every other language, and a choice remembered in the settings wins.
mkdir -p "$dir/chose-nl/lx751" "$dir/chose-en/lx751"
printf '[General]\nLanguage=nl\n' >"$dir/chose-nl/lx751/lx751.conf"
printf '[General]\nLanguage=en\n' >"$dir/chose-en/lx751/lx751.conf"
while read -r name config language expected; do
    out=$(env -u LC_ALL -u LC_MESSAGES -u LANG LANGUAGE="$language" XDG_CONFIG_HOME="$dir/$config" \
        "$probe" -platform offscreen 2>/dev/null | grep '^title=')
    check "language: $name" "title=$expected" "$out"
done <<'CASES'
english-system  empty     en:nl  LX751 Light Program Generator
british-system  empty     en_GB  LX751 Light Program Generator
dutch-system    empty     nl     LX751 Lichtprogramma generator
german-system   empty     de:en  LX751 Lichtprogramma generator
chose-dutch     chose-nl  en     LX751 Lichtprogramma generator
chose-english   chose-en  nl     LX751 Light Program Generator
CASES

[ "$failures" -eq 0 ] || exit 1
echo "entry: all checks passed"
