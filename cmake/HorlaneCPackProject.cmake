# Read by cpack before it makes a package. The Debian package names its maintainer, the
# person who builds it: HORLANE_MAINTAINER if configured, else DEBFULLNAME and DEBEMAIL as
# Debian's own tools read them. There is no made-up default.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_DEBIAN_PACKAGE_MAINTAINER)
    set(name "$ENV{DEBFULLNAME}")
    set(address "$ENV{DEBEMAIL}")
    # DEBEMAIL may carry the name too, as "Name <address>".
    if(address MATCHES "^(.*[^ ]) *<([^<>]+)>$")
        if(name STREQUAL "")
            set(name "${CMAKE_MATCH_1}")
        endif()
        set(address "${CMAKE_MATCH_2}")
    endif()
    if(name STREQUAL "" OR address STREQUAL "")
        message(FATAL_ERROR "Name the package's maintainer: set DEBFULLNAME and DEBEMAIL, "
            "or configure with -DHORLANE_MAINTAINER=\"Name <address>\".")
    endif()
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${name} <${address}>")
endif()
