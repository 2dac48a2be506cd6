# The Debian package: `cpack -G DEB` in the build folder (scripts/package-deb.sh) makes
# kelvo-dashmere_<version>_amd64.deb from the install rules, with the AppStream record, the
# manual page, the changelog and the copyright file that carries the fonts' licences.

# The game has no website of its own yet: example.com stands in until it does. The
# screenshot the metainfo names is the one the package test saves as
# test-results/package/start-screen.png.
set(KELVO_APP_ID "com.example.kelvo_dashmere")
set(KELVO_HOMEPAGE "https://example.com/kelvo-dashmere" CACHE STRING "The game's web page")

set(KELVO_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/kelvo-dashmere")
set(KELVO_NODE_MODULES "${CMAKE_CURRENT_SOURCE_DIR}/../node_modules")
set(KELVO_PKG "${CMAKE_CURRENT_BINARY_DIR}/package")

# The record's values first, then its translations from the catalogs (Translations.cmake).
set(KELVO_METAINFO "${KELVO_PKG}/${KELVO_APP_ID}.metainfo.xml")
configure_file(data/kelvo-dashmere.metainfo.xml.in "${KELVO_METAINFO}.in" @ONLY)
add_custom_command(
  OUTPUT "${KELVO_METAINFO}"
  COMMAND "${MSGFMT}" --xml --template "${KELVO_METAINFO}.in" -d "${KELVO_PO_DIR}" -o "${KELVO_METAINFO}"
  DEPENDS "${KELVO_METAINFO}.in" ${KELVO_PO_FILES} "${KELVO_PO_DIR}/LINGUAS"
  COMMENT "Translating the AppStream record"
  VERBATIM)
add_custom_target(metainfo ALL DEPENDS "${KELVO_METAINFO}")
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  add_test(NAME metainfo-valid COMMAND "${APPSTREAMCLI}" validate --no-net --no-color "${KELVO_METAINFO}")
endif()

# Debian wants manual pages and changelogs compressed with gzip -9n (no name, no time stamp).
find_program(GZIP gzip REQUIRED)
set(KELVO_MAN_GZ "${KELVO_PKG}/kelvo-dashmere.6.gz")
set(KELVO_CHANGELOG_GZ "${KELVO_PKG}/changelog.gz")
set(KELVO_COPYRIGHT "${KELVO_PKG}/copyright")
set(KELVO_LILITA_LICENCE "${KELVO_NODE_MODULES}/@fontsource/lilita-one/LICENSE")
set(KELVO_FREDOKA_LICENCE "${KELVO_NODE_MODULES}/@fontsource-variable/fredoka/LICENSE")
add_custom_command(
  OUTPUT "${KELVO_MAN_GZ}"
  COMMAND "${GZIP}" -9nc "${CMAKE_CURRENT_SOURCE_DIR}/data/kelvo-dashmere.6" > "${KELVO_MAN_GZ}"
  DEPENDS data/kelvo-dashmere.6
  COMMENT "Compressing the manual page")
add_custom_command(
  OUTPUT "${KELVO_CHANGELOG_GZ}"
  COMMAND "${GZIP}" -9nc "${CMAKE_CURRENT_SOURCE_DIR}/data/changelog" > "${KELVO_CHANGELOG_GZ}"
  DEPENDS data/changelog
  COMMENT "Compressing the changelog")
add_custom_command(
  OUTPUT "${KELVO_COPYRIGHT}"
  COMMAND ${CMAKE_COMMAND} -DOUT=${KELVO_COPYRIGHT} -DLILITA=${KELVO_LILITA_LICENCE}
          -DFREDOKA=${KELVO_FREDOKA_LICENCE} -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/make_copyright.cmake
  DEPENDS cmake/make_copyright.cmake "${KELVO_LILITA_LICENCE}" "${KELVO_FREDOKA_LICENCE}"
  COMMENT "Writing the copyright file"
  VERBATIM)
add_custom_target(package-docs ALL DEPENDS "${KELVO_MAN_GZ}" "${KELVO_CHANGELOG_GZ}" "${KELVO_COPYRIGHT}")

install(FILES "${KELVO_METAINFO}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${KELVO_MAN_GZ}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES "${KELVO_CHANGELOG_GZ}" "${KELVO_COPYRIGHT}" DESTINATION ${KELVO_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvo-dashmere)
set(CPACK_PACKAGE_VENDOR "The Kelvo Dashmere developers")
set(CPACK_PACKAGE_CONTACT "Kelvo Dashmere developers <kelvo-dashmere@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual arcade racing game")
set(CPACK_PACKAGE_DESCRIPTION "Race a cartoon car down a winding road against five
computer-driven rivals, three laps a race, on six tracks with six looks:
meadow, beach, canyon, snow, autumn and night city. Coins buy faster cars
in the garage; stars, best times and unlocked tracks are kept between runs.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": lintian wants a games-section package's programs in /usr/games, and this one
# lives in /usr/bin like the builds players make themselves. Software centres place it by
# the AppStream categories (Game, ArcadeGame) instead.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Run-time libraries as dpkg-shlibdeps finds them in the binary, not a hand-kept list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
