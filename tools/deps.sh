# Sourced by ./run, ./test, packaging/build-deb and the other scripts: installs the Debian packages
# they need. As root, missing packages are installed; otherwise the exact apt-get line is printed
# and we stop.

LX751_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev libgl-dev
    qt6-translations-l10n
    qt6-l10n-tools qt6-tools-dev
    libhidapi-dev libudev-dev nlohmann-json3-dev libnova-dev
    libmosquitto-dev # lx751ctl serve: MQTT to Home Assistant
    scdoc # the manual pages (docs/man)
)
# tzdata: the calendar tests set TZ to zone names. man-db and groff-base: the manual pages' test
# renders them as lintian does. locales: the definitions from which the tests generate a locale
# whose decimal point is a comma (lx751ctl's numbers must not follow it).
# mosquitto and mosquitto-clients: the bridge's tests start a broker of their own on the loopback.
LX751_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth tzdata man-db groff-base locales
    mosquitto mosquitto-clients)
# packaging/build-deb: dpkg-shlibdeps (dpkg-dev) reads the package's Depends off the binaries.
LX751_DEB_PACKAGES=(dpkg-dev)
# Checks the package (packaging/build-deb --lintian and the package test).
LX751_LINT_PACKAGES=(lintian)
# The format check (tools/check-format, run by .ci/run).
LX751_FORMAT_PACKAGES=(clang-format git)
# Screenshots of the windows under Xvfb (tools/screenshots.sh): `import` is ImageMagick's,
# xwininfo lists the windows, xdotool presses keys.
LX751_SCREENSHOT_PACKAGES=(xvfb xauth imagemagick x11-utils xdotool)

lx751_ensure_packages() {
    local missing=() p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >&2
}
