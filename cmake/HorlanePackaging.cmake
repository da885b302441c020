# Desktop integration (menu entry, AppStream metadata) and the Debian package built by CPack.
# CPack reads the install rules when it packages, so later rules are packaged too.

# The AppStream component id; its metadata file is named after it.
set(HORLANE_APP_ID io.github.horlane.Horlane)
set(HORLANE_DESKTOP_FILE horlane.desktop)

install(FILES ${CMAKE_SOURCE_DIR}/resources/${HORLANE_DESKTOP_FILE}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/${HORLANE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, in English and Japanese, compressed as Debian keeps manual pages.
# gzip -n leaves out the name and time, so the same source gives the same bytes.
set(HORLANE_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
set(HORLANE_DOC_OUTPUTS)
foreach(page horlane.1 ja/horlane.1)
    if(page STREQUAL "ja/horlane.1")
        set(source ${CMAKE_SOURCE_DIR}/doc/horlane.ja.1)
    else()
        set(source ${CMAKE_SOURCE_DIR}/doc/${page})
    endif()
    add_custom_command(OUTPUT ${HORLANE_DOC_DIR}/${page}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${HORLANE_DOC_DIR}/${page}
        COMMAND gzip -9nf ${HORLANE_DOC_DIR}/${page}
        DEPENDS ${source}
        COMMENT "Compressing the manual page ${page}"
        VERBATIM)
    list(APPEND HORLANE_DOC_OUTPUTS ${HORLANE_DOC_DIR}/${page}.gz)
endforeach()
add_custom_target(horlane_docs ALL DEPENDS ${HORLANE_DOC_OUTPUTS})
install(FILES ${HORLANE_DOC_DIR}/horlane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${HORLANE_DOC_DIR}/ja/horlane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)

# The licence as a machine-readable Debian copyright file, made from LICENSE: its copyright
# line, and the text after it as the licence's body (lines indented, blank lines as ".").
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
    message(FATAL_ERROR "LICENSE is not the MIT licence with one copyright line")
endif()
set(licence_holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" licence_body)
string(REGEX REPLACE "\n\n" "\n.\n" licence_body "${licence_body}")
string(REPLACE "\n" "\n " licence_body " ${licence_body}")
file(CONFIGURE OUTPUT ${HORLANE_DOC_DIR}/copyright CONTENT [[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Horlane

Files: *
Copyright: ${licence_holders}
License: MIT
${licence_body}
]])
set(HORLANE_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/horlane)
install(FILES ${HORLANE_DOC_DIR}/copyright DESTINATION ${HORLANE_PACKAGE_DOC_DIR})

# The maintainer is whoever builds the package: named here, or as Debian's own tools name
# them, by DEBFULLNAME and DEBEMAIL when cpack runs (cmake/HorlaneCPackProject.cmake).
set(HORLANE_MAINTAINER "" CACHE STRING
    "Maintainer named in the Debian package and its changelog, as \"Name <address>\"")
# Build trees configured before kept a made-up address here as the default.
if(HORLANE_MAINTAINER STREQUAL "Horlane developers <horlane@example.org>")
    set_property(CACHE HORLANE_MAINTAINER PROPERTY VALUE "")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME horlane)
set(CPACK_PACKAGE_VENDOR "Horlane developers")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HORLANE_MAINTAINER}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/HorlaneCPackProject.cmake)
# The Debian changelog and lintian's overrides go into the package only.
set(CPACK_HORLANE_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_HORLANE_DOC_DESTINATION ${HORLANE_PACKAGE_DOC_DIR})
set(CPACK_INSTALL_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/HorlaneDebianStaging.cmake)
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
