# Checks the reports a day play wrote to the dimmer against the played program.
#
#   od -An -v -tx1 -w65 TRANSCRIPT | awk -v from=MIN -v to=MIN -f manual_steps.awk PLAYED.csv -
# PLAYED.csv: 'minute,L1,..,L5' as played_model.awk writes it. The transcript must hold a manual
# start (0x15) followed by manual steps (0x16) only, and the levels of the steps must be those of
# moments that follow each other in time on the way from `from` to `to` (across midnight when
# `to` lies before `from`): at each moment, linear between the whole minutes around it, rounded
# to whole percent, halves up. The last step carries the levels of `to` itself, unless the play
# was stopped early (-v stopped=1).
# Prints the number of steps; a failure goes to stderr with exit status 1.
function fail(text) { print "manual steps: " text > "/dev/stderr"; failed = 1; exit 1 }
function hex(h) { return index("0123456789abcdef", substr(h, 1, 1)) * 16 + index("0123456789abcdef", substr(h, 2, 1)) - 17 }
# The smallest position u' >= u on the way (in minutes from `from`) where the played levels round
# to want[1..5]; -1 when there is none.
function find(u,    s, m0, m1, lo, hi, l, a, b, f1, f2, t) {
    for (s = int(u); s <= span; s++) {
        m0 = (from + s) % 1440; m1 = (m0 + 1) % 1440
        lo = u > s ? u - s : 0; hi = s < span ? 1 : 0
        for (l = 1; l <= 5 && lo <= hi + 1e-9; l++) {
            a = played[m0, l]; b = played[m1, l]
            if (b == a) {
                if (a < want[l] - 0.5 - 1e-9 || a >= want[l] + 0.5 + 1e-9) lo = 2
                continue
            }
            f1 = (want[l] - 0.5 - a) / (b - a); f2 = (want[l] + 0.5 - a) / (b - a)
            if (f1 > f2) { t = f1; f1 = f2; f2 = t }
            if (f1 - 1e-9 > lo) lo = f1 - 1e-9
            if (f2 + 1e-9 < hi) hi = f2 + 1e-9
        }
        if (lo <= hi) return s + (lo > 0 ? lo : 0)
    }
    return -1
}
BEGIN { span = to > from ? to - from : to - from + 1440 }
FILENAME != "-" { split($0, f, ","); for (l = 1; l <= 5; l++) played[f[1], l] = f[l + 1]; next }
{
    reports++
    command = $4
    if (reports == 1) { if (command != "15") fail("the first report is not a manual start but " command); next }
    if (command != "16") fail("report " reports " is not a manual step but " command)
    for (l = 1; l <= 5; l++) want[l] = hex($(7 + l))
    u = find(u, 0)
    if (u < 0) fail("step " reports - 1 " (" want[1] " " want[2] " " want[3] " " want[4] " " want[5] ") is not played at any later moment")
    for (l = 1; l <= 5; l++) last[l] = want[l]
}
END {
    if (failed) exit 1
    if (reports < 2) fail("no manual step")
    if (!stopped) for (l = 1; l <= 5; l++)
        if (last[l] != int(played[to, l] + 0.5)) fail("the last step does not carry the levels of the end minute")
    print reports - 1
}
