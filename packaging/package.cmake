# The Debian package (make package, or cpack -G DEB in the build folder): every installed file
# under /usr, binaries stripped, the copyright file from the licences, the changelog from the
# release notes, dependencies found from the binaries plus the Qt platform plugins and a Japanese
# font.
set(NOVU_MAINTAINER "${NOVU_AUTHORS} <novu-skin-tool@example.org>" CACHE STRING "The package's maintainer, with an address")

# The copyright file, remade when the licence or the corpus's licences change.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/packaging")
set(copyright_inputs "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/tests/data/corpus/copyright")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${copyright_inputs} "${CMAKE_CURRENT_LIST_DIR}/copyright.sh")
execute_process(
  COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/copyright.sh" ${copyright_inputs} "${NOVU_HOMEPAGE}"
  OUTPUT_FILE "${CMAKE_BINARY_DIR}/packaging/copyright"
  RESULT_VARIABLE copyright_failed)
if(copyright_failed)
  message(FATAL_ERROR "packaging/copyright.sh failed: the package's copyright file cannot be written")
endif()

# A native package's changelog, in Debian's format, dated with the release.
execute_process(COMMAND date -u -R -d "${NOVU_RELEASE_DATE}"
                OUTPUT_VARIABLE NOVU_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file("${CMAKE_CURRENT_LIST_DIR}/changelog.in" "${CMAKE_BINARY_DIR}/packaging/changelog" @ONLY)
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
  COMMAND gzip -9nkf "${CMAKE_BINARY_DIR}/packaging/changelog"
  DEPENDS "${CMAKE_BINARY_DIR}/packaging/changelog"
  VERBATIM)
add_custom_target(novu_changelog ALL DEPENDS "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
install(FILES "${CMAKE_BINARY_DIR}/packaging/copyright" "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME novu-skin-tool)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${NOVU_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${NOVU_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "build skins for the NOVU media player")
set(CPACK_PACKAGE_DESCRIPTION "A skin of the NOVU media player is a pair of files: the 19 pictures of the
player's parts joined end to end, and a skin info file that places them.
The window novu-skin-tool builds both: pick a BMP, ICO, EMF or WMF picture for
each part and place it on a preview by typing or dragging. The command
novu-skin combines, cuts apart and checks skins from scripts with the same
code.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${NOVU_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not name: the window's platform plugins (xcb, and offscreen for the
# command line's metafile text), Qt's translations of its own dialogs, and a font with the
# window's Japanese texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-ipafont-gothic | fonts-japanese-gothic")
include(CPack)
