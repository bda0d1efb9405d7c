#!/usr/bin/env bash
# lx751ctl check, steps --fit and pattern --played against an independent recomputation of what
# the dimmer plays (played_model.awk, from the steps and the pattern the tool prints).
# Usage: played_commands.sh LX751CTL DATA_DIR
set -u
ctl=$1
data=$2
model="$(dirname "$0")/played_model.awk"
source "$(dirname "$0")/support.sh"

# One schema object of a program file: name, then the 26 numbers in the file's order (day start,
# interval and peak length, interval L1..L5, peak L1..L5, evening start and L1..L5, night start
# and L1..L5, change rate).
schema() {
    printf '{"Name":"%s","DayStart":%s,"DayIntervalDuration":%s,"DayPeakDuration":%s,' "$1" "$2" "$3" "$4"
    printf '"DayIntervalL1":%s,"DayIntervalL2":%s,"DayIntervalL3":%s,"DayIntervalL4":%s,"DayIntervalL5":%s,' "${@:5:5}"
    printf '"DayPeakL1":%s,"DayPeakL2":%s,"DayPeakL3":%s,"DayPeakL4":%s,"DayPeakL5":%s,' "${@:10:5}"
    printf '"EveningStart":%s,"EveningL1":%s,"EveningL2":%s,"EveningL3":%s,"EveningL4":%s,"EveningL5":%s,' "${@:15:6}"
    printf '"NightStart":%s,"NightL1":%s,"NightL2":%s,"NightL3":%s,"NightL4":%s,"NightL5":%s,"ChangeRate":%s}' "${@:21:7}"
}

# Programs: the default one (plays as drawn); one whose slots play far from the pattern (a slow
# rate, short peaks that the steps lose, a name that CSV must quote) and a too complex one.
"$ctl" new "$dir/new.lx751"
{
    printf '{"LightSchemas":['
    schema slow 420 37 9 10 30 50 70 90 100 80 60 40 20 1110 5 15 25 35 45 1380 1 2 3 4 5 3
    printf ','
    schema 'b,\"c' 300 120 20 0 0 0 0 0 100 100 100 100 100 1200 50 40 30 20 10 1300 0 0 0 0 0 7
    printf ','
    schema peaks 480 5 5 30 0 40 0 0 60 92 94 96 98 1110 20 22 24 26 28 1439 0 0 0 0 0 20
    printf ','
    schema busy 480 50 10 40 42 44 46 48 90 92 94 96 98 1144 20 22 24 26 28 1439 0 0 0 0 0 20
    printf ']}'
} >"$dir/mixed.lx751"
# Edges: a slot whose best fit plays two equal largest differences that floating point tells
# apart, and a too complex one whose cut-off ramp lights the night (dark from 23:00 to 08:00).
{
    printf '{"LightSchemas":['
    schema tie 836 10 5 31 75 51 31 55 59 52 72 86 76 1013 27 48 60 91 19 766 35 37 9 36 5 43
    printf ','
    schema nacht 480 50 10 40 42 44 46 48 90 92 94 96 98 1170 60 0 0 100 0 1380 0 0 0 0 0 20
    printf ']}'
} >"$dir/edges.lx751"

# Every named slot, with the standard steps and with --fit: check's row, the played levels and the
# fit's deviation against the recomputation.
for program in new mixed edges; do
    file="$dir/$program.lx751"
    for fit in standard fit; do
        flag=$([ $fit = fit ] && echo --fit)
        run check "$file" --csv $flag
        check "$program/$fit: check header" "slot,name,steps,too_complex,max_deviation,at,lamp" "$(echo "$out" | head -1)"
        echo "$out" | tail -n +2 >"$dir/check.$fit"
        while IFS= read -r row; do
            slot=${row%%,*}
            "$ctl" steps "$file" --slot "$slot" --csv $flag >"$dir/steps.csv" 2>/dev/null
            "$ctl" pattern "$file" --slot "$slot" --csv >"$dir/pattern.csv" 2>/dev/null
            expected=$(awk -F, -v played="$dir/played.csv" -f "$model" "$dir/steps.csv" "$dir/pattern.csv")
            # The name between slot and the numbers may itself hold commas (quoted).
            check "$program/$fit/slot $slot: check row" "$expected" "$(echo "$row" | awk -F, '{ print $(NF-4) "," $(NF-3) "," $(NF-2) "," $(NF-1) "," $NF }')"
            "$ctl" pattern "$file" --slot "$slot" --csv --played $flag >"$dir/played-tool.csv" 2>/dev/null
            check "$program/$fit/slot $slot: played header" "minute,L1,L2,L3,L4,L5" "$(head -1 "$dir/played-tool.csv")"
            # One decimal, at most half a tenth from the recomputed level, 1440 minutes in order.
            check "$program/$fit/slot $slot: played levels" "1440 0" "$(tail -n +2 "$dir/played-tool.csv" | paste -d, - "$dir/played.csv" | awk -F, '
                { rows++; if ($1 != rows - 1 || $1 != $7) bad++
                  for (l = 2; l <= 6; l++) { d = $l - $(l + 6); if (d < 0) d = -d
                      if (d > 0.0500001 || $l !~ /^[0-9]+\.[0-9]$/) bad++ } }
                END { print rows, bad + 0 }')"
        done <"$dir/check.$fit"
    done
    # A slot that plays as drawn keeps its steps; for any other the fit plays as drawn or at least
    # closer (fields from the end: steps, too_complex, max_deviation, at, lamp).
    check "$program: fit never worse" "" "$(paste -d'|' "$dir/check.standard" "$dir/check.fit" | awk -F'|' '{
        n = split($1, s, ","); split($2, f, ",")
        drawn = s[n - 3] == 0 && s[n - 2] + 0 <= 10
        if (drawn ? $1 != $2 : !(f[n - 3] == 0 && f[n - 2] + 0 <= 10) && f[n - 2] + 0 > s[n - 2] + 0)
            print "slot " s[1] ": " $2 " after " $1 }')"
done

# The mixed program as numbers: slot 0 loses its slow ramps' corners, 1 plays as drawn, 2 loses its
# peaks, 3 is too complex; with --fit every slot but the peaks plays as drawn.
run check "$dir/mixed.lx751" --csv
check "mixed: exit, not as drawn" 3 "$rc"
check "mixed: rows" '0,slow,45,0,27.0,07:45,1|1,"b,""c",34,0,4.7,07:13,1|2,peaks,7,0,97.8,08:09,5|3,busy,50,1,1.3,08:01,1' \
    "$(echo "$out" | tail -n +2 | tr '\n' '|' | sed 's/|$//')"
run check "$dir/mixed.lx751"
check "mixed: text" 'Slot 0 "slow": 45 steps, deviation 27.0 at 07:45 lamp 1: does not play as drawn|Slot 3 "busy": 50 steps, too complex, deviation 1.3 at 08:01 lamp 1: does not play as drawn' \
    "$(echo "$out" | sed -n '1p;4p' | tr '\n' '|' | sed 's/|$//')"
run check "$dir/mixed.lx751" --fit
check "mixed --fit: best fit named" 'Slot 3 "busy": 50 steps (best fit), deviation 6.7 at 19:03 lamp 1: plays as drawn' "$(echo "$out" | sed -n 4p)"
check "mixed --fit: exit (the peaks)" 3 "$rc"
run check "$dir/new.lx751"
check "new: plays as drawn" '0 Slot 0 "nieuw": 45 steps, deviation 1.5 at 18:02 lamp 1: plays as drawn' "$rc $out"

# The first of two equal differences, as fractions; the night light, in the text only.
run check "$dir/edges.lx751" --csv --fit
check "edges --fit: first of equal differences" "0,tie,50,0,18.3,16:05,4" "$(echo "$out" | sed -n 2p)"
run check "$dir/edges.lx751"
check "edges: night light" 'Slot 1 "nacht": 50 steps, too complex, deviation 91.8 at 23:04 lamp 4, night light 91.8 at 23:04 lamp 4: does not play as drawn' \
    "$(echo "$out" | sed -n 2p)"
run check "$dir/edges.lx751" --fit
check "edges --fit: the fit keeps the night dark" "3 0" "$rc $(echo "$out" | grep -c 'night light')"

# steps --fit: the same layout; a too complex slot gets 3 without --fit and 0 with it.
run steps "$dir/mixed.lx751" --slot 3 --csv
check "steps: too complex" "3 51" "$rc $(echo "$out" | wc -l)"
run steps "$dir/mixed.lx751" --slot 3 --csv --fit
check "steps --fit" "0 slot,step,hour,minute,L1,L2,L3,L4,L5 51 3,50,23,59,10,11,12,13,14" \
    "$rc $(echo "$out" | head -1) $(echo "$out" | wc -l) $(echo "$out" | tail -1)"
run steps "$dir/mixed.lx751" --slot 3 --fit
check "steps --fit text" 'Slot 3 "busy": 50 steps (best fit)' "$(echo "$out" | head -1)"
run pattern "$dir/mixed.lx751" --slot 3 --played
check "pattern --played of a too complex slot" "3 1" "$rc $(echo "$err" | grep -c 'slot 3 "busy": this schedule is too complex')"
check "pattern --played text" "minute  time       L1     L2     L3     L4     L5|   480  08:00   13.3   14.0   14.7   15.3   16.0" \
    "$(echo "$out" | sed -n '1p;482p' | tr '\n' '|' | sed 's/|$//')"

# Names: escaped in the text, as they are (quoted where needed) in CSV.
run check "$data/hostile-names.lx751"
check "hostile names: no control bytes" 0 "$(cat "$dir/out" "$dir/err" | tr -d '\n' | LC_ALL=C grep -c '[[:cntrl:]]')"
check "hostile names escaped" 'Slot 0 "\x1b]0;owned\x07": 45 steps' "$(echo "$out" | head -1 | cut -d, -f1)"
run check "$data/hostile-names.lx751" --csv
check "hostile names raw in CSV" "$(printf '0,\e]0;owned\a,45')" "$(echo "$out" | sed -n 2p | cut -d, -f1-3)"

# Errors and usage.
sed 's/"NightL3": 0,/"NightL3": 300,/' "$dir/new.lx751" | sed 's/"EveningL3": 24,/"EveningL3": 300,/' >"$dir/level.lx751"
while IFS='|' read -r want what args; do
    run $args
    check "exit: $what" "$want" "$rc"
done <<EOF
2|check, missing file|check $dir/missing.lx751
2|check, broken file|check $data/truncated.lx751
2|check, build error|check $dir/level.lx751
2|pattern --played, build error|pattern $dir/level.lx751 --slot 0 --played
64|check without a file|check
64|check, two files|check $dir/new.lx751 $dir/new.lx751
64|check --slot|check $dir/new.lx751 --slot 0
64|pattern --fit without --played|pattern $dir/new.lx751 --slot 0 --fit
64|steps --played|steps $dir/new.lx751 --played
EOF
run check "$dir/level.lx751"
check "build error names the slot" 1 "$(echo "$err" | grep -c 'level.lx751, slot 0: .*300')"
run check --help
check "check --help" "0 1" "$rc $(echo "$out" | grep -c '^Usage: lx751ctl check FILE \[--date YYYY-MM-DD | --year \[YYYY\]\] \[--csv\] \[--fit\]')"

finish
