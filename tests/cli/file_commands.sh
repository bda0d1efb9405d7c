#!/usr/bin/env bash
# Usage: file_commands.sh LX751CTL DATA_DIR
set -u
ctl=$1
data=$2
source "$(dirname "$0")/support.sh"

# new: BOM, the first line, no line break at the end, and the slot names.
run new "$dir/new.lx751"
check "new exit" 0 "$rc"
check "new starts with BOM and brace" "efbbbf7b0d0a" "$(head -c 6 "$dir/new.lx751" | od -An -tx1 | tr -d ' \n')"
check "new ends with the brace" "0d0a7d" "$(tail -c 3 "$dir/new.lx751" | od -An -tx1 | tr -d ' \n')"
check "new names" "1 9" "$(grep -c '"Name": "nieuw"' "$dir/new.lx751") $(grep -c '"Name": ""' "$dir/new.lx751")"

# steps: CSV of the default schema.
run steps "$dir/new.lx751" --csv
check "steps exit" 0 "$rc"
check "steps header" "slot,step,hour,minute,L1,L2,L3,L4,L5" "$(echo "$out" | head -1)"
check "steps rows" 45 "$(echo "$out" | tail -n +2 | wc -l)"
check "steps first and last" "0,1,0,0,0,0,0,0,0|0,45,23,59,10,11,12,13,14" \
    "$(echo "$out" | sed -n 2p)|$(echo "$out" | tail -1)"
run steps "$dir/new.lx751"
check "steps table names the slot" 'Slot 0 "nieuw": 45 steps' "$(echo "$out" | head -1)"

# pattern: 1440 minutes.
run pattern "$dir/new.lx751" --slot 0 --csv
check "pattern rows" "1441 minute,L1,L2,L3,L4,L5 480,14,14,15,16,16 1439,10,11,12,13,14" \
    "$(echo "$out" | wc -l) $(echo "$out" | head -1) $(echo "$out" | grep '^480,') $(echo "$out" | tail -1)"

# rewrite reproduces the program's own bytes; a too complex slot gives 3 and still prints.
run rewrite "$dir/new.lx751" "$dir/copy.lx751"
check "rewrite exit" 0 "$rc"
check "rewrite bytes" "" "$(cmp "$dir/new.lx751" "$dir/copy.lx751")"
sed 's/"EveningStart": 1080,/"EveningStart": 1144,/' "$dir/new.lx751" >"$dir/complex.lx751"
run steps "$dir/complex.lx751" --slot 0 --csv
check "too complex exit" 3 "$rc"
check "too complex rows" 50 "$(echo "$out" | tail -n +2 | wc -l)"
check "too complex message" 1 "$(echo "$err" | grep -c 'slot 0.*this schedule is too complex to fit in the LX751.')"

# Errors: bad file (2, with the place), bad build (2, with the slot), usage (64), no partial OUT.
printf '{"LightSchemas":[{"Name":"a",\n"DayStart":1.5}]}' >"$dir/bad.lx751"
run steps "$dir/bad.lx751"
check "bad file exit" 2 "$rc"
check "bad file message" 1 "$(echo "$err" | grep -c 'bad.lx751.*line 2.*"DayStart"')"
run rewrite "$dir/bad.lx751" "$dir/out.lx751"
check "failed rewrite leaves no OUT" "2 no" "$rc $([ -e "$dir/out.lx751" ] && echo yes || echo no)"
cp "$dir/new.lx751" "$dir/keep.lx751"
run rewrite "$dir/bad.lx751" "$dir/keep.lx751"
check "failed rewrite keeps an existing OUT" "" "$(cmp "$dir/new.lx751" "$dir/keep.lx751")"
sed 's/"NightL3": 0,/"NightL3": 300,/' "$dir/new.lx751" | sed 's/"EveningL3": 24,/"EveningL3": 300,/' >"$dir/level.lx751"
run steps "$dir/level.lx751" --slot 0
check "build error exit" 2 "$rc"
check "build error names the slot" 1 "$(echo "$err" | grep -c 'level.lx751, slot 0: .*lamp 3.*300')"
run steps "$dir/missing.lx751"
check "missing file exit" 2 "$rc"
# Hostile inputs: each is refused with exit 2 and a message naming the path and the cause, and an
# existing OUT stays as it was.
mkdir "$dir/folder.lx751"
mkfifo "$dir/fifo.lx751"
truncate -s 17M "$dir/big.lx751"
printf '{"LightSchemas":[]}' >"$dir/small.lx751"
cp "$dir/new.lx751" "$dir/out.lx751"
hostile() { # hostile NAME INPUT MESSAGE
    run rewrite "$2" "$dir/out.lx751"
    check "$1: rewrite exit" 2 "$rc"
    check "$1: message" 1 "$(echo "$err" | grep -cF "$3")"
    check "$1: OUT untouched" "" "$(cmp "$dir/new.lx751" "$dir/out.lx751" 2>&1)"
    for command in steps "pattern --slot 0"; do
        run $command "$2"
        check "$1: $command exit" 2 "$rc"
    done
}
hostile "folder" "$dir/folder.lx751" "Cannot read $dir/folder.lx751: Is a directory"
hostile "pipe" "$dir/fifo.lx751" "Cannot read $dir/fifo.lx751: not a regular file but a pipe"
hostile "endless device" /dev/zero "Cannot read /dev/zero: not a regular file but a character device"
hostile "over 16 MiB" "$dir/big.lx751" "larger than 16 MiB"
hostile "NUL and garbage" "$data/nul-then-garbage.lx751" "a NUL byte at line 2, column 1"
hostile "cut off" "$data/truncated.lx751" "truncated.lx751: Invalid JSON"
hostile "UTF-16" "$data/utf16.lx751" "utf16.lx751: not valid UTF-8"

# Write failures: standard output closed, full or limited, and a save into a place it may not go.
# A closed standard output or error gets /dev/null read-only at start, so no file opened later
# lands there and what was meant for it fails to arrive: the run says so (on standard error) or
# at least does not end as done. A run that had nothing to say there is not hurt.
while IFS='|' read -r what closed want message args; do
    if [ "$closed" = 1 ]; then "$ctl" $args >&- 2>"$dir/err"; else "$ctl" $args >"$dir/out" 2>&-; fi
    rc=$?
    check "closed $what: exit" "$want" "$rc"
    [ "$closed" = 1 ] && check "closed $what: message" "$message" "$(cat "$dir/err")"
done <<ROWS
stdout|1|2|lx751ctl pattern: cannot write to standard output: Bad file descriptor|pattern $dir/new.lx751 --slot 0 --csv
stdout, nothing printed|1|0||new $dir/closed.lx751
stderr, a warning lost|2|2||steps $dir/complex.lx751 --slot 0
stderr, nothing to say|2|0||steps $dir/new.lx751
ROWS
rm "$dir/closed.lx751"
"$ctl" pattern "$dir/new.lx751" --slot 0 --csv >/dev/full 2>"$dir/err"
check "full stdout" "2 1" "$? $(grep -c 'lx751ctl pattern: cannot write to standard output: No space left on device' "$dir/err")"
(ulimit -f 4 && exec "$ctl" pattern "$dir/new.lx751" --slot 0 >"$dir/limited.txt" 2>"$dir/err")
check "limited stdout" "2 1" "$? $(grep -c 'cannot write to standard output: File too large' "$dir/err")"
# A reader that is gone before anything is written: with SIGPIPE ignored the tool ends quietly with
# 141, as the signal itself would end it (perl is essential on Debian, so it is always there).
closed_pipe() { perl -e 'pipe(R, W) or die; close R; open(STDOUT, ">&W") or die; $SIG{PIPE} = $ARGV[0]; shift; exec @ARGV' "$@"; }
closed_pipe IGNORE "$ctl" pattern "$dir/new.lx751" --slot 0 2>"$dir/err"
check "closed pipe, SIGPIPE ignored" "141 0" "$? $(wc -c <"$dir/err")"
closed_pipe DEFAULT "$ctl" pattern "$dir/new.lx751" --slot 0 2>"$dir/err"
check "closed pipe, SIGPIPE default" "141 0" "$? $(wc -c <"$dir/err")"
run new "$dir/folder.lx751"
check "save over a folder" "2 1" "$rc $(echo "$err" | grep -c "Cannot save $dir/folder.lx751: Is a directory")"
run rewrite "$dir/new.lx751" "$dir/no-such-folder/out.lx751"
check "save into a missing folder" 2 "$rc"
(ulimit -f 4 && exec "$ctl" rewrite "$dir/new.lx751" "$dir/out.lx751" 2>"$dir/err")
check "save on a full disk" "2 1" "$? $(grep -c "Cannot save $dir/out.lx751: write failed: File too large" "$dir/err")"
check "full disk: OUT untouched" "" "$(cmp "$dir/new.lx751" "$dir/out.lx751" 2>&1)"
check "nothing left behind" "big.lx751 complex.lx751 copy.lx751 fifo.lx751 folder.lx751 keep.lx751 level.lx751 limited.txt new.lx751 out.lx751 small.lx751" \
    "$(ls -A "$dir" | grep -v -e '^out$' -e '^err$' -e '^bad.lx751$' | tr '\n' ' ' | sed 's/ $//')"

# Names from a file never reach the terminal raw.
run steps "$data/hostile-names.lx751"
check "hostile names exit" 0 "$rc"
check "hostile names escaped" 'Slot 0 "\x1b]0;owned\x07": 45 steps|Slot 1 "\x1b[2J\x1b[H": 45 steps' \
    "$(echo "$out" | grep '^Slot' | head -2 | tr '\n' '|' | sed 's/|$//')"
check "no control bytes" 0 "$(cat "$dir/out" "$dir/err" | tr -d '\n' | LC_ALL=C grep -c '[[:cntrl:]]')"

# A gap between named slots (slot 0 "nul<NUL>cut", 1 "first", 2 free, 3 "third") is closed as the
# window closes it: every command sees slots 0..2, says so on stderr, and refuses a free slot.
gap="$data/gap-and-nul-name.lx751"
moved="free slot 2 between named slots removed; slot 3 \"third\" is now slot 2"
while IFS='|' read -r want what args; do
    run $args
    check "gap: $what exit" "$want" "$rc"
    check "gap: $what says so" 1 "$(echo "$err" | grep -cF "$moved")"
done <<ROWS
0|check|check $gap
0|steps of slot 2|steps $gap --slot 2
0|pattern of slot 2|pattern $gap --slot 2 --csv
0|upload|upload $gap --simulate
2|steps of a free slot|steps $gap --slot 3
2|pattern of a free slot|pattern $gap --slot 5
2|play of a free slot|play $gap --slot 3 --simulate
0|calendar of slot 2|calendar $gap --slot 2
2|calendar of a free slot|calendar $gap --slot 3 --moon 1:5
0|day|day $gap
ROWS
run check "$gap"
check "gap: check lists three slots" "0 1 2" "$(echo "$out" | sed -n 's/^Slot \([0-9]\) .*/\1/p' | tr '\n' ' ' | sed 's/ $//')"
run upload "$gap" --simulate
check "gap: upload sends three" 1 "$(echo "$out" | grep -c '^uploaded 3 schedules')"
run steps "$gap" --slot 2 --csv
check "gap: steps of slot 2 are third's" 45 "$(echo "$out" | grep -c '^2,')"
run steps "$gap" --slot 3
check "gap: free slot message" 1 "$(echo "$err" | grep -cF "gap-and-nul-name.lx751: slot 3 is free; the program names slots 0..2")"
run calendar "$gap" --slot 3 --moon 1:5
check "gap: calendar's free slot message" 1 "$(echo "$err" | grep -cF "gap-and-nul-name.lx751: slot 3 is free; the program names slots 0..2")"
run day "$gap"
check "gap: day numbers third as slot 2" 1 "$(echo "$out" | grep -c '^Slot 2 "third": day ')"
# A setting for slot 2 lands on "third", the slot steps --slot 2 shows; the file is saved closed up.
cp "$gap" "$dir/gap.lx751"
run calendar "$dir/gap.lx751" --slot 2 --moon 1:5
check "gap: calendar sets slot 2" "0 1" "$rc $(echo "$out" | grep -c '^Slot 2 "third": moon lamp 1 up to 5$')"
run calendar "$dir/gap.lx751"
check "gap: the setting stays with third" 'Slot 2 "third": moon lamp 1 up to 5' "$(echo "$out" | sed -n 3p)"
check "gap: saved without the gap" "" "$err"
rm "$dir/gap.lx751"

# Programs changing one file at the same time: each holds the file's lock from its read to its
# save, so no edit is lost. Three editors a round, each on a slot of its own, started together
# (two can only meet at the lock; the third may meet a lock left on the file a save replaced).
printf '\xef\xbb\xbf{"LightSchemas":[{"Name":"a"},{"Name":"b"},{"Name":"c"}]}' >"$dir/three.lx751"
lost=0
for round in $(seq 1 15); do
    for slot in 0 1 2; do
        "$ctl" calendar "$dir/three.lx751" --slot $slot --moon $((slot + 1)):$round --wait 60 >/dev/null 2>>"$dir/editors.err" &
    done
    wait
    [ "$("$ctl" calendar "$dir/three.lx751" | grep -c " up to $round\$")" -eq 3 ] || lost=$((lost + 1))
done
check "three editors at once: rounds with an edit lost, messages" "0 " "$lost $(cat "$dir/editors.err")"
# Another program holds the file's lock (under a name of its choosing): an edit without --wait is
# refused at once, one with a short wait after it, both naming the holder (escaped) and leaving the
# file as it was; one that waits long enough is made once the holder lets go.
rm -f "$dir/ready"
perl -e 'use Fcntl ":flock"; $0 = shift; open(my $f, "<", shift) or die; flock($f, LOCK_EX) or die;
         open(my $r, ">", shift) or die; close $r; sleep 60' "$(printf '\033]0;owned\007')" "$dir/three.lx751" "$dir/ready" &
holder=$!
for _ in $(seq 1 400); do [ -e "$dir/ready" ] && break; sleep 0.025; done
cp "$dir/three.lx751" "$dir/three.before"
held="$dir/three.lx751 is being changed by PID $holder (\\x1b]0;owned\\x07)"
while IFS='|' read -r what command change wait says; do
    run $command "$dir/three.lx751" $change $wait
    check "file in use, $what" "5 lx751ctl $command: $held; $says" "$rc $err"
done <<ROWS
no wait|calendar|--slot 0 --no-moon|--wait 0|--wait SECONDS waits for it
short wait|calendar|--slot 0 --no-moon|--wait 0.1|waited in vain
lamps, no wait|lamps|--price 0.3||--wait SECONDS waits for it
ROWS
check "file in use: unchanged" "" "$(cmp "$dir/three.before" "$dir/three.lx751")"
"$ctl" calendar "$dir/three.lx751" --slot 0 --no-moon --wait 60 >"$dir/out" 2>"$dir/err" &
editor=$!
sleep 0.2
kill "$holder"
wait "$editor"
check "file in use: made after the holder let go" "0 Slot 0 \"a\": no settings" "$? $(cat "$dir/out" "$dir/err")"
wait
rm "$dir/three.lx751" "$dir/three.before" "$dir/editors.err" "$dir/ready"

# A name holding a NUL is printed whole: escaped for the terminal, as its bytes (quoted) in CSV.
run check "$gap"
check "NUL name: table" 'Slot 0 "nul\x00cut"' "$(echo "$out" | head -1 | cut -d: -f1)"
"$ctl" check "$gap" --csv >"$dir/nul.csv" 2>/dev/null
check "NUL name: CSV" '0,"nul\0cut",45' "$(sed -n 2p "$dir/nul.csv" | od -An -c | tr -d ' \n' | sed 's/,45.*/,45/')"
check "NUL name: CSV rows" 4 "$(wc -l <"$dir/nul.csv")"

# new: an existing file is kept unless --force; a link is followed (a dangling one gets its target,
# as a redirect would); descriptors, pipes and devices are written to, never replaced.
mkdir "$dir/f"
cd "$dir/f" || exit 1
echo old >exists.lx751
run new exists.lx751
check "new over a file" "2 1 old" "$rc $(echo "$err" | grep -c 'exists.lx751: exists; use --force') $(cat exists.lx751)"
run new exists.lx751 --force
check "new --force" "0 $(wc -c <"$dir/new.lx751")" "$rc $(wc -c <exists.lx751)"
ln -s missing.lx751 dangling.lx751
ln -s nowhere/x.lx751 into-missing-folder.lx751
echo old >target.lx751
ln -s target.lx751 link.lx751
while IFS='|' read -r name want link target; do
    run new "$link" --force
    check "$name: exit" "$want" "$rc"
    check "$name: link kept" yes "$([ -L "$link" ] && echo yes)"
    [ -n "$target" ] && check "$name: target written" "" "$(cmp "$dir/new.lx751" "$target" 2>&1)"
done <<ROWS
dangling link|0|dangling.lx751|missing.lx751
link into a missing folder|2|into-missing-folder.lx751|
link to a file|0|link.lx751|target.lx751
ROWS
run new into-missing-folder.lx751
check "missing folder named" 1 "$(echo "$err" | grep -c 'cannot open its folder nowhere: No such file or directory')"
echo earlier >log.txt
"$ctl" new /dev/stdout >>log.txt
check "new /dev/stdout appended to a log" "0 earlier" "$? $(head -1 log.txt)"
check "log holds the program after it" "" "$(tail -c +9 log.txt | cmp - "$dir/new.lx751" 2>&1)"
exec 7>>log.txt
"$ctl" new /proc/self/fd/7
check "new /proc/self/fd/7 appended" "0 $((8 + 2 * $(wc -c <"$dir/new.lx751")))" "$? $(wc -c <log.txt)"
exec 7>&-
mkfifo fifo
cat fifo >from-fifo &
"$ctl" new fifo
check "new into a FIFO" "0 yes" "$? $([ -p fifo ] && echo yes)"
wait
check "FIFO carried the program" "" "$(cmp "$dir/new.lx751" from-fifo 2>&1)"
cd - >/dev/null || exit 1

# With descriptors 0..2 closed the transcript still gets only reports: the error text goes nowhere.
"$ctl" upload "$dir/new.lx751" --simulate=refuse@2 --transcript "$dir/t.bin" 0<&- 1>&- 2>&-
check "closed descriptors: exit, whole reports" "1 0" "$? $(($(stat -c %s "$dir/t.bin") % 65))"
check "closed descriptors: no text in the transcript" 0 "$(grep -c 'lx751ctl' "$dir/t.bin")"

for args in "steps" "steps a b" "pattern $dir/new.lx751" "steps $dir/new.lx751 --slot 10" "steps $dir/new.lx751 --bogus" "bogus"; do
    run $args
    check "usage: $args" 64 "$rc"
done
for command in new rewrite steps pattern; do
    run "$command" --help
    check "$command --help" "0 1" "$rc $(echo "$out" | grep -c "^Usage: lx751ctl $command")"
    # "help COMMAND" gives the command's own help, not the overview.
    run help "$command"
    check "help $command" "0 1" "$rc $(echo "$out" | grep -c "^Usage: lx751ctl $command")"
done

finish
