#!/usr/bin/env bash
# Usage: man_test.sh LX751CTL MANDIR
# The manual pages as the package installs them (MANDIR/NAME.1.gz): man renders each without a
# warning and lexgrog reads its NAME line, as lintian checks them; and the lx751ctl page names
# every command of 'lx751ctl --help' and every option of each command's --help.
set -u
source "$(dirname "$0")/support.sh"
ctl=$1
dir=$2

for page in lx751 lx751ctl; do
    file=$dir/$page.1.gz
    if [ ! -f "$file" ]; then
        check "$page.1.gz is built" "$file" ""
        continue
    fi
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$file" \
        >"$scratch/$page.txt" 2>"$scratch/$page.err"
    check "$page: man's exit status" 0 $?
    check "$page: man's warnings" "" "$(cat "$scratch/$page.err")"
    check "$page: NAME line as whatis reads it" "$page" "$(lexgrog "$file" 2>&1 | sed -n 's/^[^"]*"\([^ ]*\) - .*/\1/p')"
    check "$page: rendered with its sections" "NAME SYNOPSIS DESCRIPTION OPTIONS" \
        "$(grep -oE '^(NAME|SYNOPSIS|DESCRIPTION|OPTIONS)$' "$scratch/$page.txt" | tr '\n' ' ' | sed 's/ $//')"
done

# Each command is a term of its own (at the first indent) in COMMANDS; each option is named as
# a whole word ("--to" is not "--timeout-ms").
[ -f "$scratch/lx751ctl.txt" ] || finish
sed -n '/^COMMANDS$/,/^OPTIONS$/p' "$scratch/lx751ctl.txt" >"$scratch/commands.txt"
commands=$("$ctl" --help | sed -n '/^Commands:$/,/^$/s/^  \([a-z-]\{1,\}\) .*/\1/p')
check "lx751ctl --help lists commands" 1 "$([ -n "$commands" ] && echo 1)"
for command in $commands; do
    check "lx751ctl page: command $command" 1 \
        "$(grep -cE "^ {7}$command( |$)" "$scratch/commands.txt")"
    for option in $("$ctl" "$command" --help | sed -n 's/^  \(-h, \)\{0,1\}\(--[a-z-]\{1,\}\).*/\2/p'); do
        check "lx751ctl page: $command $option" 1 \
            "$(grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$scratch/lx751ctl.txt" && echo 1)"
    done
done
finish
