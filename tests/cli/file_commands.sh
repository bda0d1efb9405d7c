#!/usr/bin/env bash
# Usage: file_commands.sh LX751CTL
set -u
ctl=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
passed=0

check() { # check NAME EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then
        passed=$((passed + 1))
    else
        echo "FAIL: $1: expected [$2], got [$3]"
        failures=$((failures + 1))
    fi
}
run() { # run ARGS... ; sets rc, out, err
    "$ctl" "$@" >"$dir/out" 2>"$dir/err"
    rc=$?
    out=$(cat "$dir/out")
    err=$(cat "$dir/err")
}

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
check "too complex message" 1 "$(echo "$err" | grep -c 'slot 0.*Dit schema is te complex en past niet in de LX751.')"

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
for args in "steps" "steps a b" "pattern $dir/new.lx751" "steps $dir/new.lx751 --slot 10" "steps $dir/new.lx751 --bogus" "bogus"; do
    run $args
    check "usage: $args" 64 "$rc"
done
for command in new rewrite steps pattern; do
    run "$command" --help
    check "$command --help" "0 1" "$rc $(echo "$out" | grep -c "^Usage: lx751ctl $command")"
done

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
