# Run by cpack in its staging install (CPACK_INSTALL_SCRIPTS), never by a plain install: the
# files only a Debian package has. The changelog names the package's maintainer, so it is
# written now, compressed as Debian keeps it (gzip -n: no name or time, so the same
# maintainer gets the same bytes); and lintian's overrides.
set(HORLANE_PACKAGE_MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
# The staging root is DESTDIR; the package's prefix is cpack's, not the project's.
set(root "$ENV{DESTDIR}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(dir "${root}/${CPACK_HORLANE_DOC_DESTINATION}")
configure_file(${CPACK_HORLANE_SOURCE_DIR}/doc/changelog.in ${dir}/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${dir}/changelog RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${dir}/changelog")
endif()
configure_file(${CPACK_HORLANE_SOURCE_DIR}/doc/lintian-overrides
    ${root}/share/lintian/overrides/horlane COPYONLY)
