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
        "$units/lx751-nightly.timer" "$units/lx751-serve.service" "$1/usr/lib/systemd/system/"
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
check "a missing lx751ctl is reported" 3 "$(verify_units "$scratch/nobin" | grep -c '/usr/bin/lx751ctl is not executable')"

# The user units (systemctl --user), and that their check sees a misspelt directive too.
user=$(verify_user_units "$units/user" "$ctl")
if [ "${user#SKIP}" != "$user" ]; then
    echo "SKIP: systemd-analyze --user verify needs a user manager here; the user units are not checked: $user"
else
    check "systemd-analyze --user verify" "" "$user"
    mkdir "$scratch/user-typo"
    sed 's/^NoNewPrivileges=/NoNewPrivilegs=/' "$units/user/lx751-nightly.service" >"$scratch/user-typo/lx751-nightly.service"
    cp "$units/user/lx751-nightly.timer" "$units/user/lx751-serve.service" "$scratch/user-typo/"
    check "a misspelt directive in a user unit is reported" 1 \
        "$(verify_user_units "$scratch/user-typo" "$ctl" | grep -c "Unknown key 'NoNewPrivilegs'")"
fi

# The bridge runs in the nightly job's sandbox with the network added: every other line of the
# sandbox is the same, for the system and for a user.
sandbox() { # sandbox UNIT: its sandbox lines, without those that open or close the network
    sed -n '/^\[Service\]/,/^\[/p' "$1" | grep -E '^(Capability|Ambient|NoNew|Device|Protect|Private|Restrict|Lock|Memory|SystemCall|UMask)' |
        grep -v -e '^PrivateNetwork=' -e '^RestrictAddressFamilies=' | sort
}
for dir in "$units" "$units/user"; do
    check "$dir: the bridge's sandbox is the nightly job's" "$(sandbox "$dir/lx751-nightly.service")" \
        "$(sandbox "$dir/lx751-serve.service")"
    check "$dir: the bridge may reach a broker" "AF_UNIX AF_INET AF_INET6 AF_NETLINK" \
        "$(sed -n 's/^RestrictAddressFamilies=//p' "$dir/lx751-serve.service")"
done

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
