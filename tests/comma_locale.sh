# Sourced by the shell tests that check lx751ctl's numbers under a locale whose decimal point is a
# comma. comma_locale DIR sets comma_env to the environment of such a locale (LC_ALL, and LOCPATH
# where it had to be generated into DIR from the definitions of the 'locales' package); it stays
# empty, and the function fails, where none can be had.
comma_env=()
comma_locale() {
    local name
    for name in nl_NL.UTF-8 de_DE.UTF-8; do
        if [ "$(LC_ALL=$name locale decimal_point 2>/dev/null)" = "," ]; then
            comma_env=(LC_ALL=$name)
            return 0
        fi
    done
    localedef -i nl_NL -f UTF-8 "$1/nl_NL.UTF-8" >/dev/null 2>&1
    if [ "$(LOCPATH=$1 LC_ALL=nl_NL.UTF-8 locale decimal_point 2>/dev/null)" = "," ]; then
        comma_env=(LOCPATH="$1" LC_ALL=nl_NL.UTF-8)
        return 0
    fi
    return 1
}
