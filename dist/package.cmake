# The Debian package: `cpack -G DEB` in the build folder makes zanto_<version>_<arch>.deb from
# the install rules, with the program stripped (its debug information stays in the build),
# the libraries it links found by dpkg-shlibdeps, and what it loads at run time named.
set(CPACK_PACKAGE_NAME zanto)
set(CPACK_PACKAGE_VENDOR "The ZANTO developers")
# Who answers for the package: a packager sets their own (the default's .invalid host is
# reserved for names that reach no one).
set(ZANTO_DEB_MAINTAINER "The ZANTO developers <zanto@zanto.invalid>" CACHE STRING
    "The Maintainer field of the Debian package: NAME <ADDRESS>")
set(CPACK_PACKAGE_CONTACT "${ZANTO_DEB_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver: a formation of small cars across a black screen")
set(CPACK_PACKAGE_DESCRIPTION
    "A formation of small cars runs across a black screen, pass after pass,
each pass at a new height and with the sound of a train going by: a
screen saver of the Japanese edition of Windows 3.1, re-created. Its
settings, its password and the formation files, bitmaps and sounds made
for it in the 1990s work as they did. It runs full screen on its own, or
as a hack of xscreensaver.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by the program itself, so dpkg-shlibdeps cannot see them: libarchive for --import
# (dlopen of libarchive.so.13) and the glyphs of its dialogs (ZANTO_UNIFONT_HEX).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libarchive13, unifont")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What Debian's policy asks of every package besides the install rules (a copyright file, a
# changelog, compressed manual pages) is added to the staged tree.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/deb_tree.cmake)
set(CPACK_ZANTO_COPYRIGHT_SOURCES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NOTICE)
set(CPACK_ZANTO_DATE ${ZANTO_DATE})
set(CPACK_ZANTO_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_ZANTO_MANDIR ${CMAKE_INSTALL_MANDIR})
include(CPack)
