#!/usr/bin/env bash
# Usage: doc_examples.sh LX751CTL SOURCE_DIR
# Every lx751ctl line in the EXAMPLES of the manual pages runs as printed, in order, in one
# folder, against the simulated dimmer: device commands get --simulate, and the two that take
# wall time are shortened (play in 0.01 minutes, manual held 0 seconds) so the test does not
# sleep. Lines of other programs (sudo, systemctl, the window) are not run; serve needs a
# broker, so its line only goes through the parser. Every command of 'lx751ctl --help' has an
# example.
set -u
source "$(dirname "$0")/../check.sh"
ctl=$1
src=$2
export LX751_SIM_LOCK="$scratch/sim.lock"

# The code blocks of a page's EXAMPLES, continued lines joined.
examples() {
    sed -n '/^# EXAMPLES$/,/^# /p' "$1" | awk '
        /^```/ { inside = !inside; next }
        inside { if (sub(/\\$/, "")) { line = line $0; next } print line $0; line = "" }'
}

lx751ctl() {
    local args=() command=$1 previous=""
    for a in "$@"; do
        case $previous in
        --minutes) a=0.01 ;;
        --hold) a=0 ;;
        esac
        args+=("$a")
        previous=$a
    done
    case $command in
    upload | sync-clock | manual | play | nightly | list)
        [[ " $* " == *" --simulate"* ]] || args+=(--simulate)
        ;;
    serve)
        # Its words only (with --help, which checks them and stops): a broker is not part of
        # this test.
        "$ctl" "${args[@]}" --help >/dev/null
        return
        ;;
    esac
    "$ctl" "${args[@]}"
}

work=$scratch/work
mkdir -p "$work"
shown=" "
for page in lx751ctl lx751; do
    lines=$(examples "$src/docs/man/$page.1.scd")
    check "$page(1) has examples" 1 "$([ -n "$lines" ] && echo 1)"
    while IFS= read -r line; do
        [[ $line == lx751ctl\ * ]] || continue
        shown+="$(awk '{print $2}' <<<"$line") "
        out=$(cd "$work" && eval "$line" 2>&1 >/dev/null)
        rc=$?
        # 3 is an answer of check ("does not play as drawn"), not a failure of the example.
        check "$page(1) example: $line" 0 "$([ $rc -eq 0 ] || [ $rc -eq 3 ] && echo 0 || echo "$rc: $out")"
    done <<<"$lines"
done

for command in $("$ctl" --help | sed -n '/^Commands:$/,/^$/s/^  \([a-z-]\{1,\}\) .*/\1/p'); do
    check "an example of lx751ctl $command" 1 "$([[ $shown == *" $command "* ]] && echo 1)"
done
finish
