# Sourced by the package tests: check(), finish() and the scratch folder from ../check.sh, and
# the units check.
source "$(dirname "${BASH_SOURCE[0]}")/../check.sh"

# verify_units ROOT: systemd-analyze verify on our system units under ROOT/usr/lib/systemd/system,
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
    systemd-analyze verify --root="$root" lx751-sync-clock.timer lx751-sync-clock.service \
        lx751-nightly.timer lx751-nightly.service lx751-serve.service 2>&1 ||
        echo "(systemd-analyze verify failed with exit status $?)"
}

# verify_user_units DIR LX751CTL: systemd-analyze --user verify on the user units in DIR, with
# their /usr/bin/lx751ctl replaced by LX751CTL (a user verify takes no --root). It needs no user
# manager, only a runtime folder of its own. Prints what systemd-analyze says; any output is a
# fault, and "SKIP" first when it cannot check at all.
verify_user_units() {
    local dir=$1 ctl copy out
    ctl=$(realpath "$2")
    copy=$(mktemp -d)
    mkdir -m 700 "$copy/run"
    cp "$dir"/lx751-nightly.service "$dir"/lx751-nightly.timer "$dir"/lx751-serve.service "$copy/"
    sed -i "s|/usr/bin/lx751ctl|$ctl|" "$copy/lx751-nightly.service" "$copy/lx751-serve.service"
    out=$(XDG_RUNTIME_DIR=$copy/run systemd-analyze --user verify "$copy/lx751-nightly.timer" \
        "$copy/lx751-nightly.service" "$copy/lx751-serve.service" 2>&1) || out="$out
(systemd-analyze --user verify failed with exit status $?)"
    if echo "$out" | grep -q "Failed to initialize manager"; then out="SKIP $out"; fi
    rm -rf "$copy"
    [ -z "$out" ] || echo "$out"
}
