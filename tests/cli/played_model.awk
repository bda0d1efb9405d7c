# What the dimmer plays from a slot's steps, recomputed from the documented model without the
# program's code: straight ramps from each step to the next, from the last step across midnight
# to the first; no steps play 0. Then how far that lies from the drawn pattern.
#
#   awk -F, -v played=OUT -f played_model.awk STEPS.csv PATTERN.csv
# STEPS.csv is 'lx751ctl steps --slot N --csv', PATTERN.csv 'lx751ctl pattern --slot N --csv'.
# Prints the row 'lx751ctl check --csv' gives after its slot and name:
#   steps,too_complex,max_deviation,at,lamp
# and, with -v played=OUT, writes the played levels 'minute,L1,..,L5' (full precision) to OUT.
FNR == 1 { file++; next }
file == 1 {
    n++
    when[n] = $3 * 60 + $4
    for (l = 1; l <= 5; l++) level[n, l] = $(4 + l)
    next
}
file == 2 { for (l = 1; l <= 5; l++) drawn[$1, l] = $(1 + l) }
END {
    for (t = 0; t < 1440; t++) for (l = 1; l <= 5; l++) play[t, l] = 0
    for (k = 1; k <= n; k++) {
        if (k > 1 && when[k] < when[k - 1]) { print "steps out of time order" > "/dev/stderr"; exit 1 }
        next_k = k < n ? k + 1 : 1
        stop = k < n ? when[next_k] : when[1] + 1440
        span = stop - when[k]
        for (t = when[k]; t < stop; t++) {
            # Also as a whole number over the span (exact in awk's doubles), so that equal
            # differences compare equal and the first of them is named.
            into = t - when[k]
            den[t % 1440] = span
            for (l = 1; l <= 5; l++) {
                play[t % 1440, l] = level[k, l] + (level[next_k, l] - level[k, l]) * into / span
                num[t % 1440, l] = level[k, l] * (span - into) + level[next_k, l] * into
            }
        }
    }
    maxNum = 0; maxDen = 1; at = 0; lamp = 1
    for (t = 0; t < 1440; t++)
        for (l = 1; l <= 5; l++) {
            d = n > 0 ? num[t, l] - drawn[t, l] * den[t] : -drawn[t, l]
            e = n > 0 ? den[t] : 1
            if (d < 0) d = -d
            if (d * maxDen > maxNum * e) { maxNum = d; maxDen = e; at = t; lamp = l }
        }
    max = maxNum / maxDen
    complex = (n == 50 && when[n] != 1439) ? 1 : 0
    printf "%d,%d,%.1f,%02d:%02d,%d\n", n, complex, max, int(at / 60), at % 60, lamp
    if (played != "")
        for (t = 0; t < 1440; t++)
            printf "%d,%.17g,%.17g,%.17g,%.17g,%.17g\n", t, play[t, 1], play[t, 2], play[t, 3], play[t, 4],
                play[t, 5] > played
}
