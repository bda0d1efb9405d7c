# Sourced by the package tests: check(), finish() and the scratch folder from ../check.sh, and
# the units check.
source "$(dirname "${BASH_SOURCE[0]}")/../check.sh"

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
