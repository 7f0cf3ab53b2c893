# The Debian package, made with CPack's DEB generator (scripts/package.sh runs
# it): what the package says about itself, and Debian's own files beside the
# program's install rules in src/CMakeLists.txt.
if(VANTREL_CORE_ONLY)
  return()
endif()

include(GNUInstallDirs)
set(VANTREL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vantrel)

# The licence in the machine-readable copyright format, and the package's
# changelog compressed with no name or time in the gzip header, so that two
# builds give the same bytes. The package is its own upstream (a version
# with no Debian revision), so its changelog is changelog.gz.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${VANTREL_DOC_DIR})
find_program(VANTREL_GZIP gzip REQUIRED)
set(VANTREL_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${VANTREL_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND ${VANTREL_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${VANTREL_CHANGELOG}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(vantrel_changelog ALL DEPENDS ${VANTREL_CHANGELOG})
install(FILES ${VANTREL_CHANGELOG} DESTINATION ${VANTREL_DOC_DIR})
# The articles and help texts are the program's data, read and shown by it.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vantrel)

# The changelog's latest entry names the version the package is built at.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog VANTREL_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT VANTREL_CHANGELOG_TOP MATCHES "^vantrel \\(${PROJECT_VERSION}\\) ")
  message(WARNING "packaging/changelog starts with \"${VANTREL_CHANGELOG_TOP}\", "
                  "not an entry for version ${PROJECT_VERSION}: add one before packaging")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vantrel developers")
set(CPACK_PACKAGE_CONTACT "Vantrel developers <developers@vantrel.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop teaching tool for physics")
set(CPACK_PACKAGE_DESCRIPTION
"Vantrel keeps a library of models (numerical simulations) and problems,
each described by an HTML article whose parameter blocks hold the
simulation's parameters. Students read an article, edit its parameters,
run the model and watch its graphs grow step by step, and can suspend,
step and stop the run; teachers edit the articles and add their own
models and problems.

The package ships models of beats of two harmonics, one-dimensional
conductivity and two bodies in space, each with a set of problems.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vantrel.example.org/)
# Depends is what dpkg-shlibdeps finds the program linked against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
