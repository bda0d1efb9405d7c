# What an install adds besides the programs (udev rule, systemd units, documentation) and the two
# Debian packages that packaging/build-deb makes of it with CPack: lx751-cli (lx751ctl, the units,
# the bridge to Home Assistant; Qt Core only, for a box without a screen) and lx751 (the window),
# which depends on it. Every install rule names its package's component, cli or gui.
include(GNUInstallDirs)

set(LX751_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

# udev and systemd read these under lib/ of the prefix, never under a multiarch libdir, so the
# destinations are fixed. The units call /usr/bin/lx751ctl: they are meant for the package or an
# install with --prefix /usr.
install(FILES ${LX751_PACKAGING_DIR}/70-lx751.rules DESTINATION lib/udev/rules.d COMPONENT cli)
install(FILES ${LX751_PACKAGING_DIR}/systemd/lx751-sync-clock.service
              ${LX751_PACKAGING_DIR}/systemd/lx751-sync-clock.timer
              ${LX751_PACKAGING_DIR}/systemd/lx751-nightly.service
              ${LX751_PACKAGING_DIR}/systemd/lx751-nightly.timer
              ${LX751_PACKAGING_DIR}/systemd/lx751-serve.service
        DESTINATION lib/systemd/system COMPONENT cli)
# The same jobs for one user and the program file of their own (systemctl --user).
install(FILES ${LX751_PACKAGING_DIR}/systemd/user/lx751-nightly.service
              ${LX751_PACKAGING_DIR}/systemd/user/lx751-nightly.timer
              ${LX751_PACKAGING_DIR}/systemd/user/lx751-serve.service
        DESTINATION lib/systemd/user COMPONENT cli)

# The .lx751 file type; shared-mime-info's dpkg trigger rebuilds its cache on install.
install(FILES ${LX751_PACKAGING_DIR}/lx751-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME lx751.xml COMPONENT gui)

# Debian wants the changelog compressed at the highest level and without a time stamp (-n), so
# the package is the same from build to build.
set(LX751_CHANGELOG ${LX751_PACKAGING_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LX751_CHANGELOG})
execute_process(COMMAND gzip -9nc INPUT_FILE ${LX751_CHANGELOG}
                OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
                RESULT_VARIABLE LX751_GZIP_RESULT)
if(NOT LX751_GZIP_RESULT EQUAL 0)
    message(FATAL_ERROR "gzip ${LX751_CHANGELOG} failed: ${LX751_GZIP_RESULT}")
endif()
# Each package carries its copyright and changelog; the README and the bridge's example settings
# go with the command-line package, which the window's depends on.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${LX751_PACKAGING_DIR}/debian/copyright
              ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lx751-cli COMPONENT cli)
install(FILES ${LX751_PACKAGING_DIR}/serve.conf DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lx751-cli/examples
        COMPONENT cli)
install(FILES ${LX751_PACKAGING_DIR}/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lx751 COMPONENT gui)

# --- Debian package ------------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lx751)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# A reserved domain (.invalid) until the project has a mail address of its own; a packager sets
# a real one with -DCPACK_PACKAGE_CONTACT="Name <address>" (and in debian/changelog).
if(NOT CPACK_PACKAGE_CONTACT)
    set(CPACK_PACKAGE_CONTACT "LX751 developers <dev@lx751.invalid>")
endif()
# CPack puts one summary line in front of every package's description unless it is its default;
# with the default each package's description below gives its own first line.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_DEB_COMPONENT_INSTALL ON)
if(LX751_GUI AND TARGET lx751)
    set(CPACK_COMPONENTS_ALL cli gui)
else()
    set(CPACK_COMPONENTS_ALL cli)
endif()
set(CPACK_DEBIAN_CLI_PACKAGE_NAME lx751-cli)
set(CPACK_DEBIAN_GUI_PACKAGE_NAME lx751)
# Line breaks are kept; an empty line separates paragraphs.
set(CPACK_DEBIAN_CLI_DESCRIPTION [[light programs for the LX751 dimmer from a shell, Home Assistant bridge
Composes and checks daily light programs for the LX751, a five-channel
USB LED dimmer with a built-in clock, as used over aquariums, terrariums
and growing cabinets, and writes them into the dimmer: lx751ctl, without
a window, for a small computer beside the tank.

lx751ctl serve shows the dimmer in Home Assistant over MQTT (discovery):
its lamps, its connection and its last send, buttons for the clock and
the day's program, and lights that override the lamps for a while.

A udev rule gives the dimmer to the user at the seat. The timer
lx751-sync-clock.timer sets the dimmer's clock every night;
lx751-nightly.timer (for the system or, with systemctl --user, for one
user) also sends the program as it plays that day; lx751-serve.service
runs the Home Assistant bridge. None is enabled by default.]])
set(CPACK_DEBIAN_GUI_DESCRIPTION [[daily light programs for the LX751 USB LED dimmer, in a window
Composes daily light programs for the LX751, a five-channel USB LED
dimmer with a built-in clock, as used over aquariums, terrariums and
growing cabinets, and writes them into the dimmer.

lx751 is the desktop program (in Dutch or English): it edits up to ten
light schedules, shows each as a chart or as the steps the dimmer stores,
saves them as .lx751 files, uploads them, sets the dimmer's clock and
drives the lamps by hand. The command-line tool, the udev rule and the
timers come with lx751-cli.]])
# Everything goes under /usr; the udev rule and the units land in /usr/lib/... with it.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends is read off the binaries by dpkg-shlibdeps (package dpkg-dev). The window adds its
# command-line package of the same version and Qt's own Dutch texts (qtbase_nl.qm), which it loads
# at run time and no library pulls in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "lx751-cli (= ${PROJECT_VERSION}), qt6-translations-l10n")
# The udev rule is in lx751-cli: its maintainer scripts reload udev's rules.
set(CPACK_DEBIAN_CLI_PACKAGE_CONTROL_EXTRA ${LX751_PACKAGING_DIR}/debian/postinst
                                           ${LX751_PACKAGING_DIR}/debian/postrm)
# Maintainer scripts 0755 and the rest of the control files 0644, whatever the checkout's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
