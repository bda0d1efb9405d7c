# What an install adds besides the programs (udev rule, systemd units, documentation) and the
# Debian package that packaging/build-deb makes of it with CPack.
include(GNUInstallDirs)

set(LX751_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

# udev and systemd read these under lib/ of the prefix, never under a multiarch libdir, so the
# destinations are fixed. The units call /usr/bin/lx751ctl: they are meant for the package or an
# install with --prefix /usr.
install(FILES ${LX751_PACKAGING_DIR}/70-lx751.rules DESTINATION lib/udev/rules.d)
install(FILES ${LX751_PACKAGING_DIR}/systemd/lx751-sync-clock.service
              ${LX751_PACKAGING_DIR}/systemd/lx751-sync-clock.timer
              ${LX751_PACKAGING_DIR}/systemd/lx751-nightly.service
              ${LX751_PACKAGING_DIR}/systemd/lx751-nightly.timer
        DESTINATION lib/systemd/system)
# The same nightly job for one user and the program file of their own (systemctl --user).
install(FILES ${LX751_PACKAGING_DIR}/systemd/user/lx751-nightly.service
              ${LX751_PACKAGING_DIR}/systemd/user/lx751-nightly.timer
        DESTINATION lib/systemd/user)

# The .lx751 file type; shared-mime-info's dpkg trigger rebuilds its cache on install.
install(FILES ${LX751_PACKAGING_DIR}/lx751-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME lx751.xml)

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
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${LX751_PACKAGING_DIR}/debian/copyright
              ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lx751)

# --- Debian package ------------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lx751)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# A reserved domain (.invalid) until the project has a mail address of its own; a packager sets
# a real one with -DCPACK_PACKAGE_CONTACT="Name <address>" (and in debian/changelog).
if(NOT CPACK_PACKAGE_CONTACT)
    set(CPACK_PACKAGE_CONTACT "LX751 developers <dev@lx751.invalid>")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "daily light programs for the LX751 USB LED dimmer")
# Line breaks are kept; an empty line separates paragraphs.
set(CPACK_PACKAGE_DESCRIPTION [[
Composes daily light programs for the LX751, a five-channel USB LED
dimmer with a built-in clock, as used over aquariums, terrariums and
growing cabinets, and writes them into the dimmer.

lx751 is the desktop program (in Dutch): it edits up to ten light
schemas, shows each as a chart or as the steps the dimmer stores, saves
them as .lx751 files, uploads them, sets the dimmer's clock and drives
the lamps by hand. lx751ctl does the same from a shell.

A udev rule gives the dimmer to the user at the seat. The timer
lx751-sync-clock.timer, not enabled by default, sets the dimmer's clock
every night; lx751-nightly.timer (for the system or, with systemctl
--user, for one user) also sends the program as it plays that day.]])
# Everything goes under /usr; the udev rule and the units land in /usr/lib/... with it.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends is read off the binaries by dpkg-shlibdeps (package dpkg-dev), plus Qt's own Dutch
# texts (qtbase_nl.qm), which the window loads at run time and no library pulls in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${LX751_PACKAGING_DIR}/debian/postinst
                                       ${LX751_PACKAGING_DIR}/debian/postrm)
# Maintainer scripts 0755 and the rest of the control files 0644, whatever the checkout's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
