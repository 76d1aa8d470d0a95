# SPDX-FileCopyrightText: 2026 The Teien developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack --config CPackConfig.cmake` in the build folder (scripts/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME teien)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# No address of its own yet: -DTEIEN_MAINTAINER="Name <address>" names whoever builds it.
set(TEIEN_MAINTAINER "Teien maintainers <maintainers@teien.invalid>" CACHE STRING
  "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${TEIEN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for classic Japanese visual novels")
set(CPACK_PACKAGE_DESCRIPTION
  "Teien plays the games of a classic Windows visual novel engine: a story told
in a plain text scenario, with pictures, wave sounds, MIDI music and MPEG
videos beside it. It shows the same window, title screen, save slots and
extras as the old player, and reads and writes the same save and record files.

A game copied from a Windows disk plays as it is, Japanese file names and all;
its saves go to the player's own folder when the game cannot be written.
A short demo game is included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A RelWithDebInfo build is mostly debugging data; the package carries none of it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from dpkg-shlibdeps; the text's font and the music's soundfont are data.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-dejavu-core, timgm6mb-soundfont | sf2-soundfont-gm")
# Qt's own Japanese texts, for the standard buttons of a message box; the speech engine that
# reads aloud, which Qt loads by name at run time.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "qt6-translations-l10n, qt6-speech-speechd-plugin, speech-dispatcher")

include(CPack)
