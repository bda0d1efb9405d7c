#!/usr/bin/env bash
# lx751ctl's device commands against the simulated dimmer: exit codes, messages, transcript.
set -u
ctl="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() { # expect CODE DESCRIPTION -- COMMAND...
    local want=$1 what=$2
    shift 3
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: $what: exit $got, expected $want" >&2
        cat "$work/out" "$work/err" >&2
        failures=$((failures + 1))
    fi
}

expect 0 "new program" -- "$ctl" new "$work/prog.lx751"
expect 0 "upload" -- "$ctl" upload "$work/prog.lx751" --simulate --transcript "$work/t.bin"
size=$(stat -c %s "$work/t.bin")
[ $((size % 65)) -eq 0 ] && [ "$size" -gt 0 ] || { echo "FAIL: transcript of $size bytes" >&2; failures=$((failures + 1)); }
# The first report is clear-all-modes on a fresh buffer.
first=$(head -c 65 "$work/t.bin" | od -v -An -tx1 | tr -d ' \n')
[ "$first" = "0055aa03$(printf '0%.0s' $(seq 1 116))020d0a" ] || { echo "FAIL: first report $first" >&2; failures=$((failures + 1)); }

expect 1 "refused request" -- "$ctl" upload "$work/prog.lx751" --simulate=refuse@2
grep -q "request 2, mode start (0x12), was refused" "$work/err" || { echo "FAIL: refusal message" >&2; cat "$work/err" >&2; failures=$((failures + 1)); }
expect 1 "unanswered request" -- "$ctl" sync-clock --simulate=drop@1 --timeout-ms 50
grep -q "request 1, set clock (0x11), got no answer within 50 ms" "$work/err" || { echo "FAIL: time-out message" >&2; failures=$((failures + 1)); }
expect 0 "sync-clock at a time" -- "$ctl" sync-clock --simulate --at 2026-07-18T18:32:31
[ "$(cat "$work/out")" = "clock set to 2026-07-18 18:32:31" ] || { echo "FAIL: clock output $(cat "$work/out")" >&2; failures=$((failures + 1)); }
expect 64 "year before 1" -- "$ctl" sync-clock --simulate --at -0001-01-01T00:00:00
grep -q "^lx751ctl sync-clock: --at takes a local time" "$work/err" || { echo "FAIL: year message" >&2; cat "$work/err" >&2; failures=$((failures + 1)); }
# Transcript write errors: reported with exit 2 after the dialogue; whole reports only.
expect 2 "transcript on a full device" -- "$ctl" sync-clock --simulate --transcript /dev/full
grep -q "cannot write to transcript /dev/full: No space left on device" "$work/err" || { echo "FAIL: transcript message" >&2; cat "$work/err" >&2; failures=$((failures + 1)); }
expect 2 "transcript past the file size limit" -- bash -c 'ulimit -f 1 && exec "$@"' - "$ctl" upload "$work/prog.lx751" --simulate --transcript "$work/limited.bin"
size=$(stat -c %s "$work/limited.bin")
[ "$size" -eq 975 ] && grep -q "transcript $work/limited.bin: File too large" "$work/err" || { echo "FAIL: limited transcript of $size bytes" >&2; cat "$work/err" >&2; failures=$((failures + 1)); }
expect 0 "manual" -- "$ctl" manual 10 20 30 40 50 --simulate --hold 0.05
expect 2 "missing file" -- "$ctl" upload "$work/missing.lx751" --simulate
printf '\xef\xbb\xbf{"LightSchemas": [' >"$work/broken.lx751"
expect 2 "broken file" -- "$ctl" upload "$work/broken.lx751" --simulate
expect 64 "bad fault list" -- "$ctl" upload "$work/prog.lx751" --simulate=explode@1
expect 64 "level out of range" -- "$ctl" manual 10 20 30 40 101 --simulate
expect 64 "four levels" -- "$ctl" manual 10 20 30 40 --simulate
expect 64 "bad time" -- "$ctl" sync-clock --simulate --at 2026-02-30T10:00:00
expect 64 "unknown option" -- "$ctl" list --bogus

if [ "$failures" -eq 0 ]; then echo "lx751ctl device commands: all passed"; else exit 1; fi
