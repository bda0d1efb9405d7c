#!/usr/bin/env bash
# lx751ctl's device commands against the simulated dimmer: exit codes, messages, transcript.
set -u
ctl="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# The simulated dimmer's claim, of this run only.
export LX751_SIM_LOCK="$work/sim.lock"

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

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
here=$(dirname "$0")
# The played levels of slot 0 of a program, recomputed from its steps and pattern (PROGRAM OUT [--fit]).
played_levels() {
    "$ctl" steps "$1" --slot 0 --csv ${3:-} >"$work/steps.csv" 2>/dev/null
    "$ctl" pattern "$1" --slot 0 --csv >"$work/pattern.csv" 2>/dev/null
    awk -F, -v played="$2" -f "$here/../cli/played_model.awk" "$work/steps.csv" "$work/pattern.csv" >/dev/null
}
# The manual steps of a play transcript against the played levels (TRANSCRIPT PLAYED FROM TO [stopped]).
manual_steps() {
    od -An -v -tx1 -w65 "$1" | awk -v from="$3" -v to="$4" -v stopped="${5:-0}" -f "$here/manual_steps.awk" "$2" -
}

# play: an unseen program, played through the simulated dimmer, sends a manual start and then
# steps whose levels follow its played program in time from the start to the end minute.
sed -e 's/"ChangeRate": 20/"ChangeRate": 3/' -e 's/"DayStart": 480,/"DayStart": 400,/' \
    -e 's/"DayPeakDuration": 10,/"DayPeakDuration": 25,/' "$work/prog.lx751" >"$work/slow.lx751"
sed 's/"EveningStart": 1080,/"EveningStart": 1144,/' "$work/prog.lx751" >"$work/complex.lx751"
played_levels "$work/slow.lx751" "$work/slow.played"
played_levels "$work/complex.lx751" "$work/complex-fit.played" --fit
# FILE FROM TO PLAYED [--fit]: minutes of the day, the levels to follow.
while read -r file from to played fit; do
    what="play $file $from..$to $fit"
    rm -f "$work/play.bin"
    expect 0 "$what" -- "$ctl" play "$work/$file" --slot 0 --minutes 0.01 --from "$(printf '%02d:%02d' $((from / 60)) $((from % 60)))" \
        --to "$(printf '%02d:%02d' $((to / 60)) $((to % 60)))" $fit --simulate --transcript "$work/play.bin"
    steps=$(manual_steps "$work/play.bin" "$work/$played" "$from" "$to") || fail "$what: transcript"
    grep -q "^played slot 0 \"nieuw\" from .* in 0.01 minutes: $steps steps$" "$work/out" || fail "$what: summary $(cat "$work/out")"
done <<ROWS
slow.lx751 0 1439 slow.played
slow.lx751 300 1290 slow.played
slow.lx751 1200 360 slow.played
complex.lx751 1080 120 complex-fit.played --fit
ROWS

# play: exit statuses and what the messages say.
printf '{"LightSchemas":[{"Name":"a","NightL3":300,"EveningL3":300}]}' >"$work/level.lx751"
while IFS='|' read -r want what args; do
    expect "$want" "play: $what" -- "$ctl" play $args
done <<ROWS
1|refused step|$work/prog.lx751 --slot 0 --simulate=refuse@3
1|unanswered step|$work/prog.lx751 --slot 0 --simulate=drop@2 --timeout-ms 50
1|dimmer unplugged|$work/prog.lx751 --slot 0 --simulate=unplug@3 --timeout-ms 50
2|free slot|$work/prog.lx751 --slot 1 --simulate
2|missing file|$work/missing.lx751 --slot 0 --simulate
2|build error|$work/level.lx751 --slot 0 --simulate
64|no slot|$work/prog.lx751 --simulate
64|slot 10|$work/prog.lx751 --slot 10 --simulate
64|two files|$work/prog.lx751 $work/prog.lx751 --slot 0 --simulate
64|minutes below 0.01|$work/prog.lx751 --slot 0 --minutes 0.005 --simulate
64|minutes not a number|$work/prog.lx751 --slot 0 --minutes nan --simulate
64|from 24:00|$work/prog.lx751 --slot 0 --from 24:00 --simulate
64|to without minutes|$work/prog.lx751 --slot 0 --to 7 --simulate
64|to 7:5|$work/prog.lx751 --slot 0 --to 7:5 --simulate
64|hold is manual's|$work/prog.lx751 --slot 0 --hold 1 --simulate
ROWS
expect 1 "play: unplugged, message" -- "$ctl" play "$work/prog.lx751" --slot 0 --simulate=unplug@3 --timeout-ms 50
grep -q "the dimmer was disconnected" "$work/err" && grep -q "request 3, manual step (0x16), got no answer within 50 ms" "$work/err" ||
    fail "play unplugged message: $(cat "$work/err")"
expect 2 "play: free slot, message" -- "$ctl" play "$work/prog.lx751" --slot 1 --simulate
grep -q "prog.lx751: slot 1 is free; the program names slot 0 only" "$work/err" || fail "free slot message: $(cat "$work/err")"
# Without a dimmer (only where none is plugged in, as on the build machines).
"$ctl" list >/dev/null 2>&1
if [ $? -eq 4 ]; then
    expect 4 "play: no dimmer" -- "$ctl" play "$work/prog.lx751" --slot 0
fi

# play: SIGINT and SIGTERM stop it cleanly once steps are going out: the dialogue ends, the tool
# says where it stopped and exits 130 (a tool killed by SIGTERM would give 143).
for signal in INT TERM; do
    rm -f "$work/stop.bin"
    "$ctl" play "$work/slow.lx751" --slot 0 --minutes 1 --simulate --transcript "$work/stop.bin" >"$work/out" 2>"$work/err" &
    pid=$!
    for _ in $(seq 1 400); do
        [ "$(stat -c %s "$work/stop.bin" 2>/dev/null || echo 0)" -ge 1300 ] && break
        sleep 0.025
    done
    kill -"$signal" "$pid"
    wait "$pid"
    rc=$?
    [ "$rc" -eq 130 ] || fail "SIG$signal: exit $rc, expected 130"
    grep -q "^lx751ctl play: stopped at [0-2][0-9]:[0-5][0-9] after [0-9]* steps\{0,1\}; the dimmer plays its own program again$" "$work/err" ||
        fail "SIG$signal: message $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "SIG$signal: output $(cat "$work/out")"
    size=$(stat -c %s "$work/stop.bin")
    [ $((size % 65)) -eq 0 ] || fail "SIG$signal: transcript of $size bytes"
    manual_steps "$work/stop.bin" "$work/slow.played" 0 1439 stopped >/dev/null || fail "SIG$signal: transcript"
done

# Waits until the transcript FILE holds at least N reports.
await_reports() {
    for _ in $(seq 1 400); do
        [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -ge $(($2 * 65)) ] && return 0
        sleep 0.025
    done
    return 1
}

# upload and sync-clock under stop signals: one lets the dialogue finish, then exit 130; a second
# stops at once and says what the dimmer is left holding. SIGNALS EXPECT-IN-OUT EXPECT-IN-ERR.
while IFS='|' read -r signals out_text err_text; do
    rm -f "$work/sig.bin"
    "$ctl" upload "$work/prog.lx751" --simulate=latency=30 --transcript "$work/sig.bin" >"$work/out" 2>"$work/err" &
    pid=$!
    await_reports "$work/sig.bin" 5 || fail "upload $signals: no requests"
    for s in $signals; do
        kill -"$s" "$pid"
        sleep 0.1
    done
    wait "$pid"
    rc=$?
    [ "$rc" -eq 130 ] || fail "upload $signals: exit $rc, expected 130"
    # "-": nothing (on stdout), nothing about an incomplete program (on stderr).
    if [ "$out_text" = - ]; then [ ! -s "$work/out" ]; else grep -q "$out_text" "$work/out"; fi ||
        fail "upload $signals: output $(cat "$work/out")"
    if [ "$err_text" = - ]; then ! grep -q incomplete "$work/err"; else grep -q "$err_text" "$work/err"; fi ||
        fail "upload $signals: message $(cat "$work/err")"
done <<ROWS
INT|^uploaded 1 schedule in 49 requests$|-
TERM INT|-|^lx751ctl upload: stopped at request [0-9]* of 49: the dimmer holds an incomplete program; upload again$
ROWS

# A failed upload says the dimmer's program is now incomplete; a short answer is not a refusal.
expect 1 "upload, short answer" -- "$ctl" upload "$work/prog.lx751" --simulate=short@3
grep -q "request 3, mode step (0x13), got an answer cut short" "$work/err" &&
    grep -q "the dimmer now holds an incomplete program; upload again to repair it" "$work/err" ||
    fail "short answer message: $(cat "$work/err")"

# play, stopped while the dimmer does not answer: exit 130 long before the 20 s time-out.
rm -f "$work/sig.bin"
"$ctl" play "$work/prog.lx751" --slot 0 --simulate=drop@3 --timeout-ms 20000 --transcript "$work/sig.bin" >"$work/out" 2>"$work/err" &
pid=$!
await_reports "$work/sig.bin" 3 || fail "play without answer: no requests"
start=$(date +%s%N)
kill -INT "$pid"
wait "$pid"
rc=$?
took=$((($(date +%s%N) - start) / 1000000))
[ "$rc" -eq 130 ] || fail "play without answer: exit $rc, expected 130"
[ "$took" -lt 5000 ] || fail "play without answer: took $took ms to stop"

# One dimmer, one program: while a play holds the dimmer, another command with --wait 0 is told
# who holds it (exit 5); with --wait it runs once the play has ended.
rm -f "$work/hold.bin"
"$ctl" play "$work/slow.lx751" --slot 0 --minutes 1 --simulate=latency=5 --transcript "$work/hold.bin" >/dev/null 2>&1 &
holder=$!
await_reports "$work/hold.bin" 2 || fail "holder: no requests"
expect 5 "dimmer in use" -- "$ctl" sync-clock --simulate --wait 0
grep -q "^lx751ctl sync-clock: dimmer in use by PID $holder (lx751ctl)" "$work/err" || fail "in use message: $(cat "$work/err")"
"$ctl" sync-clock --simulate --wait 30 >"$work/waited" 2>&1 &
waiter=$!
sleep 0.3
kill -0 "$waiter" 2>/dev/null || fail "the waiting command did not wait"
kill -INT "$holder"
wait "$holder"
wait "$waiter"
rc=$?
[ "$rc" -eq 0 ] || fail "waited sync-clock: exit $rc: $(cat "$work/waited")"

# Another program named NAME holds the dimmer's lock until killed (perl is essential on Debian).
hold_dimmer() { # hold_dimmer NAME; sets holder
    rm -f "$work/ready"
    perl -e 'use Fcntl ":flock"; $0 = shift; open(my $f, ">>", shift) or die; flock($f, LOCK_EX) or die;
             open(my $r, ">", shift) or die; close $r; sleep 60' "$1" "$LX751_SIM_LOCK" "$work/ready" &
    holder=$!
    for _ in $(seq 1 400); do [ -e "$work/ready" ] && return 0; sleep 0.025; done
    fail "the holder $1 did not take the dimmer"
}

# A stop signal while a command waits for the dimmer ends the wait at once, as stopped (130), not
# as a wait in vain (5).
hold_dimmer lx751
for signal in TERM INT; do
    # --verbose logs the first look that finds the dimmer taken: from then on the command waits.
    "$ctl" sync-clock --simulate --wait 60 --verbose >"$work/out" 2>"$work/err" &
    waiter=$!
    for _ in $(seq 1 400); do grep -q "dimmer in use by" "$work/err" && break; sleep 0.025; done
    start=$(date +%s%N)
    kill -"$signal" "$waiter"
    wait "$waiter"
    rc=$?
    took=$((($(date +%s%N) - start) / 1000000))
    [ "$rc" -eq 130 ] || fail "SIG$signal while waiting: exit $rc, expected 130: $(cat "$work/err")"
    [ "$took" -lt 5000 ] || fail "SIG$signal while waiting: took $took ms"
    [ "$(tail -1 "$work/err")" = "lx751ctl sync-clock: stopped while waiting for the dimmer, in use by PID $holder (lx751)" ] ||
        fail "SIG$signal while waiting: message $(cat "$work/err")"
done
kill "$holder"
wait "$holder" 2>/dev/null

# A holder's name is its own to choose: in the log (--verbose) as in the message it is escaped.
hold_dimmer "$(printf '\033]0;owned\007')"
expect 5 "held by a hostile name" -- "$ctl" sync-clock --simulate --verbose
[ "$(grep -c 'in use by PID [0-9]* (\\x1b\]0;owned\\x07)' "$work/err")" -ge 2 ] || fail "hostile name: $(cat -v "$work/err")"
[ "$(tr -d '\n' <"$work/err" | LC_ALL=C grep -c '[[:cntrl:]]')" -eq 0 ] || fail "hostile name raw: $(cat -v "$work/err")"
kill "$holder"
wait "$holder" 2>/dev/null

# The simulated dimmer's lock path holds something that is not a regular file: refused at once
# (a FIFO would block the open for ever), said once, exit 2. LOCK|MESSAGE.
mkdir "$work/lock-folder"
mkfifo "$work/lock-fifo"
ln -s "$work/nowhere" "$work/lock-link"
while IFS='|' read -r lock message; do
    LX751_SIM_LOCK="$work/$lock" timeout 20 "$ctl" sync-clock --simulate >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 2 ] || fail "lock $lock: exit $rc, expected 2"
    [ "$(cat "$work/err")" = "lx751ctl sync-clock: ${message/PATH/$work/$lock}" ] || fail "lock $lock: $(cat "$work/err")"
done <<ROWS
lock-folder|cannot open PATH to claim the dimmer: Is a directory
lock-fifo|cannot claim the dimmer at PATH: it is not a regular file
lock-link|cannot open PATH to claim the dimmer: it is a symbolic link
ROWS
[ ! -e "$work/nowhere" ] || fail "the lock link's target was created"

# upload --fit: the steps sent are those 'steps --fit' prints; without --fit the standard ones.
for fit in "" --fit; do
    rm -f "$work/upload.bin"
    expect 0 "upload $fit" -- "$ctl" upload "$work/complex.lx751" $fit --simulate --transcript "$work/upload.bin"
    # Mode steps (0x13): hour, minute, L1..L5 after the data size, as decimal CSV.
    sent=$(od -An -v -tu1 -w65 "$work/upload.bin" | awk '$4 == 19 { print $7 "," $8 "," $9 "," $10 "," $11 "," $12 "," $13 }')
    [ "$sent" = "$("$ctl" steps "$work/complex.lx751" --csv $fit 2>/dev/null | tail -n +2 | cut -d, -f3-)" ] || fail "upload $fit: steps sent"
done
grep -q '^slot 0 "nieuw": sent its best-fit steps (50), within 6.7 of the drawn pattern$' "$work/out" || fail "upload --fit: $(cat "$work/out")"
expect 0 "upload, too complex" -- "$ctl" upload "$work/complex.lx751" --simulate
grep -q 'warning: slot 0 "nieuw": this schedule is too complex' "$work/err" || fail "upload warning: $(cat "$work/err")"

if [ "$failures" -eq 0 ]; then echo "lx751ctl device commands: all passed"; else exit 1; fi
