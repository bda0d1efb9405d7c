#!/usr/bin/env bash
# lx751ctl lamps, dose and check --year against independent recomputations: the dose from the
# played levels of played_model.awk (from the steps the tool prints), the year check against
# check and day run date by date.
# Usage: year_commands.sh LX751CTL DATA_DIR
set -u
ctl=$1
data=$2
model="$(dirname "$0")/played_model.awk"
source "$(dirname "$0")/support.sh"
export TZ=Europe/Amsterdam

# ---------------------------------------------------------------- lamps

"$ctl" new "$dir/p.lx751"
run lamps "$dir/p.lx751"
check "lamps unset" "Lamp 1: not set|Price per kWh: not set" "$(echo "$out" | head -1)|$(echo "$out" | tail -1)"
run lamps "$dir/p.lx751" --lamp 1 --watts 24 --ppfd 95.5
run lamps "$dir/p.lx751" --lamp 3 --watts=12.25
run lamps "$dir/p.lx751" --price 0.285
check "lamps set" "Lamp 1: 24 W, PPFD 95.5 µmol/m²/s|Lamp 3: 12.25 W|Price per kWh: 0.285" \
    "$(echo "$out" | sed -n 1p)|$(echo "$out" | sed -n 3p)|$(echo "$out" | tail -1)"
check "lamps in the file" 1 "$(grep -c '"Watts": 12.25' "$dir/p.lx751")"
cp "$dir/p.lx751" "$dir/before.lx751"
while IFS='|' read -r args message; do
    # shellcheck disable=SC2086
    run lamps "$dir/p.lx751" $args
    check "lamps $args: exit" 64 "$rc"
    check "lamps $args: says why" 1 "$(echo "$err" | grep -c -- "$message")"
done <<ROWS
--lamp 6 --watts 1|--lamp takes a whole number 1..5, not '6'
--lamp 1 --watts -1|--watts takes a number 0..100000, not '-1'
--lamp 1 --watts 35W|--watts takes a number 0..100000, not '35W'
--lamp 1 --ppfd 10001|--ppfd takes a number 0..10000, not '10001'
--price abc|--price takes a number 0..100000, not 'abc'
--watts 5|--watts goes with --lamp$
--lamp 2|--lamp goes with --watts, --no-watts, --ppfd or --no-ppfd
--lamp 2 --watts 1 --no-watts|--watts and --no-watts exclude each other
--price 1 --no-price|--price and --no-price exclude each other
ROWS
check "refused changes leave the file" "" "$(cmp "$dir/p.lx751" "$dir/before.lx751")"
run lamps "$dir/p.lx751" --lamp 1 --no-ppfd
check "a setting removed" "Lamp 1: 24 W" "$(echo "$out" | head -1)"

# ---------------------------------------------------------------- dose of a day

# Lamps 1, 3 and 5 set up: 24 W and 95.5, 12.25 W, PPFD 40; 0.285 a kWh.
run lamps "$dir/p.lx751" --lamp 1 --ppfd 95.5
run lamps "$dir/p.lx751" --lamp 5 --ppfd 40
watts="24 0 12.25 0 0"
ppfd="95.5 0 0 0 40"
price=0.285
# A busy schema and one that plays far from its drawing, with and without the best fit.
sed 's/"DayPeakDuration": 10,/"DayPeakDuration": 3,/; s/"EveningStart": 1080,/"EveningStart": 1170,/' \
    "$dir/p.lx751" >"$dir/busy.lx751"
for file in p busy; do
    for fit in "" --fit; do
        run dose "$dir/$file.lx751" --csv $fit
        check "$file$fit: dose header" "slot,name,lit_minutes,lm1,lm2,lm3,lm4,lm5,kwh,dli,cost" \
            "$(echo "$out" | head -1)"
        row=$(echo "$out" | sed -n 2p)
        "$ctl" steps "$dir/$file.lx751" --slot 0 --csv $fit >"$dir/steps.csv" 2>/dev/null
        "$ctl" pattern "$dir/$file.lx751" --slot 0 --csv >"$dir/pattern.csv" 2>/dev/null
        awk -F, -v played="$dir/played.csv" -f "$model" "$dir/steps.csv" "$dir/pattern.csv" >/dev/null
        expected=$(awk -F, -v w="$watts" -v p="$ppfd" -v price="$price" '
            { lit += ($2 > 0 || $3 > 0 || $4 > 0 || $5 > 0 || $6 > 0); for (l = 1; l <= 5; l++) lm[l] += $(1 + l) / 100 }
            END {
                split(w, W, " "); split(p, P, " ")
                for (l = 1; l <= 5; l++) { wh += W[l] * lm[l] / 60; mol += P[l] * lm[l] * 60 / 1e6 }
                printf "0,nieuw,%d,%.3f,%.3f,%.3f,%.3f,%.3f,%.4f,%.3f,%.4f", lit, lm[1], lm[2], lm[3], lm[4], lm[5],
                    wh / 1000, mol, wh / 1000 * price
            }' "$dir/played.csv")
        check "$file$fit: dose from the played levels" "$expected" "$row"
    done
done
run dose "$dir/p.lx751" --date 2026-06-21
check "dose text" "Slot 0 \"nieuw\": lit 960 min (16:00), 0.227 kWh, DLI 3.13 mol/m², cost 0.06" \
    "$(echo "$out" | sed -n 2p)"
check "dose says linear dimming" 1 "$(echo "$out" | grep -c '^Linear dimming assumed')"

# A year of a program without calendar: 365 times the day.
run dose "$dir/p.lx751" --year 2026 --csv
check "dose --year header" "slot,name,days,lit_minutes,lm1,lm2,lm3,lm4,lm5,kwh,dli,cost" "$(echo "$out" | head -1)"
day=$("$ctl" dose "$dir/p.lx751" --csv | sed -n 2p)
check "dose --year is 365 days" "$(echo "$day" | awk -F, '{ printf "0,nieuw,365,%d,%.3f,%.3f", 365 * $3, 365 * $4, 365 * $6 }')" \
    "$(echo "$out" | sed -n 2p | cut -d, -f1-5,7)"
run dose "$dir/p.lx751" --year=2028 --csv
check "a leap year has 366 days" 366 "$(echo "$out" | sed -n 2p | cut -d, -f3)"
run dose "$dir/p.lx751" --year 2026 --date 2026-01-01
check "--year and --date exclude each other" 64 "$rc"
run dose "$dir/p.lx751" --year 26
check "a year has four digits" "64 1" "$rc $(echo "$err" | grep -c "YYYY")"
run dose "$dir/p.lx751" --year 2026 --fit extra
check "one FILE" 64 "$rc"

# ---------------------------------------------------------------- the year at a glance

# The defaults on Amsterdam's clock: too complex on the long days.
cp "$dir/p.lx751" "$dir/sun.lx751"
"$ctl" calendar "$dir/sun.lx751" --slot 0 --sun 52.37,4.9 >/dev/null
run check "$dir/sun.lx751" --year 2026 --csv
check "check --year exit" 3 "$rc"
check "check --year header" \
    "slot,name,days,too_complex_days,not_as_drawn_days,first_not_as_drawn,shortest_night,shortest_night_date" \
    "$(echo "$out" | head -1)"
IFS=, read -r _ _ days complex drawn first shortest shortestDate <<<"$(echo "$out" | sed -n 2p)"
check "check --year days" 365 "$days"
# The first date that does not play as drawn: check --date says so there and not before.
statuses=""
for d in $(seq 0 $(( ($(date -d "$first" +%s) - $(date -d 2026-01-01 +%s)) / 86400 ))); do
    date=$(date -d "2026-01-01 + $d days" +%F)
    "$ctl" check "$dir/sun.lx751" --date "$date" >/dev/null 2>&1
    statuses="$statuses$?"
done
check "first not as drawn ($first)" "${statuses//?/0}" "${statuses%3}0"
# The shortest night: that night's start to the next day's start, as day prints them.
night=$("$ctl" day "$dir/sun.lx751" --date "$shortestDate" --csv | sed -n 2p | cut -d, -f5)
next=$("$ctl" day "$dir/sun.lx751" --date "$(date -d "$shortestDate + 1 day" +%F)" --csv | sed -n 2p | cut -d, -f3)
minutes() { echo $((10#${1%:*} * 60 + 10#${1#*:})); }
check "shortest night $shortest on $shortestDate" "$shortest" \
    $(( ($(minutes "$next") + 1440 - $(minutes "$night")) % 1440 ))
check "too complex days counted among those not as drawn" 1 "$([ "$complex" -le "$drawn" ] && echo 1)"
run check "$dir/sun.lx751" --year 2026
check "check --year text" "Year 2026 (365 days)" "$(echo "$out" | head -1)"
check "check --year names the first date" 1 "$(echo "$out" | grep -c "days not as drawn, the first $first; shortest night")"
run check "$dir/p.lx751" --year 2026
check "a plain program plays as drawn every day" \
    "0 Slot 0 \"nieuw\": plays as drawn every day; shortest night 8:01 on 2026-01-01" \
    "$rc $(echo "$out" | sed -n 2p)"
run check "$dir/sun.lx751" --year 2026 --date 2026-01-01
check "check --year and --date exclude each other" 64 "$rc"

finish
