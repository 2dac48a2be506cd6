# The host's own texts, its menu entry and its AppStream record in every language of
# po/LINGUAS, through GNU gettext: the catalogs (po/<lang>.po) are made into
# locale/<lang>/LC_MESSAGES/kelvo-dashmere.mo in the build folder, where the program built
# there finds them (texts_gettext.cpp), and are installed under share/locale. The same
# catalogs fill the .desktop entry's Name[xx], GenericName[xx], Comment[xx] and Keywords[xx]
# and the AppStream record's xml:lang elements (msgfmt --desktop / --xml), and the Windows
# build's string tables (tools/make_string_tables.cpp).
#
# The template of every text, kelvo-dashmere.pot, is extracted from the sources at build time,
# so a text added to the program and missing from a catalog fails the po-complete tests.
# `cmake --build build/host --target update-po` merges a changed template into the catalogs.

find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGFMT msgfmt REQUIRED)
find_program(MSGCMP msgcmp REQUIRED)
find_program(MSGMERGE msgmerge REQUIRED)

set(KELVO_PO_DIR "${CMAKE_CURRENT_SOURCE_DIR}/po")
file(STRINGS "${KELVO_PO_DIR}/LINGUAS" KELVO_LINGUAS REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${KELVO_PO_DIR}/LINGUAS")
set(KELVO_PO_FILES)
foreach(lang ${KELVO_LINGUAS})
  list(APPEND KELVO_PO_FILES "${KELVO_PO_DIR}/${lang}.po")
endforeach()

# Where texts are marked: the shared table (N_), and Linux's one text with plural forms.
set(KELVO_TEXT_SOURCES src/texts.cpp src/texts_gettext.cpp)
set(KELVO_POT "${CMAKE_CURRENT_BINARY_DIR}/po/kelvo-dashmere.pot")
set(xgettext_common --from-code=UTF-8 --package-name=Kelvo\ Dashmere
    --package-version=${PROJECT_VERSION} --msgid-bugs-address=kelvo-dashmere@example.com
    --add-comments --sort-by-file)
add_custom_command(
  OUTPUT "${KELVO_POT}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/po"
  COMMAND "${XGETTEXT}" ${xgettext_common} --language=C++ --keyword=N_ -o "${KELVO_POT}"
          ${KELVO_TEXT_SOURCES}
  COMMAND "${XGETTEXT}" ${xgettext_common} --join-existing --language=Desktop -o "${KELVO_POT}"
          data/kelvo-dashmere.desktop.in
  COMMAND "${XGETTEXT}" ${xgettext_common} --join-existing -o "${KELVO_POT}"
          data/kelvo-dashmere.metainfo.xml.in
  WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
  DEPENDS ${KELVO_TEXT_SOURCES} data/kelvo-dashmere.desktop.in data/kelvo-dashmere.metainfo.xml.in
  COMMENT "Extracting the texts to translate"
  VERBATIM)

set(KELVO_MO_FILES)
foreach(lang ${KELVO_LINGUAS})
  set(mo "${CMAKE_CURRENT_BINARY_DIR}/locale/${lang}/LC_MESSAGES/kelvo-dashmere.mo")
  add_custom_command(
    OUTPUT "${mo}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/locale/${lang}/LC_MESSAGES"
    COMMAND "${MSGFMT}" --check -o "${mo}" "${KELVO_PO_DIR}/${lang}.po"
    DEPENDS "${KELVO_PO_DIR}/${lang}.po"
    COMMENT "Compiling the ${lang} catalog"
    VERBATIM)
  list(APPEND KELVO_MO_FILES "${mo}")
  install(FILES "${mo}" DESTINATION "${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES")
endforeach()

# The menu entry with its translations.
set(KELVO_DESKTOP_FILE "${CMAKE_CURRENT_BINARY_DIR}/kelvo-dashmere.desktop")
add_custom_command(
  OUTPUT "${KELVO_DESKTOP_FILE}"
  COMMAND "${MSGFMT}" --desktop --template=data/kelvo-dashmere.desktop.in -d "${KELVO_PO_DIR}"
          -o "${KELVO_DESKTOP_FILE}"
  WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
  DEPENDS data/kelvo-dashmere.desktop.in ${KELVO_PO_FILES} "${KELVO_PO_DIR}/LINGUAS"
  COMMENT "Translating the desktop entry"
  VERBATIM)
add_custom_target(translations ALL DEPENDS "${KELVO_POT}" ${KELVO_MO_FILES} "${KELVO_DESKTOP_FILE}")

# Every catalog holds every text of the template, translated and not fuzzy, and passes
# msgfmt's own checks (format strings, plural forms, the header).
foreach(lang ${KELVO_LINGUAS})
  add_test(NAME po-complete-${lang} COMMAND "${MSGCMP}" "${KELVO_PO_DIR}/${lang}.po" "${KELVO_POT}")
  add_test(NAME po-check-${lang}
           COMMAND "${MSGFMT}" --check -o /dev/null "${KELVO_PO_DIR}/${lang}.po")
endforeach()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME desktop-entry-valid COMMAND "${DESKTOP_FILE_VALIDATE}" "${KELVO_DESKTOP_FILE}")
endif()

set(merge_commands)
foreach(lang ${KELVO_LINGUAS})
  list(APPEND merge_commands COMMAND "${MSGMERGE}" --quiet --update --backup=none
       "${KELVO_PO_DIR}/${lang}.po" "${KELVO_POT}")
endforeach()
add_custom_target(update-po ${merge_commands}
  DEPENDS "${KELVO_POT}"
  COMMENT "Merging the template into the catalogs"
  VERBATIM)
