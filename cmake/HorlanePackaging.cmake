# Desktop integration (menu entry, AppStream metadata) and the Debian package built by CPack.
# CPack reads the install rules when it packages, so later rules are packaged too.

# The AppStream component id; its metadata file is named after it.
set(HORLANE_APP_ID io.github.horlane.Horlane)
set(HORLANE_DESKTOP_FILE horlane.desktop)

install(FILES ${CMAKE_SOURCE_DIR}/resources/${HORLANE_DESKTOP_FILE}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/${HORLANE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(HORLANE_MAINTAINER "Horlane developers <horlane@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME horlane)
set(CPACK_PACKAGE_VENDOR "Horlane developers")
set(CPACK_PACKAGE_CONTACT "${HORLANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small desktop clock with world time, alarms and skins")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Horlane shows the local date and time in a small borderless window and, when"
    "a world zone is chosen, that zone's date and time beneath it. It keeps up to"
    "five dated alarms with a one-line message and a sound, shows background"
    "pictures (skins), sits in the notification area and can stay above all other"
    "windows. Its user interface is in Japanese.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries come from dpkg-shlibdeps; what the program only loads at run time is named here:
# the Japanese fonts its windows ask for, and Qt's Japanese texts for standard buttons.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
# The help page opens through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
