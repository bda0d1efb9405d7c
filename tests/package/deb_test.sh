#!/usr/bin/env bash
# Usage: deb_test.sh SOURCE_DIR
# Builds the packages with packaging/build-deb --lintian (fails on lintian errors and
# warnings), then checks their names, fields, dependencies (the command-line package lx751-cli
# pulls in no GUI library), contents and maintainer scripts, and runs the programs unpacked from
# them.
set -u
source "$(dirname "$0")/support.sh"
src=$1

if ! "$src/packaging/build-deb" --lintian >"$scratch/build.log" 2>&1; then
    cat "$scratch/build.log"
    echo "FAIL: packaging/build-deb --lintian"
    exit 1
fi
grep -E '^[EWI]: ' "$scratch/build.log"
cli=$src/$(tail -2 "$scratch/build.log" | head -1)
gui=$src/$(tail -1 "$scratch/build.log")
version=$(sed -n 's/^project(lx751 VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
arch=$(dpkg --print-architecture)
check "file names" "build/deb/lx751-cli_${version}_$arch.deb build/deb/lx751_${version}_$arch.deb" \
    "${cli#"$src/"} ${gui#"$src/"}"
field() { dpkg-deb -f "$1" "$2"; }
for deb in "$cli" "$gui"; do
    check "fields of $(basename "$deb")" "$(basename "$deb" | cut -d_ -f1) $version $arch optional" \
        "$(field "$deb" Package) $(field "$deb" Version) $(field "$deb" Architecture) $(field "$deb" Priority)"
done

# Depends comes from the binaries: the libraries they link, each an installable package.
depends_of() { field "$1" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort | tr '\n' ' '; }
cli_depends=$(depends_of "$cli")
gui_depends=$(depends_of "$gui")
for lib in libc6 libhidapi-hidraw0 libmosquitto1 libqt6core6 libstdc++6 libudev1; do
    check "lx751-cli Depends names $lib" 1 "$(echo " $cli_depends" | grep -c " $lib ")"
done
for lib in libqt6charts6 libqt6widgets6 lx751-cli qt6-translations-l10n; do
    check "lx751 Depends names $lib" 1 "$(echo " $gui_depends" | grep -c " $lib ")"
done
check "lx751 needs its own version of lx751-cli" "lx751-cli (= $version)" \
    "$(field "$gui" Depends | tr ',' '\n' | sed 's/^ *//' | grep '^lx751-cli ')"
for name in $cli_depends $gui_depends; do
    [ "$name" = lx751-cli ] && continue
    check "Depends $name is a Debian package" 1 "$(dpkg-query -W -f='${Package}\n' "$name" 2>/dev/null | grep -cx "$name")"
done
# The headless package pulls in no window library, not even through its dependencies' dependencies.
gui_libs='^(libqt6(gui|widgets|charts|opengl|xcb)|libx11|libxcb|libgl1|libglx|libegl|libwayland|libfontconfig|libfreetype|qt6-qpa|qt6-translations)'
check "lx751-cli Depends holds no GUI library" "" "$(echo "$cli_depends" | tr ' ' '\n' | grep -E "$gui_libs")"
if closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
    --no-enhances $cli_depends 2>/dev/null) && [ -n "$closure" ]; then
    check "installing lx751-cli pulls no GUI library" "" \
        "$(echo "$closure" | grep -v '^ ' | sed 's/:.*//' | sort -u | grep -E "$gui_libs")"
    # The same look at the window's package does find them.
    check "the check sees the window's GUI libraries" 1 "$(apt-cache depends --recurse --no-recommends \
        --no-suggests --no-conflicts --no-breaks --no-replaces --no-enhances libqt6widgets6 2>/dev/null |
        grep -v '^ ' | grep -c '^libqt6gui6$')"
else
    echo "SKIP: apt-cache has no package lists; the dependencies of lx751-cli's dependencies are not checked"
fi

# Every file with its mode; directories are left out.
check "contents of lx751-cli" "-rwxr-xr-x ./usr/bin/lx751ctl
-rw-r--r-- ./usr/lib/systemd/system/lx751-nightly.service
-rw-r--r-- ./usr/lib/systemd/system/lx751-nightly.timer
-rw-r--r-- ./usr/lib/systemd/system/lx751-serve.service
-rw-r--r-- ./usr/lib/systemd/system/lx751-sync-clock.service
-rw-r--r-- ./usr/lib/systemd/system/lx751-sync-clock.timer
-rw-r--r-- ./usr/lib/systemd/user/lx751-nightly.service
-rw-r--r-- ./usr/lib/systemd/user/lx751-nightly.timer
-rw-r--r-- ./usr/lib/systemd/user/lx751-serve.service
-rw-r--r-- ./usr/lib/udev/rules.d/70-lx751.rules
-rw-r--r-- ./usr/share/doc/lx751-cli/README.md
-rw-r--r-- ./usr/share/doc/lx751-cli/changelog.gz
-rw-r--r-- ./usr/share/doc/lx751-cli/copyright
-rw-r--r-- ./usr/share/doc/lx751-cli/examples/serve.conf
-rw-r--r-- ./usr/share/man/man1/lx751ctl.1.gz" \
    "$(dpkg-deb -c "$cli" | awk '$1 !~ /^d/ {print $1, $6}' | sort -k2)"
check "contents of lx751" "-rwxr-xr-x ./usr/bin/lx751
-rw-r--r-- ./usr/share/applications/lx751.desktop
-rw-r--r-- ./usr/share/doc/lx751/changelog.gz
-rw-r--r-- ./usr/share/doc/lx751/copyright
-rw-r--r-- ./usr/share/icons/hicolor/128x128/apps/lx751.png
-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/lx751.png
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/lx751.png
-rw-r--r-- ./usr/share/man/man1/lx751.1.gz
-rw-r--r-- ./usr/share/mime/packages/lx751.xml" \
    "$(dpkg-deb -c "$gui" | awk '$1 !~ /^d/ {print $1, $6}' | sort -k2)"
for pair in "$cli:lx751-cli" "$gui:lx751"; do
    check "changelog of ${pair##*:} names this version" "lx751 ($version)" "$(dpkg-deb --fsys-tarfile "${pair%%:*}" |
        tar -xOf - "./usr/share/doc/${pair##*:}/changelog.gz" | gzip -dc | head -1 | cut -d' ' -f1-2)"
done

# The programs, unpacked: stripped, and they run (the timer's command included).
dpkg-deb -x "$cli" "$scratch/root"
dpkg-deb -x "$gui" "$scratch/root"
for program in lx751 lx751ctl; do
    check "$program is stripped" 0 "$(readelf -S "$scratch/root/usr/bin/$program" | grep -c '\.symtab\|\.debug_')"
done
out=$("$scratch/root/usr/bin/lx751ctl" --help 2>&1)
check "lx751ctl --help" "0 Usage: lx751ctl COMMAND [ARGS...]" "$? $(echo "$out" | head -1)"
out=$(QT_QPA_PLATFORM=offscreen "$scratch/root/usr/bin/lx751" --help 2>&1)
check "lx751 --help" "0 Usage: lx751 [--simulate[=FAULTS]] [Qt options] [FILE]" "$? $(echo "$out" | head -1)"
out=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$scratch/root/usr/bin/lx751" --version 2>&1)
check "lx751 --version without a display" "0 lx751 $version" "$? $out"
check "desktop entry opens .lx751 files" "Exec=lx751 %f MimeType=application/x-lx751;" \
    "$(grep -e '^Exec=' -e '^MimeType=' "$scratch/root/usr/share/applications/lx751.desktop" | tr '\n' ' ' | sed 's/ $//')"
out=$("$scratch/root/usr/bin/lx751ctl" sync-clock --simulate 2>&1)
check "lx751ctl sync-clock, as the timer runs it" "0 1" "$? $(echo "$out" | grep -c '^clock set to ')"
out=$("$scratch/root/usr/bin/lx751ctl" nightly "$scratch/root/etc/lx751/program.lx751" --simulate 2>&1)
check "lx751ctl nightly without a program, as the timer runs it" "0 1 1" \
    "$? $(echo "$out" | grep -c '^clock set to ') $(echo "$out" | grep -c ': setting the clock only$')"

if command -v systemd-analyze >/dev/null; then
    check "units verify where the package puts them" "" "$(verify_units "$scratch/root")"
else
    echo "SKIP: systemd-analyze is not installed; the packaged units are not verified"
fi

# Maintainer scripts: executable, and they reload udev's rules when udevadm is there, succeed
# when it is missing or fails (containers, chroots), and refuse an argument they do not know.
dpkg-deb -e "$cli" "$scratch/control"
for script in postinst postrm; do
    check "$script mode" 755 "$(stat -c %a "$scratch/control/$script")"
done
mkdir "$scratch/udevadm-ok" "$scratch/udevadm-fails" "$scratch/no-udevadm"
printf '#!/bin/sh\necho "$*" >>"%s/calls"\n' "$scratch" >"$scratch/udevadm-ok/udevadm"
printf '#!/bin/sh\necho "$*" >>"%s/calls"\nexit 1\n' "$scratch" >"$scratch/udevadm-fails/udevadm"
chmod +x "$scratch/udevadm-ok/udevadm" "$scratch/udevadm-fails/udevadm"
while IFS='|' read -r name script arg path status calls; do
    rm -f "$scratch/calls"
    PATH=$scratch/$path /bin/sh "$scratch/control/$script" "$arg" >/dev/null 2>&1
    got_status=$?
    got_calls=$(cut -d' ' -f1-2 "$scratch/calls" 2>/dev/null | tr '\n' ';')
    check "$name" "$status $calls" "$got_status $got_calls"
done <<'ROWS'
postinst configure reloads and triggers|postinst|configure|udevadm-ok|0|control --reload-rules;trigger --subsystem-match=hidraw;
postinst configure without udevadm|postinst|configure|no-udevadm|0|
postinst configure with udevd not running|postinst|configure|udevadm-fails|0|control --reload-rules;trigger --subsystem-match=hidraw;
postinst abort-upgrade does nothing|postinst|abort-upgrade|udevadm-ok|0|
postinst unknown argument|postinst|bogus|udevadm-ok|1|
postrm remove reloads|postrm|remove|udevadm-ok|0|control --reload-rules;trigger --subsystem-match=hidraw;
postrm purge without udevadm|postrm|purge|no-udevadm|0|
postrm upgrade leaves it to the new postinst|postrm|upgrade|udevadm-ok|0|
postrm unknown argument|postrm|bogus|udevadm-ok|1|
ROWS
finish
