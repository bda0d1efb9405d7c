# Sourced by the package tests: a scratch folder, check(), and the units check.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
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

finish() {
    echo "$passed passed, $failures failed"
    [ "$failures" -eq 0 ]
}

# verify_units ROOT: systemd-analyze verify on our two units under ROOT/usr/lib/systemd/system,
# which must also hold ROOT/usr/bin/lx751ctl. The units they name (sysinit.target, timers.target
# ...) come from this machine. Prints what systemd-analyze says: it reports a bad line but still
# exits 0, so any output is a fault.
verify_units() {
    local root=$1 dir
    for dir in /lib/systemd/system /usr/lib/systemd/system; do
        [ -d "$dir" ] || continue
        mkdir -p "$root$dir"
        cp -a -n "$dir"/. "$root$dir"/ 2>/dev/null
    done
    systemd-analyze verify --root="$root" lx751-sync-clock.timer lx751-sync-clock.service 2>&1 ||
        echo "(systemd-analyze verify failed with exit status $?)"
}
