#!/usr/bin/env bash
# lx751ctl nightly against the simulated dimmer: the clock, then the program as it plays on the
# date, the same reports as 'day FILE --date D OUT' and 'upload OUT' would send.
set -u
ctl="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
export LX751_SIM_LOCK="$work/sim.lock"
# Sun times in local time: the EU rule as a POSIX TZ string needs no tzdata.
export TZ=CET-1CEST,M3.5.0,M10.5.0/3

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect() { # expect CODE DESCRIPTION -- COMMAND...
    local want=$1 what=$2
    shift 3
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$want" ] || fail "$what: exit $got, expected $want: $(cat "$work/out" "$work/err")"
}
# The reports of a transcript, one a line (decimal bytes); CLOCK: the clock's only, else the rest.
reports() { od -An -v -tu1 -w65 "$1" | awk -v clock="$2" '($4 == 17) == (clock == 1)'; }

"$ctl" new "$work/plain.lx751" >/dev/null
cp "$work/plain.lx751" "$work/living.lx751"
"$ctl" calendar "$work/living.lx751" --slot 0 --sun 52.37,4.9 --moon 5:40 --acclimate 2026-06-01:60:30 >/dev/null ||
    fail "calendar settings"

# FILE AT DATE(--date, or - for none) DAY(the date the program is sent for).
while read -r file at date day; do
    what="nightly $file --at $at --date $date"
    rm -f "$work/n.bin" "$work/u.bin" "$work/c.bin"
    dateopt=()
    [ "$date" = - ] || dateopt=(--date "$date")
    expect 0 "$what" -- "$ctl" nightly "$work/$file" --simulate --at "$at" "${dateopt[@]}" --transcript "$work/n.bin"
    grep -q "^program $work/$file for $day" "$work/out" && grep -q "^clock set to ${at/T/ }$" "$work/out" &&
        grep -q '^uploaded 1 schedule in [0-9]* requests$' "$work/out" || fail "$what: output $(cat "$work/out")"
    "$ctl" day "$work/$file" --date "$day" "$work/day.lx751" >/dev/null &&
        "$ctl" upload "$work/day.lx751" --simulate --transcript "$work/u.bin" >/dev/null 2>&1 &&
        "$ctl" sync-clock --simulate --at "$at" --transcript "$work/c.bin" >/dev/null || fail "$what: reference run"
    [ "$(od -An -v -tu1 -w65 "$work/n.bin" | head -1)" = "$(reports "$work/c.bin" 1)" ] || fail "$what: clock first"
    [ "$(reports "$work/n.bin" 1 | wc -l)" -eq 1 ] || fail "$what: one clock request"
    [ "$(reports "$work/n.bin" 0)" = "$(reports "$work/u.bin" 0)" ] || fail "$what: upload differs from day + upload"
    reports "$work/n.bin" 0 >"$work/sent-$file-$day"
done <<ROWS
living.lx751 2026-06-21T03:30:00 - 2026-06-21
living.lx751 2026-12-21T03:30:00 - 2026-12-21
living.lx751 2026-06-21T03:30:00 2026-12-21 2026-12-21
plain.lx751 2026-06-21T03:30:00 - 2026-06-21
ROWS
grep -q "(no calendar settings: sent as it is)" "$work/out" || fail "plain program not said: $(cat "$work/out")"
# The calendar changed the day: midsummer and midwinter send other steps (0x13).
steps() { awk '$4 == 19' "$1"; }
[ -n "$(steps "$work/sent-living.lx751-2026-06-21")" ] &&
    [ "$(steps "$work/sent-living.lx751-2026-06-21")" != "$(steps "$work/sent-living.lx751-2026-12-21")" ] ||
    fail "June and December send the same steps"
expect 0 "nightly living, June" -- "$ctl" nightly "$work/living.lx751" --simulate --at 2026-06-21T03:30:00
grep -Eq '^slot 0 "nieuw": day ..:.., evening ..:.., night ..:.., [0-9]* steps; sunrise ..:.., sunset ..:.. on the place.s clock(; short night [0-9]+:[0-9]{2})?; moon [0-9]{1,3}% lit; acclimation 53\.3 %$' \
    "$work/out" || fail "day line: $(cat "$work/out")"

# Today, without --at or --date (skipped in the moment around midnight).
before=$(date +%F)
rm -f "$work/n.bin" "$work/u.bin"
expect 0 "nightly today" -- "$ctl" nightly "$work/living.lx751" --simulate --transcript "$work/n.bin"
if [ "$before" = "$(date +%F)" ]; then
    grep -q "^program $work/living.lx751 for $before$" "$work/out" || fail "today: $(cat "$work/out")"
    "$ctl" day "$work/living.lx751" --date "$before" "$work/day.lx751" >/dev/null &&
        "$ctl" upload "$work/day.lx751" --simulate --transcript "$work/u.bin" >/dev/null 2>&1
    [ "$(reports "$work/n.bin" 0)" = "$(reports "$work/u.bin" 0)" ] || fail "today: upload differs"
fi

# The clock only: no FILE, a FILE that is not there, and (exit 2) one that cannot be read.
"$ctl" sync-clock --simulate --at 2026-06-21T03:30:00 --transcript "$work/clock.bin" >/dev/null
printf '{"LightSchemas": [' >"$work/broken.lx751"
while IFS='|' read -r want what file message; do
    rm -f "$work/n.bin"
    expect "$want" "clock only, $what" -- "$ctl" nightly $file --simulate --at 2026-06-21T03:30:00 --transcript "$work/n.bin"
    cmp -s "$work/n.bin" "$work/clock.bin" || fail "clock only, $what: transcript"
    grep -q "^clock set to 2026-06-21 03:30:00$" "$work/out" || fail "clock only, $what: $(cat "$work/out")"
    grep -q -- "$message" "$work/out" "$work/err" || fail "clock only, $what: message $(cat "$work/out" "$work/err")"
done <<ROWS
0|no file||^no program file given: setting the clock only$
0|missing file|$work/missing.lx751|^no program file $work/missing.lx751: setting the clock only$
0|missing folder|$work/nowhere/program.lx751|^no program file $work/nowhere/program.lx751: setting the clock only$
2|broken file|$work/broken.lx751|^lx751ctl nightly: .*broken.lx751.*; setting the clock only$
ROWS

# Failures: a refused clock sends nothing more; a refused upload comes after the clock is set.
while IFS='|' read -r what faults reports_sent clock_said; do
    rm -f "$work/n.bin"
    expect 1 "$what" -- "$ctl" nightly "$work/living.lx751" --simulate="$faults" --transcript "$work/n.bin"
    [ "$(($(stat -c %s "$work/n.bin") / 65))" -eq "$reports_sent" ] || fail "$what: $(($(stat -c %s "$work/n.bin") / 65)) reports"
    [ "$(grep -c '^clock set to' "$work/out")" -eq "$clock_said" ] || fail "$what: output $(cat "$work/out")"
    grep -q "^lx751ctl nightly: failed: request" "$work/err" || fail "$what: message $(cat "$work/err")"
done <<ROWS
refused clock|refuse@1|1|0
refused mode start|refuse@3|3|1
ROWS

while IFS='|' read -r what args; do
    expect 64 "usage: $what" -- "$ctl" nightly $args --simulate
done <<ROWS
two files|$work/living.lx751 $work/plain.lx751
bad date|$work/living.lx751 --date 2026-02-30
bad time|$work/living.lx751 --at 2026-06-21
date without value|$work/living.lx751 --date
unknown option|$work/living.lx751 --slot 0
ROWS

# Numbers are for scripts: under a locale whose decimal point is a comma (the Qt application of a
# device command takes the locale from the environment) they keep their point.
source "$(dirname "$0")/../comma_locale.sh"
if comma_locale "$work"; then
    while IFS='|' read -r what pattern args; do
        expect 0 "${comma_env[*]}: $what" -- env "${comma_env[@]}" "$ctl" $args
        grep -q -- "$pattern" "$work/out" || fail "${comma_env[*]}: $what: $(cat "$work/out")"
    done <<ROWS
nightly|; moon [0-9]*% lit; acclimation 53\.3 %$|nightly $work/living.lx751 --simulate --at 2026-06-21T03:30:00
day|; moon [0-9]*% lit; acclimation 53\.3 %$|day $work/living.lx751 --date 2026-06-21
play|in 0\.01 minutes|play $work/plain.lx751 --slot 0 --minutes 0.01 --simulate
ROWS
else
    echo "SKIP: no locale with a decimal comma (install the 'locales' package)"
fi

# Without a dimmer (only where none is plugged in, as on the build machines): exit 4, which the
# services count as success.
"$ctl" list >/dev/null 2>&1
if [ $? -eq 4 ]; then
    expect 4 "no dimmer" -- "$ctl" nightly "$work/living.lx751"
    grep -q "no dimmer found" "$work/err" || fail "no dimmer message: $(cat "$work/err")"
fi

if [ "$failures" -eq 0 ]; then echo "lx751ctl nightly: all passed"; else exit 1; fi
