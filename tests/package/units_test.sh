#!/usr/bin/env bash
# Usage: units_test.sh UNIT_DIR LX751CTL
set -u
source "$(dirname "$0")/support.sh"
units=$1
ctl=$2
if ! command -v systemd-analyze >/dev/null; then
    echo "SKIP: systemd-analyze is not installed (Debian package systemd); the units are not checked"
    exit 77
fi

make_root() { # make_root DIR: the units and lx751ctl where the package puts them
    mkdir -p "$1/usr/lib/systemd/system" "$1/usr/bin"
    cp "$units/lx751-sync-clock.service" "$units/lx751-sync-clock.timer" "$units/lx751-nightly.service" \
        "$units/lx751-nightly.timer" "$1/usr/lib/systemd/system/"
    cp "$ctl" "$1/usr/bin/lx751ctl"
}

make_root "$scratch/good"
check "systemd-analyze verify" "" "$(verify_units "$scratch/good")"

# The check itself must see the faults systemd only warns about.
make_root "$scratch/typo"
sed -i 's/^DeviceAllow=/DeviceAlow=/' "$scratch/typo/usr/lib/systemd/system/lx751-sync-clock.service"
check "a misspelt directive is reported" 1 "$(verify_units "$scratch/typo" | grep -c "Unknown key 'DeviceAlow'")"
make_root "$scratch/nobin"
rm "$scratch/nobin/usr/bin/lx751ctl"
check "a missing lx751ctl is reported" 2 "$(verify_units "$scratch/nobin" | grep -c '/usr/bin/lx751ctl is not executable')"

# The user units (systemctl --user), and that their check sees a misspelt directive too.
user=$(verify_user_units "$units/user" "$ctl")
if [ "${user#SKIP}" != "$user" ]; then
    echo "SKIP: systemd-analyze --user verify needs a user manager here; the user units are not checked: $user"
else
    check "systemd-analyze --user verify" "" "$user"
    mkdir "$scratch/user-typo"
    sed 's/^NoNewPrivileges=/NoNewPrivilegs=/' "$units/user/lx751-nightly.service" >"$scratch/user-typo/lx751-nightly.service"
    cp "$units/user/lx751-nightly.timer" "$scratch/user-typo/"
    check "a misspelt directive in a user unit is reported" 1 \
        "$(verify_user_units "$scratch/user-typo" "$ctl" | grep -c "Unknown key 'NoNewPrivilegs'")"
fi

# The nightly run on the nights summer time starts and ends: it comes after the change, so it
# already carries the new offset, and it comes once. The EU rule as a POSIX TZ string (summer
# time from the last Sunday of March 02:00 to the last Sunday of October 03:00) needs no tzdata.
for timer in lx751-sync-clock.timer lx751-nightly.timer user/lx751-nightly.timer; do
calendar=$(sed -n 's/^OnCalendar=//p' "$units/$timer")
while IFS='|' read -r name night next_day; do
    runs=$(TZ=CET-1CEST,M3.5.0,M10.5.0/3 systemd-analyze calendar --iterations=2 \
        --base-time="${night%% *} 00:00:00" "$calendar" |
        sed -n 's/^ *\(Next elapse\|Iter\. #2\): [A-Za-z]* \([0-9-]*\) [0-9:]* \([A-Z]*\)$/\2 \3/p' |
        tr '\n' ' ')
    check "$timer, $name: first run that night, second the next night" "$night $next_day " "$runs"
done <<'ROWS'
summer time starts 2026|2026-03-29 CEST|2026-03-30 CEST
summer time ends 2026|2026-10-25 CET|2026-10-26 CET
summer time starts 2027|2027-03-28 CEST|2027-03-29 CEST
ROWS
done
finish
